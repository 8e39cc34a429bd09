// The whole-bill save of the sale screens: the bill written through the one order of steps (bill_write.h), and a
// pending merge written as two bills, the merged-away bill first.

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"
#include "core/writes/kept_bill_posts.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/sale_save_reads.h"
#include "core/writes/sale_save_reconcile.h"

#include "core/app/app.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"

#include <chrono>

namespace {

SaleModel unsavedBill()
{
    SaleModel bill;
    bill.id = uuid::kEmpty;
    return bill;
}

QString savePath(bool isEditFlag)
{
    return QStringLiteral("Sale/Save?is_edit=") + (isEditFlag ? QStringLiteral("true") : QStringLiteral("false"));
}

// Local time, "yyyy-MM-dd HH:mm:ss.zzz" (six fraction digits when there are microseconds).
QString mergeCheckDate(const std::optional<DateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("null");
    QString text = date->toLocal().toIso8601();
    text.replace(u'T', u' ');
    if (text.endsWith(u'Z'))
        text.chop(1);
    return text;
}

Json mergeCheckEntry(const SaleModel &bill)
{
    Json entry = Json::object();
    entry["sale_id"] = json::write(bill.id.value_or(QStringLiteral("null")));
    entry["last_modified_date"] = json::write(mergeCheckDate(bill.last_modified_date));
    return entry;
}

// "0", also when the server wraps it as a JSON text.
bool answersUnchanged(const QString &answer)
{
    QString text = answer.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2).trimmed();
    return text == QStringLiteral("0");
}

// The server's own check that neither bill of a merge changed since this station read them.
QCoro::Task<SaleFreshness> neitherBillChanged(SaleModel away, SaleModel target)
{
    Json bills = Json::array();
    bills.push_back(mergeCheckEntry(away));
    bills.push_back(mergeCheckEntry(target));
    const QString parameter = u'\'' + QString::fromLatin1(json::dumpUtf8(bills).toBase64()) + u'\'';
    auto ask = API::STORE_PROCEDURE(QStringLiteral("sp_check_bill_closed"), parameter);
    const std::optional<QString> answer = co_await ask;
    if (!answer)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    if (!answersUnchanged(*answer))
        co_return SaleFreshness { SaleFreshness::Kind::Changed, QStringLiteral("there_were_some_bills_modified") };
    co_return SaleFreshness {};
}

} // namespace

QString SaleController::billPostKey(const SaleModel &bill) const
{
    return sale_posts::billKey(bill.id.value_or(uuid::kEmpty), m_newBillKey);
}

void SaleController::putNewSale(SaleModel bill)
{
    // A new bill is a new record: a post kept for an earlier one never stands for it.
    m_newBillKey = sale_posts::newBillKey();
    replaceSale(std::move(bill));
}

bill_write::Reads SaleController::saveReads(const SaleModel &bill, const QString &title) const
{
    bill_write::Reads reads
        = bill_write::Reads::onScreen(bill, isEdit() ? bill_write::BillState::Edit : bill_write::BillState::Open);
    // A bill moved to another table goes there only while no other station has put a bill on it since the
    // picker showed it.
    if (movedTableSeen) {
        reads.table = table();
        reads.seen = QStringList(*movedTableSeen) << bill.id.value_or(QString());
        reads.outlet = App::currentOutlet;
    }
    // The voucher its coupon pays from and the parked lines it redeems, which another station may have used since;
    // a bill being merged into counts back what the merged-away bill gives back at its save just before.
    reads.more.push_back(
        [bill, away = mergeSale(), title] { return sale_save_reads::stillAvailable(bill, away, title); });
    return reads;
}

bill_write::Write SaleController::billWrite(QString title, QString kind, const SaleModel &bill, QString body)
{
    QPointer<SaleController> self(this);
    bill_write::Write w
        = bill_write::Write::of(std::move(title), std::move(kind), billPostKey(bill), savePath(isEdit()));
    w.reads = saveReads(bill, title);
    w.postsBody(std::move(body));
    w.asking = [self](bool on) {
        if (self)
            self->isCheckingSaveOutcome = on;
    };
    return w;
}

QCoro::Task<SaleModel> SaleController::onSaveSale(
    SaleModel bill, std::optional<QString> errorSnackbarTitle, bool isCloseSaleOrder, Json after)
{
    QPointer<SaleController> self(this);
    // One save at a time, never one while an earlier post's outcome is being asked, and never one in place of
    // a bill that could not be read.
    if (m_saveInFlight || isCheckingSaveOutcome() || isLoadFailed())
        co_return unsavedBill();
    m_saveInFlight = true;
    isLoading = true;
    const QString title = errorSnackbarTitle.value_or(translate(QStringLiteral("submit")));
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return unsavedBill();

    const QString body = saleService.submitSaleData(isCloseSaleOrder, oldSaleType().sale_type_name.value_or(QString()),
        oldTable(), bill, saleType().sale_type_name.value_or(QString()), table());
    SaleModel result = unsavedBill();
    if (mergeSale()) {
        auto merging = saveMerge(bill, body, title, after);
        result = co_await merging;
    } else {
        bill_write::Write w = billWrite(title, sale_posts::kBill, bill, body);
        w.context = std::move(after);
        auto writing = bill_write::write(std::move(w));
        const bill_write::Outcome written = co_await writing;
        if (self) {
            auto shown = onBillWritten(written, body, title);
            result = co_await shown;
        }
    }
    if (!self)
        co_return unsavedBill();
    isLoading = false;
    m_saveInFlight = false;
    co_return result;
}

QCoro::Task<SaleModel> SaleController::onBillWritten(bill_write::Outcome written, QString body, QString title)
{
    QPointer<SaleController> self(this);
    using Kind = bill_write::Outcome::Kind;
    switch (written.kind) {
    case Kind::Saved:
        rememberSavedStamp(written.sale);
        movedTableSeen.reset();
        co_return written.sale;
    case Kind::Earlier:
        // The same post went through before: the press goes on as after its success. Anything else the page holds
        // now is left for the cashier to see on the server's copy.
        if (holdsSalePost(written.sale, body)) {
            rememberSavedStamp(written.sale);
            movedTableSeen.reset();
            co_return written.sale;
        }
        adoptSavedCopy(written.sale, title);
        co_return unsavedBill();
    case Kind::Stale: {
        auto stale = onSaleFoundStale(written.verdict, title);
        co_await stale;
        co_return unsavedBill();
    }
    case Kind::Refused:
        if (!written.told)
            App::error(title, translate(written.message));
        co_return unsavedBill();
    case Kind::Unknown:
        break;
    }
    Q_UNUSED(self);
    co_return unsavedBill();
}

QCoro::Task<SaleModel> SaleController::saveMerge(SaleModel target, QString body, QString title, Json after)
{
    QPointer<SaleController> self(this);
    // The target is read before the merged-away bill is posted, and again just before its own post.
    auto before = bill_write::readFresh(saveReads(target, title));
    const bill_write::Fresh fresh = co_await before;
    if (!self)
        co_return unsavedBill();
    if (!fresh.isFresh()) {
        auto stale = onSaleFoundStale(fresh.verdict, title);
        co_await stale;
        co_return unsavedBill();
    }

    // The merged-away bill is posted first, so that the server never holds its lines twice.
    const SaleModel away = *mergeSale();
    const QString sourceTitle = translate(QStringLiteral("error"));
    const TableModel sourceTable = oldTable();
    const QString sourceType = oldSaleType().sale_type_name.value_or(QString());
    const QString typeName = saleType().sale_type_name.value_or(QString());
    // Should the target be paid elsewhere in the pause, the merged-away bill is put back as it was read.
    const QString restore = mergeSourceAsRead
        ? saleService.submitSaleData(false, sourceType, sourceTable, *mergeSourceAsRead, sourceType, sourceTable)
        : QString();
    bill_write::Write source = billWrite(sourceTitle, sale_posts::kMergeSource, away,
        saleService.submitSaleData(false, sourceType, sourceTable, away, typeName, table()));
    source.reads = bill_write::Reads::none();
    source.reads.more.push_back([away, target] { return neitherBillChanged(away, target); });
    Json restoreContext = Json::object();
    restoreContext["restore"] = json::write(restore);
    source.context = after_save::context(after_save::kMergeSource, std::move(restoreContext));
    auto postingSource = bill_write::write(std::move(source));
    const bill_write::Outcome sourceWritten = co_await postingSource;
    if (!self)
        co_return unsavedBill();
    const bool sourceSaved = sourceWritten.isSaved() || sourceWritten.kind == bill_write::Outcome::Kind::Earlier;
    if (sourceSaved) {
        mergeSale = std::optional<SaleModel> {};
    } else if (sourceWritten.kind == bill_write::Outcome::Kind::Stale) {
        if (sourceWritten.verdict.kind == SaleFreshness::Kind::ReadFailed)
            App::error(sourceTitle, translate(sourceWritten.verdict.message));
        else if (sourceWritten.verdict.kind != SaleFreshness::Kind::Told)
            App::warning(translate(QStringLiteral("warning")), translate(sourceWritten.verdict.message));
    } else if (sourceWritten.kind == bill_write::Outcome::Kind::Refused && !sourceWritten.told) {
        App::error(sourceTitle, translate(sourceWritten.message));
    }
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(1500));
    co_await pause;
    if (!self || !sourceSaved)
        co_return unsavedBill();

    bill_write::Write own = billWrite(title, sale_posts::kBill, target, body);
    own.context = std::move(after);
    auto posting = bill_write::write(std::move(own));
    const bill_write::Outcome written = co_await posting;
    if (!self)
        co_return unsavedBill();
    if (written.kind == bill_write::Outcome::Kind::Stale && written.verdict.kind == SaleFreshness::Kind::Closed) {
        // Paid or deleted elsewhere in the pause: the merged-away lines and payments go back on their own bill.
        auto back = kept_bill_posts::putMergedAwayBack(sourceWritten.sale, restore);
        co_await back;
        if (!self)
            co_return unsavedBill();
        mergeSourceAsRead.reset();
    }
    if (written.kind == bill_write::Outcome::Kind::Stale) {
        auto stale = onSaleFoundStale(written.verdict, title, true);
        co_await stale;
        co_return unsavedBill();
    }
    auto shown = onBillWritten(written, body, title);
    SaleModel saved = co_await shown;
    if (self && uuid::isEmpty(saved.id.value_or(QString())) == false)
        mergeSourceAsRead.reset();
    co_return saved;
}

void SaleController::onUpdateSaleSummaryInformation(SaleModel &bill) const
{
    if (!bill.active_sale_products().empty())
        return;
    bill.total_quantity = 0;
    bill.total_cost = 0;
    bill.sub_total = 0;
    bill.discountable_amount = 0;
    bill.sale_product_discount_amount = 0;
    bill.tax_1_rate = 0;
    bill.tax_2_rate = 0;
    bill.tax_3_rate = 0;
    bill.tax_1_amount = 0;
    bill.tax_2_amount = 0;
    bill.tax_3_amount = 0;
}
