// A pending merge (or a move onto an occupied table) saved as a road of two posts (bill_road.h): the merged-away bill
// posted deleted, a pause, then the target with the merged lines and payments. The road keeps its intent from
// before its first post until the target is known saved; a target refused after the merged-away bill was posted
// gets the merged-away bill put back as it was read, and the cashier told. The road is named after what the cashier
// pressed. A page closed under the road (the station taken home, as when another station closed the shift) posts
// no target: the merged-away bill is put back at once, and told on the screen the station went to.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_road.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/sale_save_reads.h"

#include <chrono>

namespace {

const QString kMergedAway = QStringLiteral("away");
const QString kMergeTarget = QStringLiteral("target");

SaleModel nothingMerged()
{
    SaleModel bill;
    bill.id = uuid::kEmpty;
    return bill;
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

// A target printed on another device takes no merged lines (a printed bill posts nothing more from the sale screen):
// the merge ends as for a closed target, and says why.
SaleFreshness printedElsewhere(SaleFreshness verdict, const SaleModel &server)
{
    if (verdict.kind == SaleFreshness::Kind::Changed && server.is_print_invoice == true)
        return SaleFreshness { SaleFreshness::Kind::Closed, QStringLiteral("merge_target_printed_elsewhere") };
    return verdict;
}

bill_road::Bill roadBill(const QString &name, const SaleModel &bill, std::optional<QString> restore)
{
    bill_road::Bill b;
    b.name = name;
    b.id = bill.id.value_or(QString());
    b.number = bill.sale_number.value_or(QString());
    b.table = bill.table_name.value_or(QString());
    if (!uuid::isEmpty(b.id))
        b.restore = std::move(restore);
    else
        b.id.clear();
    return b;
}

} // namespace

QCoro::Task<SaleModel> SaleController::saveMerge(SaleModel target, QString body, QString title, Json after)
{
    using Kind = bill_write::Outcome::Kind;
    QPointer<SaleController> self(this);
    const SaleModel away = *mergeSale();
    const QString sourceTitle = translate(QStringLiteral("error"));
    const TableModel sourceTable = oldTable();
    const QString sourceType = oldSaleType().sale_type_name.value_or(QString());
    const QString typeName = saleType().sale_type_name.value_or(QString());
    const QString pressed = mergePressed.isEmpty() ? bill_road::kMerge : mergePressed;

    // A road this page left on a post it could not ask about is taken up where it stood.
    bill_road::Road road = bill_road::Road::resume(m_mergeRoad, this);
    if (!road.isDone(kMergedAway)) {
        // The target is read before the merged-away bill is posted, and again just before its own post.
        auto before = bill_write::readFresh(saveReads(target, title));
        const bill_write::Fresh fresh = co_await before;
        if (!self)
            co_return nothingMerged();
        if (!fresh.isFresh()) {
            auto stale = onSaleFoundStale(printedElsewhere(fresh.verdict, fresh.bill), title);
            co_await stale;
            co_return nothingMerged();
        }
        if (!road.isValid()) {
            // Every bill as the server holds it before the first post: what the road puts back.
            auto reading = sale_freshness::readBillCopy(away, false);
            const BillRead awayRead = co_await reading;
            if (!self)
                co_return nothingMerged();
            if (awayRead.verdict.kind == SaleFreshness::Kind::ReadFailed) {
                App::error(title, translate(awayRead.verdict.message));
                co_return nothingMerged();
            }
            road = bill_road::Road::begin(pressed, this);
            road.add(roadBill(kMergedAway, away,
                saleService.submitSaleData(false, sourceType, sourceTable, awayRead.bill, sourceType, sourceTable)));
            road.add(roadBill(kMergeTarget, fresh.bill,
                saleService.submitSaleData(false, typeName, table(), fresh.bill, typeName, table())));
            m_mergeRoad = road.id();
        }

        // The merged-away bill is posted first, so that the server never holds its lines twice.
        bill_write::Write source = billWrite(sourceTitle, sale_posts::kMergeSource, away,
            saleService.submitSaleData(false, sourceType, sourceTable, away, typeName, table()));
        source.reads = bill_write::Reads::none();
        source.reads.more.push_back([away, target] { return neitherBillChanged(away, target); });
        source.context = after_save::context(after_save::kMergeSource);
        auto postingSource = road.write(kMergedAway, std::move(source));
        const bill_write::Outcome sourceWritten = co_await postingSource;
        const bool sourceSaved = sourceWritten.isSaved() || sourceWritten.kind == Kind::Earlier;
        if (!self) {
            if (sourceSaved) {
                auto abandoning = bill_road::abandon(road);
                co_await abandoning;
            }
            co_return nothingMerged();
        }
        if (sourceWritten.kind == Kind::Stale) {
            if (sourceWritten.verdict.kind == SaleFreshness::Kind::ReadFailed)
                App::error(sourceTitle, translate(sourceWritten.verdict.message));
            else if (sourceWritten.verdict.kind != SaleFreshness::Kind::Told)
                App::warning(translate(QStringLiteral("warning")), translate(sourceWritten.verdict.message));
        } else if (sourceWritten.kind == Kind::Refused && !sourceWritten.told) {
            App::error(sourceTitle, translate(sourceWritten.message));
        }
        // Nothing was changed: the road ends here. A post not known keeps it for the next save of this merge.
        if (!sourceSaved && sourceWritten.kind != Kind::Unknown) {
            road.finish();
            m_mergeRoad.clear();
        }
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(1500));
        co_await pause;
        if (!sourceSaved)
            co_return nothingMerged();
        if (!self) {
            auto abandoning = bill_road::abandon(road);
            co_await abandoning;
            co_return nothingMerged();
        }
    }

    bill_write::Write own = billWrite(title, sale_posts::kBill, target, body);
    // The merged-away bill gave its coupon's use back at its own post: nothing more is counted back now.
    own.reads.more.clear();
    own.reads.more.push_back([target, title] { return sale_save_reads::stillAvailable(target, std::nullopt, title); });
    own.context = std::move(after);
    auto posting = road.write(kMergeTarget, std::move(own));
    const bill_write::Outcome written = co_await posting;
    const bool targetSaved = written.isSaved() || written.kind == Kind::Earlier;
    if (targetSaved)
        road.finish();
    if (!self) {
        if (!targetSaved && written.kind != Kind::Unknown) {
            auto abandoning = bill_road::abandon(road);
            co_await abandoning;
        }
        co_return nothingMerged();
    }
    if (targetSaved) {
        m_mergeRoad.clear();
        mergeSale = std::optional<SaleModel> {};
        mergeSourceAsRead.reset();
    }
    if (written.kind != Kind::Stale && written.kind != Kind::Refused) {
        // Saved, or not known: the merge waits, kept, for the next save to ask again; the road's steps end here.
        road = bill_road::Road {};
        auto shown = onBillWritten(written, body, title);
        co_return co_await shown;
    }

    // The target did not take the merged lines: every bill the road changed goes back as it was read.
    const QString roadTitle = translate(bill_road::titleKey(road.intent().road));
    auto back = road.putBack(roadTitle);
    const bill_road::Ended ended = co_await back;
    road = bill_road::Road {};
    if (!ended.isQuiet())
        bill_road::tell(ended, roadTitle);
    if (!self)
        co_return nothingMerged();
    m_mergeRoad.clear();
    mergeSale = std::optional<SaleModel> {};
    if (ended.kept) {
        // The server could not be asked: the table plan and the sale screen put it right when they open.
        mergeSourceAsRead.reset();
        leaveClosedSale();
        co_return nothingMerged();
    }
    const auto putBack = ended.copies.find(kMergedAway);
    if (ended.notPutBack.isEmpty() && putBack != ended.copies.end()) {
        // The merged-away bill stands as it was read again: the merge waits for the next save, from its new stamp.
        SaleModel waiting = away;
        waiting.last_modified_date = putBack->second.last_modified_date;
        mergeSale = std::optional<SaleModel>(std::move(waiting));
        if (mergeSourceAsRead)
            mergeSourceAsRead->last_modified_date = putBack->second.last_modified_date;
    }
    // Otherwise the merged lines stay on the screen, unsaved, and the next save puts them on the target.
    if (written.kind == Kind::Stale) {
        auto stale = onSaleFoundStale(printedElsewhere(written.verdict, written.read), title, true);
        co_await stale;
        if (!self)
            co_return nothingMerged();
    } else if (!written.told) {
        App::error(title, translate(written.message));
    }
    if (!mergeSale())
        mergeSourceAsRead.reset();
    co_return nothingMerged();
}
