// Membership cards and coupon vouchers for the sale's discount, card and coupon tests.

#include "back_office.h"

#include <QFile>

namespace {

// Reads a fixture that the tests cannot do without: qFatal ends the program on failure, so a
// returned value is always a list.
BackOffice::Json readRows(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("back office: cannot read fixture %s", qPrintable(path));
    // With exceptions turned off, broken JSON comes back as a discarded value, which the list test
    // below catches.
    BackOffice::Json rows = BackOffice::Json::parse(f.readAll().toStdString(), nullptr, false);
    if (!rows.is_array())
        qFatal("back office: fixture %s must hold a list", qPrintable(path));
    return rows;
}

} // namespace

// Appends to the rows already held, so calling it twice adds the fixture rows twice.
void BackOffice::loadCardsAndVouchers(int pagingCards)
{
    for (const char *entity : { "CustomerCard", "CouponVoucher" }) {
        Json &target = m_store.rows(QLatin1String(entity));
        for (Json &row :
            readRows(QStringLiteral(":/backoffice/fixtures/sale_cards/%1.json").arg(QLatin1String(entity))))
            target.push_back(std::move(row));
    }
    Json &cards = m_store.rows(QStringLiteral("CustomerCard"));
    // Adds numbered cards for one customer, enough to fill several pages: i = 1 gives code PG001
    // and an id starting cc200001. Zero adds none.
    for (int i = 1; i <= pagingCards; ++i) {
        Json c = Json::object();
        c["id"] = QStringLiteral("cc2%1-0000-4000-8000-000000000000").arg(i, 5, 10, QLatin1Char('0')).toStdString();
        c["created_by"] = "admin";
        c["created_date"] = "2024-01-10T10:05:00.000";
        c["is_deleted"] = false;
        c["status"] = true;
        c["customer_id"] = "c0000001-0000-4000-8000-000000000001";
        c["card_name"] = "Paging Card";
        c["card_code"] = QStringLiteral("PG%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        c["discount_type"] = "Percent";
        c["discount_value"] = 1.0;
        c["expiry_date"] = "2030-12-31T23:59:59.000";
        cards.push_back(std::move(c));
    }
}
