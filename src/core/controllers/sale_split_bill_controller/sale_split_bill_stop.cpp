// A split stopped part-way: a bill changed, paid or deleted on another station in the pause between two posts, the
// working period closed, a read before a post failed, or a post was refused or read back not there. Nothing further
// of the split is posted, and the bill that stopped it is never written. Every bill the road already posted is put
// back as it was read (bill_road.h), so that no line ends on two bills or on none; where another station changed
// such a bill since, what is left on no bill is named. Then the page is read again.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"
#include "core/writes/bill_road.h"

QCoro::Task<void> SaleSplitBillController::stopSplit(bill_road::Road road, PostsEnd end)
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    auto back = road.putBack(title);
    const bill_road::Ended ended = co_await back;
    // The road's steps end here: what is still kept is the next opening's to settle.
    road = bill_road::Road {};
    if (!ended.isQuiet())
        bill_road::tell(ended, title);
    if (!self || !saleController)
        co_return;
    m_roadId.clear();
    const std::optional<SaleFreshness> verdict = end.stoppedAt;
    if (verdict && verdict->kind == SaleFreshness::Kind::PeriodClosed) {
        isSaving = false;
        App::warning(title, translate(verdict->message));
        sale_support::backToHomeScreen();
        co_return;
    }
    // Nothing was changed, and the refusal was told: the page stays as it is, for another press.
    if (ended.isQuiet() && (!verdict || verdict->kind == SaleFreshness::Kind::Told)) {
        isSaving = false;
        if (verdict)
            co_return;
        auto closing = App::onCloseSnackBar();
        co_await closing;
        if (self)
            App::error(title, translate(QStringLiteral("there_are_some_bill_connot_split")));
        co_return;
    }
    // What stopped it, as it was: a read that failed is no change made elsewhere.
    QString told;
    if (verdict && verdict->kind != SaleFreshness::Kind::Told) {
        const bool unread = verdict->kind == SaleFreshness::Kind::ReadFailed;
        told = translate(
            unread ? QStringLiteral("split_stopped_read_failed") : QStringLiteral("split_stopped_read_again"))
                   .replace(QStringLiteral("@bill"), end.stoppedBill);
    }
    // The bill on the sale screen is read again whatever became of it; one gone elsewhere leaves both pages.
    const std::optional<SaleFreshness> current
        = verdict && verdict->kind == SaleFreshness::Kind::Closed && end.stoppedIsCurrent ? verdict : SaleFreshness {};
    auto again = readAgain(current, told);
    co_await again;
}
