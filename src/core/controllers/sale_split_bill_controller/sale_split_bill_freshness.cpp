// Before the split posts anything: every saved bill it is about to post is read again, and the working day and
// shift it saves into. A bill changed, paid or deleted on another station since the page read it is not
// overwritten: the page says so and reads the bills again. Each bill is read once more just before its own post
// (bill_write.h); a change found there stops the split (sale_split_bill_stop.cpp).

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/sale_save_freshness.h"

QCoro::Task<bool> SaleSplitBillController::readTargetsBeforeSave()
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    m_beforePress.clear();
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
    std::vector<GroupSaleModel> targets;
    for (const GroupSaleModel &g : bills()) {
        if (g.isUpdated == true && !uuid::isEmpty(g.sale.id.value_or(QString())))
            targets.push_back(g);
    }
    bool isStale = false;
    std::optional<SaleFreshness> current;
    for (const GroupSaleModel &target : targets) {
        auto read = sale_freshness::readBillCopy(target.sale, false);
        BillRead copy = co_await read;
        if (!self || !saleController)
            co_return false;
        if (copy.verdict.kind == SaleFreshness::Kind::ReadFailed) {
            App::error(title, translate(copy.verdict.message));
            co_return false;
        }
        // What the server held before this press: what its posts are put right against, should the split stop.
        m_beforePress[target.generateId] = std::move(copy.bill);
        if (copy.verdict.isFresh())
            continue;
        isStale = true;
        if (isCurrentBill(target))
            current = copy.verdict;
    }
    if (!isStale)
        co_return true;
    auto again = readAgain(current, translate(QStringLiteral("the_bill_was_modified_by_other_device")));
    co_await again;
    co_return false;
}

QCoro::Task<void> SaleSplitBillController::readAgain(std::optional<SaleFreshness> current, QString told)
{
    QPointer<SaleSplitBillController> self(this);
    isSaving = false;
    if (current && current->kind == SaleFreshness::Kind::Closed) {
        // The bill on the sale screen is gone: both pages leave it.
        App::warning(translate(QStringLiteral("split_bills")), translate(current->message));
        QPointer<SaleController> sale = saleController;
        if (ui_port::isInstalled())
            ui_port::get().back();
        if (sale)
            sale->leaveClosedSale();
        co_return;
    }
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self || !saleController)
        co_return;
    if (!told.isEmpty())
        App::warning(translate(QStringLiteral("split_bills")), told);
    if (current) {
        auto reload = saleController->_onReloadSale();
        co_await reload;
        if (!self || !saleController)
            co_return;
    }
    // What the page shows starts again from the bills as the server holds them.
    removedBills.clear();
    isSaveTried = false;
    auto restart = start();
    co_await restart;
}
