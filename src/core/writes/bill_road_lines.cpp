// What a road of several posts leaves where, line by line and payment by payment, and how the cashier is told. A save
// replaces the bill whole, so each bill of the road holds what its last write held: as read when the road never changed
// it, as its put-back left it, as the road posted it when its put-back was refused (what another station did since is
// theirs), nothing when it is deleted. What the bills held as read and no longer hold is on no bill, but for what
// another station voided or deleted on purpose after the road's post (its save, not the road's loss); what they hold
// more is on two. A put-back that gave a coupon back less than it held (the voucher was spent elsewhere meanwhile)
// names what the bill now owes; a redeem it left out (redeemed on another bill meanwhile) is named as such.

#include "core/writes/bill_road.h"
#include "core/writes/bill_road_detail.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/services/sale_service/sale_coupon.h"

#include <QHash>
#include <QSet>

namespace bill_road {

namespace {

constexpr double kNone = 1e-6;

// The bill as it stands now, as far as this road knows it; none when it holds nothing (deleted, or never made).
std::optional<SaleModel> standing(const Bill &b)
{
    std::optional<SaleModel> now;
    if (b.state == State::Done || b.state == State::Lost || b.state == State::Refused)
        now = b.posted.sale();
    else if (b.state == State::Back && b.back)
        now = b.back.sale();
    else
        now = asRead(b);
    if (now && now->is_deleted == true)
        return std::nullopt;
    return now;
}

// In the station's language, else in the other one: a name is never left out.
QString nameIn(const std::optional<QString> &en, const std::optional<QString> &kh)
{
    const QString name = App::textTranslate(en, kh);
    if (!name.isEmpty())
        return name;
    return en.value_or(QString()).isEmpty() ? kh.value_or(QString()) : *en;
}

QString kindOf(const SaleProductModel &l)
{
    return QString::number(l.product_id.value_or(0)) + u'/' + QString::number(l.portion_id.value_or(0));
}

QString lineName(const SaleProductModel &l, double quantity)
{
    return nameIn(l.product_name_en, l.product_name_kh) + QStringLiteral(" \u00d7") + App::numberFormat(quantity);
}

QString paymentName(const SalePaymentModel &p)
{
    return nameIn(p.payment_type_name_en, p.payment_type_name_kh) + u' '
        + App::currencyFormat(p.currency_id.value_or(0), p.payment_amount.value_or(0.0));
}

struct Held
{
    QHash<QString, double> units; // by kind of line
    QHash<QString, SaleProductModel> lines; // a line of each kind, to name it
    std::map<QString, SalePaymentModel> payments; // by id
    QHash<QString, int> times; // how many bills hold each payment

    // What another station voided or deleted on purpose: its save, not the road's loss.
    void add(const detail::Voided &theirs)
    {
        for (const SaleProductModel &l : theirs.lines)
            units[kindOf(l)] += l.quantity;
        for (const QString &id : theirs.payments)
            voidedElsewhere.insert(id);
    }
    QSet<QString> voidedElsewhere; // payments, by id

    // What `bill` holds, but the lines named in `leftOut`.
    void add(const std::optional<SaleModel> &bill, const QStringList &leftOut = {})
    {
        if (!bill)
            return;
        for (const SaleProductModel &l : bill->get_sale_products()) {
            if (l.is_deleted == true || leftOut.contains(l.id.value_or(QString()), Qt::CaseInsensitive))
                continue;
            units[kindOf(l)] += l.quantity;
            lines.insert(kindOf(l), l);
        }
        for (const SalePaymentModel &p : bill->sale_payments.value_or(std::vector<SalePaymentModel> {})) {
            if (p.is_deleted == true)
                continue;
            payments[p.id.value_or(QString()).toLower()] = p;
            ++times[p.id.value_or(QString()).toLower()];
        }
    }
};

} // namespace

void countWhatIsLeft(const Intent &intent, Ended &ended)
{
    Held before;
    Held now;
    for (const Bill &b : intent.bills) {
        std::optional<SaleModel> read = asRead(b);
        if (read && read->is_deleted == true)
            read.reset();
        // A redeem left out of its put-back is on another bill: named as such, not as on no bill.
        before.add(read, b.redeemedElsewhere);
        now.add(standing(b));
        // The copy the road found held another station's later save: what that save voided stays voided.
        if (b.elsewhere && b.sent && b.posted)
            now.add(detail::voidedSince(*b.posted, *b.sent));
        if (!read)
            continue;
        for (const SaleProductModel &l : read->get_sale_products()) {
            if (b.redeemedElsewhere.contains(l.id.value_or(QString()), Qt::CaseInsensitive))
                ended.redeemedElsewhere << lineName(l, l.quantity);
        }
        // What the voucher could not cover again: the bill owes it.
        if (b.state == State::Back && b.back && sale_coupon::holdsCoupon(*read)) {
            const double owed = read->couponAmount()
                - (sale_coupon::holdsCoupon(*b.back) ? b.back->coupon_voucher_amount.value_or(0.0) : 0.0);
            if (owed > 0 && !money_precision::isNothingInMain(owed))
                ended.couponsShort << nameOf(b) + u' ' + read->coupon_number.value_or(QString()) + u' '
                        + App::mainCurrencyFormat(owed);
        }
    }
    QStringList kinds = before.units.keys() + now.units.keys();
    kinds.removeDuplicates();
    kinds.sort();
    for (const QString &kind : kinds) {
        const double gap = before.units.value(kind) - now.units.value(kind);
        const SaleProductModel like = before.lines.value(kind, now.lines.value(kind));
        if (gap > kNone)
            ended.onNoBill << lineName(like, gap);
        else if (gap < -kNone)
            ended.onTwoBills << lineName(like, -gap);
    }
    for (const auto &[id, paid] : before.payments) {
        if (now.payments.find(id) == now.payments.end() && !now.voidedElsewhere.contains(id))
            ended.onNoBill << paymentName(paid);
    }
    for (const auto &[id, paid] : now.payments) {
        if (now.times.value(id) > 1)
            ended.onTwoBills << paymentName(paid);
    }
}

bool Ended::isQuiet() const
{
    return !finished && !kept && putBack.isEmpty() && keptTheirs.isEmpty() && gaveAway.isEmpty() && notPutBack.isEmpty()
        && refused.isEmpty() && later.isEmpty() && onNoBill.isEmpty() && onTwoBills.isEmpty() && couponsShort.isEmpty()
        && redeemedElsewhere.isEmpty();
}

QString Ended::text() const
{
    const QString title = translate(titleKey(road));
    const QString sep = QStringLiteral(", ");
    QStringList lines;
    if (finished) {
        lines << translate(QStringLiteral("road_finished"))
                     .replace(QStringLiteral("@road"), title)
                     .replace(QStringLiteral("@bills"), saved.join(sep));
        return lines.join(u'\n');
    }
    lines << translate(QStringLiteral("road_not_finished")).replace(QStringLiteral("@road"), title);
    // One line for each list that holds something: its text, the list in its place.
    const auto say = [&lines, &sep](const char *key, const char *place, const QStringList &items) {
        if (!items.isEmpty())
            lines << translate(QString::fromLatin1(key)).replace(QString::fromLatin1(place), items.join(sep));
    };
    say("road_put_back", "@bills", putBack);
    say("road_put_back_with_theirs", "@bills", keptTheirs);
    say("road_gave_to_bill_left", "@bills", gaveAway);
    say("road_not_put_back", "@bills", notPutBack);
    say("road_put_back_refused", "@bills", refused);
    say("road_coupons_short", "@coupons", couponsShort);
    say("road_redeemed_elsewhere", "@lines", redeemedElsewhere);
    say("road_on_no_bill", "@lines", onNoBill);
    say("road_on_two_bills", "@lines", onTwoBills);
    if (!later.isEmpty())
        lines << translate(QStringLiteral("road_put_back_later")).replace(QStringLiteral("@bills"), later.join(sep));
    else if (kept)
        lines << translate(QStringLiteral("road_still_unknown"));
    return lines.join(u'\n');
}

} // namespace bill_road
