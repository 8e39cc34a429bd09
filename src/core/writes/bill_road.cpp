#include "core/writes/bill_road.h"
#include "core/writes/bill_road_detail.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/posts_on_their_way.h"

#include <algorithm>

namespace bill_road {

using detail::contextOf;
using detail::intentOf;

namespace {

using Answer = server_read::Answer<SaleModel>;
using Kind = bill_write::Outcome::Kind;

// The roads run in this process: an intent is its runner's to settle, never the opening's, while the page that runs
// it lives or while a road's steps are still going (a page closed under its road leaves the steps to end it).
struct Runner
{
    QPointer<QObject> page;
    std::weak_ptr<detail::Running> steps;
    bool alive() const { return !page.isNull() || !steps.expired(); }
};

std::map<QString, Runner> &runners()
{
    static std::map<QString, Runner> r;
    return r;
}

void runBy(const QString &id, QObject *page, const std::shared_ptr<detail::Running> &steps)
{
    auto &r = runners();
    for (auto it = r.begin(); it != r.end();)
        it = it->second.alive() ? std::next(it) : r.erase(it);
    r[id] = Runner { page, steps };
}

bool isRun(const QString &id)
{
    const auto it = runners().find(id);
    return it != runners().end() && it->second.alive();
}

// Whether a road's own steps are still going, whatever became of its page.
bool stepsGo(const QString &id)
{
    const auto it = runners().find(id);
    return it != runners().end() && !it->second.steps.expired();
}

// The stamps this station's roads got for their bills, by bill id: a later save refused by one of them was refused by
// the station's own road.
std::map<QString, std::vector<qint64>> &ownStamps()
{
    static std::map<QString, std::vector<qint64>> stamps;
    return stamps;
}

void noteOwnStamp(const SaleModel &copy)
{
    const QString id = copy.id.value_or(QString()).toLower();
    if (id.isEmpty() || !copy.last_modified_date || !copy.last_modified_date->isValid())
        return;
    std::vector<qint64> &stamps = ownStamps()[id];
    stamps.push_back(copy.last_modified_date->microsSinceEpoch());
    // A bill's last few are enough: only the newest can still stand on the server.
    if (stamps.size() > 4)
        stamps.erase(stamps.begin());
}

void putBackNamed(const Intent &in, Ended &e)
{
    for (const Bill &b : in.bills) {
        if (b.state == State::Back)
            (b.gaveAway ? e.gaveAway : b.carried ? e.keptTheirs : e.putBack) << nameOf(b);
        else if (b.state == State::Lost)
            e.notPutBack << nameOf(b);
        else if (b.state == State::Refused)
            e.refused << nameOf(b);
        else if (b.state == State::Done)
            e.later << nameOf(b);
    }
}

} // namespace

namespace detail {

// A bill of the road saved: `copy` the server's after the road's post of `body`. A copy read back (its answer lost)
// is the road's own only as far as that post goes; one that holds more, another station saved since.
void noteSaved(Bill &b, const SaleModel &copy, const QString &body, bool readBack)
{
    b.state = State::Done;
    b.posted = copy;
    b.id = copy.id.value_or(b.id).toLower();
    if (copy.sale_number)
        b.number = *copy.sale_number;
    b.elsewhere = false;
    b.sent.reset();
    if (!readBack)
        return;
    try {
        const SaleModel sent = SaleModel::fromJson(json::parse(body));
        if (holdsMoreThan(copy, sent)) {
            b.elsewhere = true;
            b.sent = sent;
        }
    } catch (const JsonError &) {
        // Not a bill's body: nothing to tell the road's post from another save by, so the copy is not the road's.
        b.elsewhere = true;
    }
}

struct Running
{
    Intent intent;
    QString postId;
    bool kept = false; // written to the store at least once
    bool gone = false; // dropped, or settled elsewhere: never kept again

    // The intent's post without what it holds: enough to find or drop it.
    unsettled::Post named() const
    {
        unsettled::Post p { sale_posts::kRoad, intent.id, QString() };
        p.id = postId;
        p.label = titleKey(intent.road);
        return p;
    }
    unsettled::Post post() const
    {
        unsettled::Post p = named();
        p.context = contextOf(intent);
        return p;
    }
    void save()
    {
        if (gone)
            return;
        // Settled by another page meanwhile: what it did stands.
        if (kept && !unsettled::isKept(named())) {
            gone = true;
            return;
        }
        unsettled::keep(post());
        kept = true;
    }
    void drop()
    {
        if (kept && !gone)
            unsettled::drop(named());
        gone = true;
    }
};

// The road's bill `name` saved as noteSaved takes it, and the intent kept with it.
void noteSaved(Running &r, const QString &name, const SaleModel &copy, const QString &body, bool readBack)
{
    if (Bill *b = r.intent.find(name)) {
        noteSaved(*b, copy, body, readBack);
        r.save();
    }
}

namespace {

QCoro::Task<bill_write::Outcome> write(std::shared_ptr<Running> r, QString name, bill_write::Write w)
{
    if (Bill *b = r->intent.find(name)) {
        b->kind = w.kind;
        b->key = w.key;
        r->save();
    }
    w.road = r->intent.id;
    w.context["road"] = json::write(r->intent.id);
    auto writing = bill_write::write(std::move(w));
    bill_write::Outcome o = co_await writing;
    // Noted at once, whatever became of the page that asked: the intent is the road's memory.
    if (o.isSaved() || o.kind == Kind::Earlier) {
        if (o.isSaved() && !o.readBack)
            noteOwnStamp(o.sale);
        noteSaved(*r, name, o.sale, o.body, o.readBack || o.kind == Kind::Earlier);
    }
    co_return o;
}

// Reads back the road's own posts whose outcome is not known; false when one still cannot be read.
QCoro::Task<bool> readPending(std::shared_ptr<Running> r)
{
    bool read = true;
    for (std::size_t i = 0; i < r->intent.bills.size(); ++i) {
        const Bill b = r->intent.bills[i];
        if (b.kind.isEmpty() || (b.state != State::Pending && b.state != State::Done))
            continue;
        const std::optional<unsettled::Post> kept = unsettled::find(b.kind, b.key);
        if (!kept || roadOf(*kept) != r->intent.id)
            continue;
        const bool isPutBack = kept->context.value("put_back", Json(false)) == Json(true);
        if (isPutBack != (b.state == State::Done))
            continue;
        const unsettled::Post post = *kept;
        auto reading = unsettled::readBack<SaleModel>(post, [post] { return bill_write::check(post); });
        const Answer answer = co_await reading;
        if (!answer.read) {
            read = false;
            continue;
        }
        if (!answer.found)
            continue;
        Bill &now = r->intent.bills[i];
        if (isPutBack) {
            now.state = State::Back;
            now.back = *answer.found;
        } else {
            noteSaved(now, *answer.found, post.body, true);
            // The steps of its success follow it, as for any kept post found.
            after_save::Prints prints = after_save::of(post.context, *answer.found);
            Q_UNUSED(prints);
        }
        r->save();
    }
    co_return read;
}

} // namespace

QCoro::Task<Ended> settle(std::shared_ptr<Running> r, QString title)
{
    Ended e;
    e.road = r->intent.road;
    auto pending = readPending(r);
    if (!co_await pending) {
        // It may yet finish: only a put-back already begun is named as waiting.
        e.kept = true;
        if (r->intent.backing)
            putBackNamed(r->intent, e);
        co_return e;
    }
    std::vector<Bill> &bills = r->intent.bills;
    if (!r->intent.backing && !bills.empty()
        && std::all_of(bills.begin(), bills.end(), [](const Bill &b) { return b.state == State::Done; })) {
        e.finished = true;
        for (const Bill &b : bills)
            e.saved << nameOf(b);
        r->drop();
        co_return e;
    }

    r->intent.backing = true;
    // A bill another station saved after the road's post is never posted over: what it saved is carried onto the bill
    // put back, or, where it cannot be, the bill is left as the server holds it and what the road put on it stays.
    Staying staying;
    for (Bill &b : bills) {
        if (!b.elsewhere || !b.posted)
            continue;
        // Left standing by an earlier try of this put-back: what the road put on it still stays.
        if (b.state == State::Lost) {
            staying.add(b);
            continue;
        }
        if (b.state != State::Done)
            continue;
        const std::optional<SaleModel> read = asRead(b);
        if (read && b.sent && carried(*read, *b.sent, *b.posted))
            continue;
        b.state = State::Lost;
        staying.add(b);
    }
    // A bill the road never posted (it stopped before) that gave lines or payments to a bill left standing: they stay
    // there, so it is written without them and never holds them a second time.
    for (Bill &b : bills) {
        std::optional<SaleModel> read = b.state == State::Pending && b.restore ? asRead(b) : std::nullopt;
        if (!read || !staying.leaveOut(*read))
            continue;
        b.posted = asRead(b);
        b.state = State::Done;
        b.gaveAway = true;
    }
    r->save();
    bool unknown = false;
    for (auto it = bills.rbegin(); it != bills.rend(); ++it) {
        if (it->state != State::Done || !it->posted)
            continue;
        const QString name = it->name;
        bill_write::Write w = bill_write::Write::of(title, sale_posts::kBill,
            sale_posts::billKey(it->posted->id.value_or(it->id)), QStringLiteral("Sale/Save?is_edit=false"));
        // A repair of the station's own post: only a change elsewhere since stops it, also into a period closed
        // meanwhile and while a page tells its kept posts, since it only gives back what the server held. What the
        // road's first posts gave back to records other bills share is read again with it.
        auto own = std::make_shared<StillOwn>();
        w.reads = bill_write::Reads::afterOwnPost(*it->posted);
        if (const std::optional<SaleModel> base = putBackBase(*it, *it->posted))
            w.reads.more.push_back([base = *base, own] { return readStillOwn(base, own); });
        auto theirsKept = std::make_shared<bool>(false);
        w.body = [b = *it, own, staying, theirsKept](const SaleModel &now) {
            return std::optional<QString>(putBackBody(b, now, *own, staying, theirsKept.get()));
        };
        w.waitsForKeptPosts = false;
        w.saysNotThere = false;
        w.road = r->intent.id;
        w.context["road"] = json::write(r->intent.id);
        w.context["put_back"] = true;
        it->kind = w.kind;
        it->key = w.key;
        r->save();
        auto writing = bill_write::write(std::move(w));
        const bill_write::Outcome o = co_await writing;
        Bill *b = r->intent.find(name);
        if (!b)
            continue;
        if (o.isSaved() || o.kind == Kind::Earlier) {
            b->state = State::Back;
            // Told as put back with their save kept only when it was (a put-back found later was made so).
            b->carried = o.kind == Kind::Earlier ? b->elsewhere : *theirsKept;
            b->back = o.sale;
            if (o.isSaved() && !o.readBack)
                noteOwnStamp(o.sale);
            if (o.isSaved())
                b->redeemedElsewhere = own->redeemedElsewhere;
            e.copies[name] = o.sale;
        } else if (o.kind == Kind::Stale && o.verdict.kind != SaleFreshness::Kind::ReadFailed) {
            // Changed on another station since the road's post: what it holds now is theirs.
            b->state = State::Lost;
        } else if (o.kind == Kind::Refused && !o.notThere) {
            // Refused outright: asking again would be refused again, and the road would hold its bills for good.
            b->state = State::Refused;
        } else {
            // Not read, not there, or not known: it stays to be put back when the server can be asked.
            unknown = true;
        }
        r->save();
    }
    putBackNamed(r->intent, e);
    if (unknown) {
        e.kept = true;
        co_return e;
    }
    countWhatIsLeft(r->intent, e);
    r->drop();
    co_return e;
}

} // namespace detail

Bill *Intent::find(const QString &name)
{
    for (Bill &b : bills) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

const Bill *Intent::find(const QString &name) const
{
    for (const Bill &b : bills) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

Road Road::begin(const QString &road, QObject *page)
{
    Road r;
    r.m = std::make_shared<detail::Running>();
    r.m->intent.id = uuid::v4().toLower();
    r.m->intent.road = road;
    r.m->postId = unsettled::identified({}).id;
    runBy(r.m->intent.id, page, r.m);
    return r;
}

Road Road::resume(const QString &id, QObject *page)
{
    if (id.isEmpty())
        return Road {};
    const std::optional<unsettled::Post> post = unsettled::find(sale_posts::kRoad, id);
    if (!post)
        return Road {};
    std::optional<Intent> in = intentOf(*post);
    if (!in || in->backing)
        return Road {};
    Road r;
    r.m = std::make_shared<detail::Running>();
    r.m->intent = std::move(*in);
    r.m->postId = post->id;
    r.m->kept = true;
    runBy(id, page, r.m);
    return r;
}

bool Road::isValid() const
{
    // Settled meanwhile by another write of one of its bills: what that did stands.
    if (m && !m->gone && m->kept && !unsettled::isKept(m->named()))
        m->gone = true;
    return m && !m->gone;
}

QString Road::id() const
{
    return m ? m->intent.id : QString();
}

const Intent &Road::intent() const
{
    static const Intent none;
    return m ? m->intent : none;
}

void Road::add(Bill bill)
{
    if (!m || m->intent.find(bill.name))
        return;
    bill.id = bill.id.toLower();
    m->intent.bills.push_back(std::move(bill));
    m->save();
}

bool Road::holds(const QString &name) const
{
    return m && m->intent.find(name);
}

bool Road::isDone(const QString &name) const
{
    const Bill *b = m ? m->intent.find(name) : nullptr;
    return b && b->state == State::Done;
}

QCoro::Task<bill_write::Outcome> Road::write(QString name, bill_write::Write w)
{
    return detail::write(m, std::move(name), std::move(w));
}

void Road::saved(const QString &name, const SaleModel &copy, const QString &body)
{
    if (m)
        detail::noteSaved(*m, name, copy, body, true);
}

void Road::answered(const QString &name, const SaleModel &copy)
{
    if (m)
        detail::noteSaved(*m, name, copy, QString(), false);
}

void Road::finish()
{
    if (m)
        m->drop();
}

QCoro::Task<Ended> Road::putBack(QString title)
{
    if (!m || m->gone)
        co_return Ended {};
    auto settling = detail::settle(m, std::move(title));
    co_return co_await settling;
}

std::optional<SaleModel> asRead(const Bill &b)
{
    if (!b.restore)
        return std::nullopt;
    try {
        return SaleModel::fromJson(json::parse(*b.restore));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

QString nameOf(const Bill &b)
{
    const QString number = b.posted ? b.posted->sale_number.value_or(b.number) : b.number;
    if (!number.isEmpty())
        return u'#' + number;
    if (b.table.isEmpty())
        return translate(QStringLiteral("kept_bill_new_at_counter"));
    return translate(QStringLiteral("kept_bill_new_on_table")).replace(QStringLiteral("@table"), b.table);
}

QString titleKey(const QString &road)
{
    if (road == kSplit)
        return QStringLiteral("split_bills");
    if (road == kMove)
        return QStringLiteral("merge_tables");
    return QStringLiteral("merge_bills");
}

bool stampedByOwnRoad(const QString &billId, const std::optional<DateTime> &stamp)
{
    if (!stamp || !stamp->isValid())
        return false;
    const auto it = ownStamps().find(billId.toLower());
    return it != ownStamps().end()
        && std::find(it->second.begin(), it->second.end(), stamp->microsSinceEpoch()) != it->second.end();
}

bool isKept(const QString &id)
{
    return !id.isEmpty() && unsettled::find(sale_posts::kRoad, id).has_value();
}

QCoro::Task<QStringList> settleKept()
{
    QStringList told;
    for (const unsettled::Post &post : unsettled::all(sale_posts::kRoad)) {
        std::optional<Intent> in = intentOf(post);
        if (!in || isRun(in->id))
            continue;
        auto r = std::make_shared<detail::Running>();
        r->intent = std::move(*in);
        r->postId = post.id;
        r->kept = true;
        auto settling = detail::settle(r, translate(titleKey(r->intent.road)));
        const Ended ended = co_await settling;
        if (!ended.isQuiet())
            told << ended.text();
    }
    co_return told;
}

QCoro::Task<bool> settleBefore(QString kind, QString key, QString road, QString title)
{
    const std::optional<unsettled::Post> post = unsettled::find(kind, key);
    const QString owner = post ? roadOf(*post) : QString();
    for (const unsettled::Post &kept : unsettled::all(sale_posts::kRoad)) {
        // The road of this write is never settled before it; its intent is not even read.
        if (kept.key == road)
            continue;
        std::optional<Intent> in = intentOf(kept);
        if (!in)
            continue;
        bool names = in->id == owner;
        for (const Bill &b : in->bills) {
            if (b.state == State::Pending && b.kind.isEmpty())
                continue;
            names = names || b.key == key || (!b.id.isEmpty() && sale_posts::billKey(b.id) == key);
        }
        if (!names)
            continue;
        // Its own steps still going settle it themselves: a save of one of its bills waits for them (a road's own
        // write never waits for another road, so two roads never wait for each other).
        if (stepsGo(in->id)) {
            if (!road.isEmpty())
                continue;
            const QString id = in->id;
            auto waiting = unsettled::waitWhile([id] { return stepsGo(id); });
            co_await waiting;
            const std::optional<unsettled::Post> still = unsettled::find(sale_posts::kRoad, id);
            in = still ? intentOf(*still) : std::nullopt;
            if (!in)
                continue;
        }
        auto r = std::make_shared<detail::Running>();
        r->intent = std::move(*in);
        r->postId = kept.id;
        r->kept = true;
        auto settling = detail::settle(r, title);
        const Ended ended = co_await settling;
        if (!ended.isQuiet())
            tell(ended, translate(titleKey(ended.road)));
        if (ended.kept)
            co_return false;
    }
    co_return true;
}

QCoro::Task<void> abandon(Road road)
{
    const QString title = translate(titleKey(road.intent().road));
    auto back = road.putBack(title);
    const Ended ended = co_await back;
    if (!ended.isQuiet())
        tell(ended, title);
}

void tell(const Ended &ended, const QString &title)
{
    App::notice(title, ended.text());
}

} // namespace bill_road
