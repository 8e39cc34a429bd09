#include "core/writes/bill_post_changes.h"

#include "core/models/uuid.h"
#include "core/writes/bill_fields.h"
#include "core/writes/post_match.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace bill_changes {

namespace {

using bill_fields::By;

QString textOf(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return textOf(a).compare(textOf(b), Qt::CaseInsensitive) == 0;
}

bool isNew(const std::optional<QString> &id)
{
    return uuid::isEmpty(textOf(id));
}

bool isVoided(const SaleProductModel &line)
{
    return line.is_deleted == true;
}

enum class Seen { There, Absent, Overtaken };

void note(Reading &r, Seen seen, bool own)
{
    switch (seen) {
    case Seen::There:
        ++r.there;
        r.ownThere = r.ownThere || own;
        break;
    case Seen::Absent:
        ++r.absent;
        r.ownAbsent = r.ownAbsent || own;
        break;
    case Seen::Overtaken:
        ++r.overtaken;
        break;
    }
}

// A field the post changed: as posted, as before, or neither.
template <class T, class Same> Seen seenAs(const T &held, const T &posted, const T &before, Same same)
{
    if (same(held, posted))
        return Seen::There;
    return same(held, before) ? Seen::Absent : Seen::Overtaken;
}

template <class T> const T *byId(const std::vector<T> &items, const std::optional<QString> &id)
{
    if (isNew(id))
        return nullptr;
    const auto it = std::find_if(items.begin(), items.end(), [&id](const T &item) { return sameId(item.id, id); });
    return it == items.end() ? nullptr : &*it;
}

// The first item not yet taken that `same` matches; marked taken.
template <class T, class Same>
const T *takeFirst(const std::vector<T> &items, std::vector<bool> &taken, const T &wanted, Same same)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!taken[i] && same(items[i], wanted)) {
            taken[i] = true;
            return &items[i];
        }
    }
    return nullptr;
}

std::vector<SalePaymentModel> livePayments(const SaleModel &bill)
{
    std::vector<SalePaymentModel> out;
    for (const SalePaymentModel &p : bill.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        if (p.is_deleted != true)
            out.push_back(p);
    }
    return out;
}

// The items of `held` that neither the post nor the copy before it names by id: those a new item can be.
template <class T>
std::vector<bool> namedElsewhere(const std::vector<T> &held, const std::vector<T> &a, const std::vector<T> &b)
{
    std::vector<bool> taken(held.size(), false);
    for (std::size_t i = 0; i < held.size(); ++i)
        taken[i] = byId(a, held[i].id) != nullptr || byId(b, held[i].id) != nullptr;
    return taken;
}

// As sameId compares them.
QString idKey(const QString &id)
{
    return id.toCaseFolded();
}

// One line the post carried that was on the copy before it (`was`), as `now` (the server's line, if any) stands to it.
void readLine(Reading &r, const SaleProductModel *now, const SaleProductModel &posted, const SaleProductModel &was)
{
    if (isVoided(posted)) {
        if (!isVoided(was))
            note(r, now && !isVoided(*now) ? Seen::Absent : Seen::There, false);
        return;
    }
    // A voided line is never brought back.
    if (isVoided(was))
        return;
    for (const bill_fields::Line &field : bill_fields::lines()) {
        if (field.by != By::Edit || field.voids || field.same(posted, was))
            continue;
        // A line voided or taken off the bill since: its change was overtaken.
        note(r, now && !isVoided(*now) ? seenAs(*now, posted, was, field.same) : Seen::Overtaken, false);
    }
}

// A posted line made since the copy the post was made from, with what stands for it there (`was`, a line an earlier
// post of the bill already carried unsaved) and on the server (`now`).
struct NewLine
{
    const SaleProductModel *posted = nullptr;
    const SaleProductModel *was = nullptr;
    const SaleProductModel *now = nullptr;
};

bool sameState(const SaleProductModel &a, const SaleProductModel &b)
{
    return isVoided(a) == isVoided(b) && sameLineFields(a, b);
}

// The order in which new lines choose their server's line: those the post changed since an earlier post first (what
// they changed is what is read), then the lines it added, then those it carried as they were.
int rankOf(const NewLine &line)
{
    if (!line.was)
        return 1;
    return sameState(*line.posted, *line.was) ? 2 : 0;
}

// Pairs each new line of the post with its line before the post and on the server. Lines of one product made by one
// cashier within the same second have the same origin at the server's precision: they are paired one to one, by what
// the server's line holds first (as posted, or as before the post), so that a twin changed elsewhere is never read for
// the line.
std::vector<NewLine> pairNewLines(const Lines &posted, Lines &before, Lines &held)
{
    std::vector<NewLine> lines;
    for (const SaleProductModel &line : posted.all()) {
        if (isNew(line.id))
            lines.push_back(NewLine { &line });
    }
    // The copy before is this station's own: its line was made at the very moment, where the server's may be a second
    // off.
    const auto unsaved
        = [](const SaleProductModel &b, const SaleProductModel &p) { return isNew(b.id) && sameOrigin(b, p); };
    for (NewLine &line : lines) {
        line.was = before.take(*line.posted, [&unsaved](const SaleProductModel &b, const SaleProductModel &p) {
            return unsaved(b, p) && post_match::sameInstant(b.created_date, p.created_date);
        });
    }
    for (NewLine &line : lines) {
        if (!line.was)
            line.was = before.take(*line.posted, unsaved);
    }
    std::stable_sort(
        lines.begin(), lines.end(), [](const NewLine &a, const NewLine &b) { return rankOf(a) < rankOf(b); });
    // Product by product: a line is only ever its own product's.
    std::unordered_map<qint64, std::vector<NewLine *>> byProduct;
    for (NewLine &line : lines)
        byProduct[line.posted->product_id ? qint64(*line.posted->product_id) : std::numeric_limits<qint64>::min()]
            .push_back(&line);
    for (auto &[product, mine] : byProduct) {
        const std::vector<std::size_t> candidates = held.untakenOf(*mine.front()->posted);
        const std::vector<int> pair = post_match::pairUp(
            mine, candidates,
            [&held](std::size_t h, const NewLine *line) { return sameOrigin(held.all()[h], *line->posted); },
            [&held](std::size_t h, const NewLine *line) {
                const SaleProductModel &now = held.all()[h];
                return sameState(now, *line->posted) || (line->was && sameState(now, *line->was));
            });
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (pair[i] < 0)
                continue;
            const std::size_t h = candidates[std::size_t(pair[i])];
            held.setTaken(h);
            mine[i]->now = &held.all()[h];
        }
    }
    return lines;
}

} // namespace

Lines::Lines(const std::vector<SaleProductModel> &lines) : m_lines(lines), m_taken(lines.size(), false)
{
    m_byId.reserve(qsizetype(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isNew(lines[i].id)) {
            // The first line of an id is the one found, as a search from the start would.
            const QString id = idKey(*lines[i].id);
            if (!m_byId.contains(id))
                m_byId.insert(id, i);
        }
        m_byProduct[productOf(lines[i])].push_back(i);
    }
}

const SaleProductModel *Lines::byId(const std::optional<QString> &id) const
{
    if (isNew(id))
        return nullptr;
    const auto it = m_byId.constFind(idKey(*id));
    return it == m_byId.constEnd() ? nullptr : &m_lines[*it];
}

std::vector<std::size_t> Lines::untakenOf(const SaleProductModel &line) const
{
    std::vector<std::size_t> out;
    if (const auto product = m_byProduct.find(productOf(line)); product != m_byProduct.end()) {
        for (const std::size_t i : product->second) {
            if (!m_taken[i])
                out.push_back(i);
        }
    }
    return out;
}

qint64 Lines::productOf(const SaleProductModel &line)
{
    // No product is a key of its own, apart from every product id.
    return line.product_id ? qint64(*line.product_id) : std::numeric_limits<qint64>::min();
}

bool sameOrigin(const SaleProductModel &held, const SaleProductModel &posted)
{
    return bill_fields::sameAll(By::Creation, held, posted);
}

bool sameBillOrigin(const SaleModel &held, const SaleModel &posted)
{
    return bill_fields::sameAll(By::Creation, held, posted);
}

bool sameLineFields(const SaleProductModel &held, const SaleProductModel &posted)
{
    return bill_fields::sameAll(By::Edit, held, posted);
}

bool sameHeader(const SaleModel &held, const SaleModel &posted)
{
    return bill_fields::sameAll(By::Edit, held, posted) && bill_fields::sameAll(By::Press, held, posted);
}

bool Reading::wentThrough() const
{
    if (ownThere)
        return true;
    if (ownAbsent)
        return false;
    return there > 0 || absent == 0;
}

Reading read(const SaleModel &held, const SaleModel &posted, const SaleModel &before, const SamePayment &samePayment)
{
    Reading r;
    Lines heldLines(held.get_sale_products());
    const Lines postedLines(posted.get_sale_products());
    Lines beforeLines(before.get_sale_products());
    // The lines of `held` that neither the post nor the copy before it names by id: those a new line can be.
    for (std::size_t i = 0; i < heldLines.all().size(); ++i) {
        const std::optional<QString> &id = heldLines.all()[i].id;
        if (postedLines.byId(id) || beforeLines.byId(id))
            heldLines.setTaken(i);
    }

    for (const SaleProductModel &line : postedLines.all()) {
        if (isNew(line.id))
            continue;
        const SaleProductModel *now = heldLines.byId(line.id);
        if (const SaleProductModel *was = beforeLines.byId(line.id))
            readLine(r, now, line, *was);
        else // moved in from another bill
            note(r, now ? Seen::There : Seen::Absent, true);
    }
    for (const NewLine &line : pairNewLines(postedLines, beforeLines, heldLines)) {
        // A line an earlier post of the same bill already carried unsaved: only what changed since counts.
        if (line.was && line.now)
            readLine(r, line.now, *line.posted, *line.was);
        else
            note(r, line.now ? Seen::There : Seen::Absent, true);
    }

    const std::vector<SalePaymentModel> heldPayments = livePayments(held);
    const std::vector<SalePaymentModel> beforePayments
        = before.sale_payments.value_or(std::vector<SalePaymentModel> {});
    const std::vector<SalePaymentModel> postedPayments
        = posted.sale_payments.value_or(std::vector<SalePaymentModel> {});
    std::vector<bool> heldPaymentTaken = namedElsewhere(heldPayments, postedPayments, beforePayments);
    std::vector<bool> beforePaymentTaken(beforePayments.size(), false);
    for (const SalePaymentModel &p : postedPayments) {
        if (isNew(p.id)) {
            if (p.is_deleted == true)
                continue;
            const auto earlier = [&samePayment](const SalePaymentModel &b, const SalePaymentModel &x) {
                return isNew(b.id) && b.is_deleted != true && samePayment(b, x);
            };
            if (takeFirst(beforePayments, beforePaymentTaken, p, earlier))
                continue;
            note(r, takeFirst(heldPayments, heldPaymentTaken, p, samePayment) ? Seen::There : Seen::Absent, true);
            continue;
        }
        const SalePaymentModel *was = byId(beforePayments, p.id);
        if (p.is_deleted == true && was && was->is_deleted != true)
            note(r, byId(heldPayments, p.id) ? Seen::Absent : Seen::There, false);
    }

    for (const bill_fields::Header &field : bill_fields::header()) {
        if (field.by != By::Creation && !field.same(posted, before))
            note(r, seenAs(held, posted, before, field.same), false);
    }
    return r;
}

bool holdsLinesAndPayments(const SaleModel &held, const SaleModel &posted, const SamePayment &samePayment)
{
    Lines heldLines(held.get_sale_products());
    for (const SaleProductModel &line : posted.get_sale_products()) {
        const bool there
            = isNew(line.id) ? heldLines.take(line, sameOrigin) != nullptr : heldLines.byId(line.id) != nullptr;
        if (!there)
            return false;
    }
    const std::vector<SalePaymentModel> heldPayments = livePayments(held);
    std::vector<bool> paid(heldPayments.size(), false);
    for (const SalePaymentModel &p : livePayments(posted)) {
        if (!takeFirst(heldPayments, paid, p, samePayment))
            return false;
    }
    return true;
}

} // namespace bill_changes

namespace bill_changes {

Carried carryTypedSince(SaleModel &held, const SaleModel &posted, const SaleModel &typed)
{
    // Each change typed since the post, found first: none is taken while one of them meets another station's.
    struct LineChange
    {
        SaleProductModel *held;
        const SaleProductModel *typed;
        const bill_fields::Line *field;
    };
    std::vector<LineChange> lineChanges;
    std::vector<const bill_fields::Header *> headerChanges;
    Carried carried;
    std::vector<SaleProductModel> &heldLines = held.get_sale_products();
    const std::vector<SaleProductModel> &postedLines = posted.get_sale_products();
    const std::vector<SaleProductModel> &typedLines = typed.get_sale_products();
    // The same line on two copies: a saved one by its id, one made here by its origin. Twins (one product, one
    // cashier, one second) are paired one to one: with the server's line still holding what was posted first, and with
    // the screen's very line (both this station's copies, made at the same millisecond).
    const auto sameLine = [](const SaleProductModel &a, const SaleProductModel &b) {
        return !isNew(a.id) && !isNew(b.id) ? sameId(a.id, b.id) : sameOrigin(a, b);
    };
    const std::vector<int> heldOf = post_match::pairUp(
        postedLines, heldLines, sameLine, [](const SaleProductModel &h, const SaleProductModel &p) {
            return isVoided(h) == isVoided(p) && sameLineFields(h, p);
        });
    const std::vector<int> typedOf = post_match::pairUp(
        postedLines, typedLines, sameLine, [](const SaleProductModel &t, const SaleProductModel &p) {
            return !isNew(p.id) || post_match::sameInstant(t.created_date, p.created_date);
        });
    for (std::size_t i = 0; i < postedLines.size(); ++i) {
        const SaleProductModel &then = postedLines[i];
        // A line no longer on the screen at all was never saved there: the screen took it off as unsent.
        if (typedOf[i] < 0)
            continue;
        const SaleProductModel *now = &typedLines[std::size_t(typedOf[i])];
        SaleProductModel *line = heldOf[i] < 0 ? nullptr : &heldLines[std::size_t(heldOf[i])];
        for (const bill_fields::Line &field : bill_fields::lines()) {
            if (field.by != By::Edit || field.same(then, *now) || (line && field.same(*line, *now)))
                continue;
            // Voided or taken off the bill since, or this field changed since: another station's.
            const bool gone = !line || (isVoided(*line) && !isVoided(then));
            if (gone || !field.same(*line, then))
                carried.changedElsewhere.append(QString::fromLatin1(field.name));
            else
                lineChanges.push_back({ line, now, &field });
        }
    }
    for (const bill_fields::Header &field : bill_fields::header()) {
        if (field.by != By::Edit || field.same(posted, typed) || field.same(held, typed))
            continue;
        if (!field.same(held, posted))
            carried.changedElsewhere.append(QString::fromLatin1(field.name));
        else
            headerChanges.push_back(&field);
    }
    if (!carried.changedElsewhere.isEmpty())
        return carried;
    for (const LineChange &c : lineChanges)
        c.field->take(*c.held, *c.typed);
    for (const bill_fields::Header *field : headerChanges)
        field->take(held, typed);
    carried.changed = !lineChanges.empty() || !headerChanges.empty();
    return carried;
}

} // namespace bill_changes
