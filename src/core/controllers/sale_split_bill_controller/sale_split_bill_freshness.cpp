// Before the split posts anything: every saved bill it is about to post is read again, and the working day and
// shift it saves into. A bill changed, paid or deleted on another station since the page read it is not
// overwritten: the page says so and reads the bills again.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_save_freshness.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"

QCoro::Task<bool> SaleSplitBillController::readTargetsBeforeSave()
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    auto period = sale_freshness::readWorkingPeriod();
    const SaleFreshness periodOpen = co_await period;
    if (!self || !saleController)
        co_return false;
    if (periodOpen.kind == SaleFreshness::Kind::PeriodClosed) {
        App::warning(title, translate(periodOpen.message));
        sale_support::backToHomeScreen();
        co_return false;
    }
    if (!periodOpen.isFresh()) {
        App::error(title, translate(periodOpen.message));
        co_return false;
    }

    // The saved bills about to be posted as the page read them, and which of them is on the sale screen.
    std::vector<SaleModel> targets;
    std::vector<bool> isCurrent;
    for (const GroupSaleModel &g : bills()) {
        if (g.isUpdated == true && !uuid::isEmpty(g.sale.id.value_or(QString()))) {
            targets.push_back(g.sale);
            isCurrent.push_back(isCurrentBill(g));
        }
    }
    bool isStale = false;
    std::optional<SaleFreshness> current;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto read = sale_freshness::readBill(targets[i], false);
        const SaleFreshness verdict = co_await read;
        if (!self || !saleController)
            co_return false;
        if (verdict.kind == SaleFreshness::Kind::ReadFailed) {
            App::error(title, translate(verdict.message));
            co_return false;
        }
        if (verdict.isFresh())
            continue;
        isStale = true;
        if (isCurrent[i])
            current = verdict;
    }
    if (!isStale)
        co_return true;

    isSaving = false;
    if (current && current->kind == SaleFreshness::Kind::Closed) {
        // The bill on the sale screen is gone: both pages leave it.
        App::warning(title, translate(current->message));
        QPointer<SaleController> sale = saleController;
        if (ui_port::isInstalled())
            ui_port::get().back();
        if (sale)
            sale->leaveClosedSale();
        co_return false;
    }
    App::warning(title, translate(QStringLiteral("the_bill_was_modified_by_other_device")));
    if (current) {
        auto reload = saleController->_onReloadSale();
        co_await reload;
        if (!self || !saleController)
            co_return false;
    }
    // What the page shows starts again from the bills as the server holds them.
    removedBills.clear();
    isSaveTried = false;
    auto restart = start();
    co_await restart;
    co_return false;
}
