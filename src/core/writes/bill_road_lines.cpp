// What a road of several posts leaves where, line by line and payment by payment. The server keeps every line and
// payment a save body names under that body's bill, and every one a body leaves out where it was: so each line and
// payment stands on the bill of the last write that named it. The writes are the bills as read, then the road's
// posts in their order, then its put-backs; a put-back names the lines of its bill as read and voids those the road
// made on it. A bill put back refused stays as the road's post left it: what another station did since is theirs.

#include "core/writes/bill_road.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace bill_road {

namespace {

constexpr double kNone = 1e-6;

struct Held
{
    QString bill;
    bool voided = false;
    SaleProductModel line;
};

struct Paid
{
    QString bill;
    bool voided = false;
    SalePaymentModel payment;
};

struct Where
{
    std::map<QString, Held> lines; // by line id
    std::map<QString, Paid> payments; // by payment id
    std::map<QString, bool> deleted; // by bill: the bill itself is deleted

    void write(const QString &bill, const SaleModel &copy)
    {
        deleted[bill] = copy.is_deleted == true;
        for (const SaleProductModel &l : copy.get_sale_products()) {
            const QString id = l.id.value_or(QString()).toLower();
            if (!uuid::isEmpty(id))
                lines[id] = { bill, l.is_deleted == true, l };
        }
        for (const SalePaymentModel &p : copy.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
            const QString id = p.id.value_or(QString()).toLower();
            if (!uuid::isEmpty(id))
                payments[id] = { bill, p.is_deleted == true, p };
        }
    }
};

QString kindOf(const SaleProductModel &l)
{
    return QString::number(l.product_id.value_or(0)) + u'/' + QString::number(l.portion_id.value_or(0));
}

QString lineName(const SaleProductModel &l, double quantity)
{
    return App::textTranslate(l.product_name_en, l.product_name_kh) + QStringLiteral(" \u00d7")
        + App::numberFormat(quantity);
}

QString paymentName(const SalePaymentModel &p)
{
    return App::textTranslate(p.payment_type_name_en, p.payment_type_name_kh) + u' '
        + App::currencyFormat(p.currency_id.value_or(0), p.payment_amount.value_or(0.0));
}

} // namespace

void countWhatIsLeft(const Intent &intent, Ended &ended)
{
    Where where;
    QHash<QString, double> before;
    QHash<QString, SaleProductModel> like;
    QSet<QString> paidBefore;
    QSet<QString> known;
    for (const Bill &b : intent.bills) {
        const std::optional<SaleModel> read = asRead(b);
        if (!read) {
            where.deleted[b.name] = true;
            continue;
        }
        where.write(b.name, *read);
        for (const SaleProductModel &l : read->get_sale_products()) {
            known.insert(l.id.value_or(QString()).toLower());
            if (read->is_deleted == true || l.is_deleted == true)
                continue;
            before[kindOf(l)] += l.quantity;
            like.insert(kindOf(l), l);
        }
        if (read->is_deleted != true) {
            for (const SalePaymentModel &p : read->sale_payments.value_or(std::vector<SalePaymentModel> {})) {
                if (p.is_deleted != true)
                    paidBefore.insert(p.id.value_or(QString()).toLower());
            }
        }
    }
    for (const Bill &b : intent.bills) {
        if (b.state != State::Pending && b.posted)
            where.write(b.name, *b.posted);
    }
    for (auto it = intent.bills.rbegin(); it != intent.bills.rend(); ++it) {
        if (it->state != State::Back)
            continue;
        const std::optional<SaleModel> read = asRead(*it);
        if (!read) {
            where.deleted[it->name] = true;
            continue;
        }
        where.write(it->name, *read);
        // The lines the road made on it are voided by its put-back.
        for (auto &[id, held] : where.lines) {
            if (held.bill == it->name && !known.contains(id))
                held.voided = true;
        }
    }

    QHash<QString, double> now;
    for (const auto &[id, held] : where.lines) {
        if (held.voided || where.deleted[held.bill])
            continue;
        now[kindOf(held.line)] += held.line.quantity;
        like.insert(kindOf(held.line), held.line);
    }
    QStringList kinds = before.keys() + now.keys();
    kinds.removeDuplicates();
    kinds.sort();
    for (const QString &kind : kinds) {
        const double gap = before.value(kind) - now.value(kind);
        if (gap > kNone)
            ended.onNoBill << lineName(like.value(kind), gap);
        else if (gap < -kNone)
            ended.onTwoBills << lineName(like.value(kind), -gap);
    }
    for (const auto &[id, paid] : where.payments) {
        if (paidBefore.contains(id) && (paid.voided || where.deleted[paid.bill]))
            ended.onNoBill << paymentName(paid.payment);
    }
}

} // namespace bill_road
