#include "core/writes/bill_write.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/models/clock.h"
#include "core/models/json_record_writer.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_road.h"
#include "core/writes/kept_bill_posts.h"
#include "core/writes/post_match.h"
#include "core/writes/sale_save_reconcile.h"
#include "core/writes/unsettled_earlier.h"
#include "core/writes/write_settle.h"
#include "core/writes/write_steps.h"

namespace {

using Answer = server_read::Answer<SaleModel>;
using Kind = bill_write::Outcome::Kind;

bool postsABill(const QString &kind)
{
    return kind != sale_posts::kCancelPrint && kind != sale_posts::kCancelPrintTable;
}

// A 2xx answer of "Sale/Save" is the bill posted only when it reads as one with its identity: a saved bill's id,
// or a new id with the creation this station gave the new bill (its moment and sale type).
bool isBillRecord(const QString &content, const std::optional<SaleModel> &posted)
{
    const std::optional<SaleModel> answered = unsettled::recordOf<SaleModel>(content);
    if (!answered || !posted)
        return false;
    const QString id = answered->id.value_or(QString());
    if (uuid::isEmpty(id))
        return false;
    const QString postedId = posted->id.value_or(QString());
    if (!uuid::isEmpty(postedId))
        return id.compare(postedId, Qt::CaseInsensitive) == 0;
    return post_match::sameMoment(answered->created_date, posted->created_date)
        && answered->sale_type.value_or(QString()) == posted->sale_type.value_or(QString());
}

QStringList textsOf(const Json &list)
{
    QStringList out;
    if (!list.is_array())
        return out;
    for (const Json &item : list) {
        if (item.is_string())
            out.append(json::str(item.get<std::string>()));
    }
    return out;
}

// A cancelled print went through when the server no longer holds the bill printed.
QCoro::Task<Answer> printCancelled(QStringList ids)
{
    std::optional<SaleModel> first;
    for (const QString &id : ids) {
        auto read = locator().get<ISaleService>().onLoadSaleResult(std::nullopt, false, id);
        LoadSaleResult loaded = co_await read;
        if (!loaded.isSuccess)
            co_return Answer::unreadable();
        if (loaded.sale.is_print_invoice == true && loaded.sale.is_closed != true && loaded.sale.is_deleted != true)
            co_return Answer::notThere();
        if (!first)
            first = std::move(loaded.sale);
    }
    co_return Answer::of(first.value_or(SaleModel {}));
}

bill_write::Outcome outcome(Kind kind)
{
    bill_write::Outcome o;
    o.kind = kind;
    return o;
}

} // namespace

const std::vector<QString> &sale_posts::all()
{
    static const std::vector<QString> kinds { kBill, kMergeSource, kCheckIn, kPrintAll, kPayAll, kCancelPrint,
        kCancelPrintTable, kRoad };
    return kinds;
}

QString sale_posts::billKey(const QString &billId, const QString &newBillKey)
{
    if (!uuid::isEmpty(billId))
        return billId.toLower();
    return QStringLiteral("new:") + newBillKey;
}

QString sale_posts::newBillKey()
{
    return uuid::v4().toLower();
}

QString sale_posts::tableKey(std::optional<int> tableId)
{
    return tableId && *tableId > 0 ? QStringLiteral("table:") + QString::number(*tableId) : QStringLiteral("counter");
}

namespace bill_write {

Reads Reads::none()
{
    Reads reads;
    reads.period = false;
    return reads;
}

Reads Reads::ofPeriod()
{
    return Reads {};
}

Reads Reads::onScreen(SaleModel bill, BillState state)
{
    Reads reads;
    reads.bill = std::move(bill);
    reads.state = state;
    return reads;
}

Reads Reads::listed(SaleModel bill)
{
    Reads reads = onScreen(std::move(bill));
    reads.shift = App::currentCashierShift;
    return reads;
}

Reads Reads::ontoTable(TableModel table, QStringList seen, OutletModel outlet)
{
    Reads reads;
    reads.table = std::move(table);
    reads.seen = std::move(seen);
    reads.outlet = std::move(outlet);
    return reads;
}

Reads Reads::andOntoTable(TableModel table, QStringList seen, OutletModel outlet) const
{
    Reads reads = *this;
    reads.table = std::move(table);
    reads.seen = std::move(seen);
    reads.outlet = std::move(outlet);
    return reads;
}

Reads Reads::afterOwnPost(SaleModel posted)
{
    Reads reads = onScreen(std::move(posted), BillState::Own);
    reads.period = false;
    return reads;
}

Write Write::of(QString title, QString kind, QString key, QString path)
{
    Write w;
    w.reads = Reads::ofPeriod();
    w.title = std::move(title);
    w.kind = std::move(kind);
    w.key = std::move(key);
    w.path = std::move(path);
    return w;
}

void Write::postsBody(QString text)
{
    body = [text = std::move(text)](const SaleModel &) { return std::optional<QString>(text); };
}

Json asKept(const SaleModel &bill)
{
    return json::textOf(bill);
}

std::optional<SaleModel> fromKept(const Json &kept)
{
    if (kept.is_string())
        return SaleModel::fromJson(json::parse(std::string_view(kept.get_ref<const std::string &>())));
    // As a station kept it before bills were kept as text.
    if (kept.is_object())
        return SaleModel::fromJson(kept);
    return std::nullopt;
}

void keepReadBefore(Json &context, const SaleModel &read)
{
    context[unsettled::kReadBefore] = asKept(read);
}

std::optional<SaleModel> readBefore(const Json &context)
{
    const auto it = context.find(unsettled::kReadBefore);
    try {
        return it == context.end() ? std::nullopt : fromKept(*it);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

bool readsAsPost(const unsettled::Post &post)
{
    return !postsABill(post.kind) || readsAsBillPost(post.body);
}

QCoro::Task<Answer> check(unsettled::Post post)
{
    if (post.kind == sale_posts::kCancelPrint || post.kind == sale_posts::kCancelPrintTable) {
        QStringList ids = textsOf(post.context.value("sale_ids", Json::array()));
        auto read = printCancelled(std::move(ids));
        co_return co_await read;
    }
    if (post.kind == sale_posts::kCheckIn) {
        auto reconcile = reconcileCheckIn(std::move(post));
        co_return co_await reconcile;
    }
    std::optional<SaleModel> before = readBefore(post.context);
    auto reconcile = reconcileSaleSave(std::move(post), std::move(before));
    co_return co_await reconcile;
}

QCoro::Task<Fresh> readFresh(Reads reads)
{
    Fresh fresh;
    if (reads.period) {
        auto period = sale_freshness::readWorkingPeriod();
        fresh.verdict = co_await period;
        if (!fresh.isFresh())
            co_return fresh;
    }
    if (reads.bill && !uuid::isEmpty(reads.bill->id.value_or(QString()))) {
        auto read = sale_freshness::readBillCopy(*reads.bill, reads.state != BillState::Open, reads.shift);
        BillRead copy = co_await read;
        fresh.bill = std::move(copy.bill);
        fresh.verdict = std::move(copy.verdict);
        // The station's own post left the bill deleted or closed: only another save since counts.
        if (reads.state == BillState::Own && fresh.verdict.kind == SaleFreshness::Kind::Closed)
            fresh.verdict = sale_freshness::sameStamp(fresh.bill.last_modified_date, reads.bill->last_modified_date)
                ? SaleFreshness {}
                : SaleFreshness { SaleFreshness::Kind::Changed,
                      QStringLiteral("this_order_was_modified_on_other_devices") };
        if (!fresh.isFresh())
            co_return fresh;
    }
    if (reads.table) {
        OutletModel outlet = reads.outlet.id ? reads.outlet : App::currentOutlet;
        auto taken = sale_freshness::readTable(std::move(outlet), *reads.table, reads.seen);
        fresh.verdict = co_await taken;
        if (!fresh.isFresh())
            co_return fresh;
    }
    for (auto &more : reads.more) {
        auto read = more();
        fresh.verdict = co_await read;
        if (!fresh.isFresh())
            co_return fresh;
    }
    co_return fresh;
}

QCoro::Task<std::optional<Outcome>> settleKept(
    QString kind, QString key, QString title, std::function<void(bool)> asking, bool waitsForKeptPosts, QString road)
{
    // A page that opened is still telling the cashier about the posts it found kept: that comes first.
    if (waitsForKeptPosts) {
        auto opening = kept_bill_posts::whileSettling();
        co_await opening;
    }
    // A road of several posts left unfinished that changed this bill: its bills are put right first.
    auto roads = bill_road::settleBefore(kind, key, road, title);
    if (!co_await roads) {
        Outcome o = outcome(Kind::Unknown);
        o.told = true;
        co_return o;
    }
    // This bill's own kept post: found, it was the save and the page tells what it holds beyond it.
    auto how = write_settle::How<SaleModel>::of(title, check, readsAsPost);
    how.asking = std::move(asking);
    auto settling = write_settle::kept<SaleModel>(std::move(kind), std::move(key), std::move(how));
    co_return write_settle::earlier(co_await settling);
}

QCoro::Task<Outcome> write(Write w)
{
    write_steps::Steps<SaleModel> s;
    s.title = w.title;
    s.path = w.path;
    s.failure = w.failure;
    s.saysNotThere = w.saysNotThere;
    s.asking = w.asking;
    // 1. An earlier post of this bill whose outcome is not known.
    s.settle = [w] { return settleKept(w.kind, w.key, w.title, w.asking, w.waitsForKeptPosts, w.road); };
    // 2. What the post must not overwrite.
    s.read = [reads = w.reads]() -> QCoro::Task<write_steps::Read<SaleModel>> {
        auto reading = readFresh(reads);
        Fresh fresh = co_await reading;
        co_return write_steps::Read<SaleModel> { std::move(fresh.verdict), std::move(fresh.bill) };
    };
    // 3. The post; a road with no body to post for what it read posts nothing.
    const bool isBill = postsABill(w.kind);
    s.posting = [w, isBill](const SaleModel &read) -> std::optional<write_steps::Posting> {
        const std::optional<QString> body = w.body ? w.body(read) : std::optional<QString> {};
        if (w.body && !body)
            return std::nullopt;
        write_steps::Posting p;
        p.body = body;
        p.post = unsettled::Post { w.kind, w.key, body.value_or(QString()), w.context };
        p.post.context["posted_at"] = json::write(clock_source::now().toLocal().toIso8601());
        after_save::keepMakers(p.post.context);
        unsettled::keepShift(p.post.context);
        if (!isBill)
            return p;
        // A check-in is known by its table (its bill holds nothing yet); any other post by its bill's amount.
        const bool checkIn = w.kind == sale_posts::kCheckIn;
        p.post.label = checkIn ? QStringLiteral("check_in") : QStringLiteral("sale");
        const std::optional<SaleModel> sent = unsettled::recordOf<SaleModel>(p.post.body);
        if (sent) {
            p.post.amount
                = checkIn ? sent->table_name.value_or(QString()) : App::mainCurrencyFormat(sent->get_total_amount());
            const QString id = sent->id.value_or(QString());
            if (!uuid::isEmpty(id) && id.compare(read.id.value_or(QString()), Qt::CaseInsensitive) == 0)
                keepReadBefore(p.post.context, read);
        }
        p.isRecord = [sent](const QString &content) { return isBillRecord(content, sent); };
        return p;
    };
    // A post without a bill body answers without the bill: what the server holds after it is for the page to read,
    // never the copy read before it, which that post (and maybe another station) changed since.
    s.answered = [isBill](const QString &content, const SaleModel &) {
        return isBill ? SaleModel::fromJson(json::parse(content)) : SaleModel {};
    };
    // 4. Read back by the bill's check.
    s.check = [](unsettled::Post post) { return check(std::move(post)); };
    return write_steps::run<SaleModel>(std::move(s));
}

} // namespace bill_write
