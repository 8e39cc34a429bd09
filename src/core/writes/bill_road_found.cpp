// A copy of a road's bill found by a read back (its post's answer lost) is the road's own only as far as that post
// goes: another station may have saved the bill after it and before the read. What such a save added is never undone
// by the road's put-back: it is carried onto the bill put back, or, where it cannot be, the bill is left as the server
// holds it and the road's lines on it stay there.

#include "core/writes/bill_road_detail.h"

#include "core/models/uuid.h"
#include "core/writes/bill_post_changes.h"
#include "core/writes/post_match.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace bill_road::detail {

namespace {

QString textOf(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

bool isSet(const std::optional<bool> &b)
{
    return b == true;
}

// The lines of `sent`, those named by an id `held` also carries already matched to it.
struct SentLines
{
    bill_changes::Lines lines;
    explicit SentLines(const SaleModel &sent, const SaleModel &held) : lines(sent.get_sale_products())
    {
        std::set<QString> ids;
        for (const SaleProductModel &l : held.get_sale_products()) {
            if (!uuid::isEmpty(textOf(l.id)))
                ids.insert(textOf(l.id).toLower());
        }
        for (std::size_t i = 0; i < lines.all().size(); ++i) {
            const QString id = textOf(lines.all()[i].id).toLower();
            if (!uuid::isEmpty(id) && ids.count(id))
                lines.setTaken(i);
        }
    }
    // The line of the post that `held` is: by its id, else a new line of the post by its origin.
    const SaleProductModel *of(const SaleProductModel &held)
    {
        if (const SaleProductModel *byId = lines.byId(held.id))
            return byId;
        return lines.take(held, [](const SaleProductModel &s, const SaleProductModel &h) {
            return uuid::isEmpty(textOf(s.id)) && bill_changes::sameOrigin(s, h);
        });
    }
};

bool sameLineState(const SaleProductModel &a, const SaleProductModel &b)
{
    return isSet(a.is_deleted) == isSet(b.is_deleted) && bill_changes::sameLineFields(a, b);
}

const std::vector<SalePaymentModel> &paymentsOf(const SaleModel &bill)
{
    static const std::vector<SalePaymentModel> none;
    return bill.sale_payments ? *bill.sale_payments : none;
}

// The payment of the post that `held` is: by its id, else a new payment of the post of its kind, amount and moment.
const SalePaymentModel *paymentOf(const SaleModel &sent, const SalePaymentModel &held)
{
    for (const SalePaymentModel &p : paymentsOf(sent)) {
        const QString id = textOf(p.id);
        if (!uuid::isEmpty(id)) {
            if (id.compare(textOf(held.id), Qt::CaseInsensitive) == 0)
                return &p;
            continue;
        }
        if (p.payment_type_id == held.payment_type_id && p.currency_id == held.currency_id
            && post_match::sameAmount(
                p.payment_amount.value_or(0.0), held.payment_amount.value_or(0.0), p.currency_format)
            && post_match::sameMoment(p.created_date, held.created_date))
            return &p;
    }
    return nullptr;
}

bool endedSince(const SaleModel &found, const SaleModel &sent)
{
    return (isSet(found.is_deleted) && !isSet(sent.is_deleted)) || (isSet(found.is_closed) && !isSet(sent.is_closed));
}

// Printed for the guests since the road's post: the printed bill is what the guests hold, so its lines stay as they
// are.
bool printedSince(const SaleModel &found, const SaleModel &sent)
{
    return isSet(found.is_print_invoice) && !isSet(sent.is_print_invoice);
}

// The bill's own fields that follow the lines and payments, or that a read holds and a post never carries.
bool isCarriedField(const std::string &key)
{
    static const std::set<std::string> skipped { "id", "sale_products", "sale_payments", "last_modified_date",
        "customer", "cashier_shift", "is_deleted", "is_closed" };
    return !skipped.count(key);
}

} // namespace

bool holdsMoreThan(const SaleModel &found, const SaleModel &sent)
{
    if (endedSince(found, sent) || !bill_changes::sameHeader(found, sent))
        return true;
    SentLines lines(sent, found);
    for (const SaleProductModel &l : found.get_sale_products()) {
        const SaleProductModel *s = lines.of(l);
        if (!s ? !isSet(l.is_deleted) : !sameLineState(*s, l))
            return true;
    }
    for (const SalePaymentModel &p : paymentsOf(found)) {
        const SalePaymentModel *s = paymentOf(sent, p);
        if (!s ? !isSet(p.is_deleted) : isSet(s->is_deleted) != isSet(p.is_deleted))
            return true;
    }
    return false;
}

std::optional<SaleModel> carried(SaleModel base, const SaleModel &sent, const SaleModel &now)
{
    if (endedSince(now, sent) || printedSince(now, sent))
        return std::nullopt;
    std::vector<SaleProductModel> &lines = base.get_sale_products();
    const auto lineOfBase = [&lines](const std::optional<QString> &id) -> SaleProductModel * {
        for (SaleProductModel &l : lines) {
            if (!uuid::isEmpty(textOf(id)) && textOf(l.id).compare(textOf(id), Qt::CaseInsensitive) == 0)
                return &l;
        }
        return nullptr;
    };
    SentLines posted(sent, now);
    for (const SaleProductModel &l : now.get_sale_products()) {
        const SaleProductModel *s = posted.of(l);
        if (!s) {
            // Their line: it stays with the bill.
            if (!lineOfBase(l.id))
                lines.push_back(l);
            continue;
        }
        if (sameLineState(*s, l))
            continue;
        // Their change of a line: kept where the bill held the line as read; a line the road brought in cannot keep it.
        SaleProductModel *mine = lineOfBase(l.id);
        if (!mine)
            return std::nullopt;
        *mine = l;
    }
    if (!base.sale_payments)
        base.sale_payments = std::vector<SalePaymentModel> {};
    for (const SalePaymentModel &p : paymentsOf(now)) {
        const SalePaymentModel *s = paymentOf(sent, p);
        if (s && isSet(s->is_deleted) == isSet(p.is_deleted))
            continue;
        bool held = false;
        for (SalePaymentModel &mine : *base.sale_payments) {
            if (textOf(mine.id).compare(textOf(p.id), Qt::CaseInsensitive) == 0) {
                mine = p;
                held = true;
            }
        }
        if (!held) {
            if (s)
                return std::nullopt; // their change of a payment the road brought in
            base.sale_payments->push_back(p);
        }
    }
    if (!bill_changes::sameHeader(now, sent)) {
        // Their change of the bill's own fields, field by field: what the server holds beyond the post.
        const Json theirs = now.toJson();
        const Json ours = sent.toJson();
        Json out = base.toJson();
        for (auto it = theirs.begin(); it != theirs.end(); ++it) {
            if (isCarriedField(it.key()) && (!ours.contains(it.key()) || ours[it.key()] != it.value()))
                out[it.key()] = it.value();
        }
        std::vector<SaleProductModel> keptLines = std::move(base.get_sale_products());
        std::optional<std::vector<SalePaymentModel>> keptPayments = std::move(base.sale_payments);
        try {
            base = SaleModel::fromJson(out);
        } catch (const JsonError &) {
            return std::nullopt;
        }
        base.get_sale_products() = std::move(keptLines);
        base.sale_payments = std::move(keptPayments);
    }
    return base;
}

std::optional<SaleModel> putBackBase(const Bill &b, const SaleModel &now, bool *theirsKept)
{
    std::optional<SaleModel> bill = asRead(b);
    if (theirsKept)
        *theirsKept = false;
    if (!bill || !b.elsewhere || !b.sent)
        return bill;
    if (std::optional<SaleModel> theirs = carried(*bill, *b.sent, now)) {
        if (theirsKept)
            *theirsKept = true;
        return theirs;
    }
    return bill;
}

Voided voidedSince(const SaleModel &found, const SaleModel &sent)
{
    Voided out;
    const auto live = [](const auto &row) { return !isSet(row.is_deleted); };
    const std::vector<SaleProductModel> &sentLines = sent.get_sale_products();
    if (isSet(found.is_deleted) && !isSet(sent.is_deleted)) {
        // The whole bill: what the post put on it, as it put it.
        std::copy_if(sentLines.begin(), sentLines.end(), std::back_inserter(out.lines), live);
        for (const SalePaymentModel &p : paymentsOf(sent)) {
            if (live(p))
                out.payments << textOf(p.id).toLower();
        }
        return out;
    }
    // Line by line, product by product: units the post carried live that the copy holds fewer of, as far as the copy
    // holds voided lines of that product the post did not void (a line voided whole, or the voided part of one).
    SentLines lines(sent, found);
    std::map<std::pair<int, int>, double> voided;
    std::map<std::pair<int, int>, double> drop;
    std::map<std::pair<int, int>, const SaleProductModel *> like;
    const auto kind
        = [](const SaleProductModel &l) { return std::pair(l.product_id.value_or(0), l.portion_id.value_or(0)); };
    for (const SaleProductModel &l : sentLines) {
        if (live(l)) {
            drop[kind(l)] += l.quantity;
            like.emplace(kind(l), &l);
        }
    }
    for (const SaleProductModel &l : found.get_sale_products()) {
        const SaleProductModel *s = lines.of(l);
        if (live(l))
            drop[kind(l)] -= l.quantity;
        else if (!s || live(*s))
            voided[kind(l)] += l.quantity;
    }
    for (const auto &[k, units] : voided) {
        const double theirs = std::min(units, drop[k]);
        if (theirs <= 1e-9 || !like.count(k))
            continue;
        SaleProductModel l = *like[k];
        l.quantity = theirs;
        out.lines.push_back(std::move(l));
    }
    for (const SalePaymentModel &p : paymentsOf(found)) {
        const SalePaymentModel *s = paymentOf(sent, p);
        if (!live(p) && s && live(*s))
            out.payments << textOf(p.id).toLower();
    }
    return out;
}

void Staying::add(const Bill &left)
{
    if (!left.posted)
        return;
    const std::optional<SaleModel> read = asRead(left);
    const SaleModel before = read.value_or(SaleModel {});
    const SaleModel &road = left.sent ? *left.sent : *left.posted;
    SentLines held(before, road);
    for (const SaleProductModel &l : road.get_sale_products()) {
        if (!isSet(l.is_deleted) && !held.of(l))
            lines.push_back(l);
    }
    for (const SalePaymentModel &p : paymentsOf(road)) {
        if (!isSet(p.is_deleted) && !uuid::isEmpty(textOf(p.id)) && !paymentOf(before, p))
            payments << textOf(p.id).toLower();
    }
}

bool Staying::leaveOut(SaleModel &bill) const
{
    bool changed = false;
    std::vector<SaleProductModel> stay = lines;
    for (SaleProductModel &l : bill.get_sale_products()) {
        if (isSet(l.is_deleted))
            continue;
        for (SaleProductModel &s : stay) {
            if (s.quantity <= 0)
                continue;
            const bool same
                = (!uuid::isEmpty(textOf(s.id)) && textOf(s.id).compare(textOf(l.id), Qt::CaseInsensitive) == 0)
                || (uuid::isEmpty(textOf(s.id)) && bill_changes::sameOrigin(l, s));
            if (!same)
                continue;
            const double taken = std::min(l.quantity, s.quantity);
            l.quantity -= taken;
            s.quantity -= taken;
            changed = true;
        }
    }
    if (changed)
        std::erase_if(bill.get_sale_products(), [](const SaleProductModel &l) { return l.quantity <= 1e-9; });
    if (bill.sale_payments) {
        const auto before = bill.sale_payments->size();
        std::erase_if(*bill.sale_payments,
            [this](const SalePaymentModel &p) { return payments.contains(textOf(p.id), Qt::CaseInsensitive); });
        changed = changed || bill.sale_payments->size() != before;
    }
    return changed;
}

} // namespace bill_road::detail
