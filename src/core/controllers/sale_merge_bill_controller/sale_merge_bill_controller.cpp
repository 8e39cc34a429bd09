// The merge-bill dialog's chips, bills and confirmation.

#include "core/controllers/sale_merge_bill_controller/sale_merge_bill_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

// Lists the bills that the bill on screen can be merged into, by sale type, and starts the merge
// once one is confirmed. Opening the dialog builds the chips and loads the list for the chip
// matching the sale screen's type; pressing a chip runs the same load. A confirmed bill goes to
// sale_merge::mergeInto, which works on the shared SaleController. The dialog may be gone when a
// wait ends, so the coroutines that wait take a QPointer to it first and test it before touching
// members.
SaleMergeBillController::SaleMergeBillController() : saleController(Registry::instance().put<SaleController>())
{
}

void SaleMergeBillController::onInit()
{
    Controller::onInit();
    onInitState();
}

QCoro::Task<void> SaleMergeBillController::onInitState()
{
    return start();
}

QCoro::Task<void> SaleMergeBillController::start()
{
    QPointer<SaleMergeBillController> self(this);
    std::vector<SaleTypeModel> chips;
    // This chip is given no id, and onLoadSaleList builds a filter only for a chip that has one.
    SaleTypeModel all;
    all.sale_type_name = translate(QStringLiteral("all"));
    all.sort_order = 0;
    chips.push_back(all);
    for (const SaleTypeModel &type : App::saleTypeList)
        chips.push_back(SaleTypeModel::fromJson(type.toJson()));

    const std::optional<QString> current
        = saleController ? saleController->saleType().sale_type_name : std::optional<QString> {};
    std::optional<SaleTypeModel> chosen;
    // Matched by name; without a match nothing is loaded and the list stays empty until a chip is
    // pressed.
    for (SaleTypeModel &chip : chips) {
        if (current && chip.sale_type_name == current) {
            chip.is_selected = true;
            chosen = chip;
            break;
        }
    }
    saleTypes = chips;
    if (chosen) {
        auto load = onLoadSaleList(*chosen);
        co_await load;
        if (!self)
            co_return;
    }
    isLoading = false;
}

QCoro::Task<void> SaleMergeBillController::onSaleTypePressed(int chipIndex)
{
    QPointer<SaleMergeBillController> self(this);
    if (chipIndex < 0 || chipIndex >= int(saleTypes().size()))
        co_return;
    const SaleTypeModel chip = saleTypes()[chipIndex];
    // The flags change in place; the chips redraw once the load is done.
    for (SaleTypeModel &c : saleTypes.raw())
        c.is_selected = c.id == chip.id;
    auto load = onLoadSaleList(chip);
    co_await load;
    if (self)
        saleTypes.refresh();
}

QCoro::Task<void> SaleMergeBillController::onLoadSaleList(SaleTypeModel chip)
{
    QPointer<SaleMergeBillController> self(this);
    if (!saleController)
        co_return;
    // If a second chip is pressed while load 1 waits, m_loadSeq becomes 2; answer 1 is then
    // dropped, and isLoadingSale stays true until load 2 clears it.
    const quint64 seq = ++m_loadSeq;
    isLoadingSale = true;
    saleType = chip;
    std::optional<SaleTypeModel> filter;
    if (chip.id)
        filter = chip;
    auto read = saleController->saleService.onGetSaleList(App::currentOutlet, false, filter);
    std::vector<SaleModel> found = co_await read;
    // A later chip's load has started meanwhile: its answer is the one to show.
    if (!self || seq != m_loadSeq)
        co_return;
    // The bill on screen cannot be merged into itself, so it is left out of the list.
    const std::optional<QString> onScreen = saleController ? saleController->sale().id : std::optional<QString> {};
    std::vector<SaleModel> offered;
    for (SaleModel &bill : found) {
        if (bill.id != onScreen)
            offered.push_back(std::move(bill));
    }
    sales = std::move(offered);
    isLoadingSale = false;
}

void SaleMergeBillController::onSalePressed(const SaleModel &bill)
{
    if (m_isMerging || !saleController)
        return;
    const QString message = translate(QStringLiteral("are_you_sure_to_merge_with_this_bill")) + QStringLiteral(" \n(#")
        + saleController->sale().sale_number.value_or(QString()) + QStringLiteral(" - #")
        + bill.sale_number.value_or(QString()) + QStringLiteral(")");
    QPointer<SaleMergeBillController> self(this);
    // The bill is captured by value, as `sales` may be replaced while the question is open.
    App::confirmDialogBox(
        message,
        [self, bill] {
            if (self)
                self->onMergeConfirmed(bill);
        },
        translate(QStringLiteral("merge_bills")));
}

QCoro::Task<void> SaleMergeBillController::onMergeConfirmed(SaleModel bill)
{
    // Tested again here, since a merge may have started after the question was shown.
    if (m_isMerging)
        co_return;
    QPointer<SaleMergeBillController> self(this);
    m_isMerging = true;
    // One dialog is closed when the merge succeeds; after a refusal it stays open and another bill
    // can be pressed.
    auto merge = sale_merge::mergeInto(
        saleController, std::move(bill), sale_merge::kMergeBillPressed, translate(QStringLiteral("merge_bills")), 1);
    co_await merge;
    if (self)
        m_isMerging = false;
}
