#include "core/writes/bill_post_changes.h"

#include "core/models/uuid.h"
#include "core/writes/post_match.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace bill_changes {

namespace {

using post_match::sameAmount;
using post_match::sameMoment;

const QString kPercent = QStringLiteral("Percent");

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

// No customer (or coupon) is the all-zero id as much as none at all.
bool sameReference(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const bool none = isNew(b);
    return isNew(a) == none && (none || sameId(a, b));
}

// The live modifiers of a line, each one matched by its modifier and price. A read that did not expand the
// modifiers (a list of bills) has none to compare.
bool sameModifiers(const SaleProductModel &held, const SaleProductModel &posted)
{
    if (!held.sale_product_modifiers || !posted.sale_product_modifiers)
        return true;
    const auto live = [](const SaleProductModel &line) {
        std::vector<SaleProductModifierModel> out;
        for (const SaleProductModifierModel &m : *line.sale_product_modifiers) {
            if (m.is_deleted != true)
                out.push_back(m);
        }
        return out;
    };
    const std::vector<SaleProductModifierModel> heldModifiers = live(held);
    const std::vector<SaleProductModifierModel> postedModifiers = live(posted);
    if (heldModifiers.size() != postedModifiers.size())
        return false;
    std::vector<bool> taken(heldModifiers.size(), false);
    for (const SaleProductModifierModel &p : postedModifiers) {
        bool found = false;
        for (std::size_t i = 0; i < heldModifiers.size() && !found; ++i) {
            const SaleProductModifierModel &h = heldModifiers[i];
            if (!taken[i] && sameId(h.product_modifier_id, p.product_modifier_id)
                && sameId(h.modifier_id, p.modifier_id) && sameAmount(h.price, p.price)) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

using LineField = bool (*)(const SaleProductModel &, const SaleProductModel &);
using HeaderField = bool (*)(const SaleModel &, const SaleModel &);

// What a post may change on a line that stays on the bill.
const LineField kLineFields[] = {
    [](const SaleProductModel &a, const SaleProductModel &b) { return sameAmount(a.quantity, b.quantity); },
    [](const SaleProductModel &a, const SaleProductModel &b) { return sameAmount(a.price, b.price); },
    [](const SaleProductModel &a, const SaleProductModel &b) { return a.portion_id == b.portion_id; },
    [](const SaleProductModel &a, const SaleProductModel &b) { return textOf(a.note) == textOf(b.note); },
    [](const SaleProductModel &a, const SaleProductModel &b) { return textOf(a.seat_number) == textOf(b.seat_number); },
    [](const SaleProductModel &a, const SaleProductModel &b) {
        return a.is_free.value_or(false) == b.is_free.value_or(false);
    },
    [](const SaleProductModel &a, const SaleProductModel &b) {
        return a.sale_product_discount_type.value_or(kPercent) == b.sale_product_discount_type.value_or(kPercent)
            && sameAmount(a.sale_product_discount_value, b.sale_product_discount_value);
    },
    [](const SaleProductModel &a, const SaleProductModel &b) {
        return a.is_park.value_or(false) == b.is_park.value_or(false)
            && sameMoment(a.park_expired_date, b.park_expired_date) && textOf(a.park_note) == textOf(b.park_note);
    },
    sameModifiers,
};

// What a post may change of the bill's own fields.
const HeaderField kHeaderFields[] = {
    [](const SaleModel &a, const SaleModel &b) { return a.status_id == b.status_id; },
    [](const SaleModel &a, const SaleModel &b) { return a.is_closed.value_or(false) == b.is_closed.value_or(false); },
    [](const SaleModel &a, const SaleModel &b) { return a.is_deleted.value_or(false) == b.is_deleted.value_or(false); },
    [](const SaleModel &a, const SaleModel &b) { return a.table_id == b.table_id; },
    [](const SaleModel &a, const SaleModel &b) { return textOf(a.sale_type) == textOf(b.sale_type); },
    [](const SaleModel &a, const SaleModel &b) { return a.guest_cover == b.guest_cover; },
    [](const SaleModel &a, const SaleModel &b) { return textOf(a.sale_note) == textOf(b.sale_note); },
    [](const SaleModel &a, const SaleModel &b) { return textOf(a.sale_seat) == textOf(b.sale_seat); },
    [](const SaleModel &a, const SaleModel &b) { return sameReference(a.customer_id, b.customer_id); },
    [](const SaleModel &a, const SaleModel &b) {
        return a.is_print_invoice.value_or(false) == b.is_print_invoice.value_or(false);
    },
    [](const SaleModel &a, const SaleModel &b) {
        return a.sale_discount_type == b.sale_discount_type && sameAmount(a.sale_discount_value, b.sale_discount_value);
    },
    [](const SaleModel &a, const SaleModel &b) {
        return sameReference(a.coupon_voucher_id, b.coupon_voucher_id)
            && sameAmount(a.coupon_voucher_amount.value_or(0.0), b.coupon_voucher_amount.value_or(0.0));
    },
    [](const SaleModel &a, const SaleModel &b) {
        return a.is_sale_use_tax_1.value_or(true) == b.is_sale_use_tax_1.value_or(true)
            && a.is_sale_use_tax_2.value_or(true) == b.is_sale_use_tax_2.value_or(true)
            && a.is_sale_use_tax_3.value_or(true) == b.is_sale_use_tax_3.value_or(true);
    },
    [](const SaleModel &a, const SaleModel &b) {
        return a.is_checked_out.value_or(false) == b.is_checked_out.value_or(false)
            && sameMoment(a.check_out_date, b.check_out_date);
    },
};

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
    for (LineField same : kLineFields) {
        if (same(posted, was))
            continue;
        // A line voided or taken off the bill since: its change was overtaken.
        note(r, now && !isVoided(*now) ? seenAs(*now, posted, was, same) : Seen::Overtaken, false);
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
    const QString own = textOf(posted.generateId);
    if (!uuid::isEmpty(own) && !uuid::isEmpty(textOf(held.generateId)) && !sameId(held.generateId, posted.generateId))
        return false;
    // Lines of two stations are never the same line, when both say which station made them.
    if (!textOf(held.station_id).isEmpty() && !textOf(posted.station_id).isEmpty()
        && !sameId(held.station_id, posted.station_id))
        return false;
    return held.product_id == posted.product_id && sameMoment(held.created_date, posted.created_date)
        && textOf(held.created_by) == textOf(posted.created_by);
}

bool sameBillOrigin(const SaleModel &held, const SaleModel &posted)
{
    return sameId(held.station_id, posted.station_id) && textOf(held.created_by) == textOf(posted.created_by)
        && sameMoment(held.created_date, posted.created_date) && textOf(held.check_in_by) == textOf(posted.check_in_by)
        && sameMoment(held.check_in_date, posted.check_in_date);
}

bool sameLineFields(const SaleProductModel &held, const SaleProductModel &posted)
{
    return std::all_of(
        std::begin(kLineFields), std::end(kLineFields), [&](LineField same) { return same(held, posted); });
}

bool sameHeader(const SaleModel &held, const SaleModel &posted)
{
    return std::all_of(
        std::begin(kHeaderFields), std::end(kHeaderFields), [&](HeaderField same) { return same(held, posted); });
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

    for (HeaderField same : kHeaderFields) {
        if (!same(posted, before))
            note(r, seenAs(held, posted, before, same), false);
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
