// Fills the receipt lists: closed and deleted sales of the fixture station's cash drawer over several days, and
// paid bills of the open shift with the payments a test names, and its expenses paid in cash.

#include "back_office.h"
#include "fixture_ids.h"
#include "row_fields.h"
#include "sale_summaries.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

namespace {

using Json = nlohmann::ordered_json;

// The fixture's closed bill: every field a bill carries.
Json closedBill()
{
    QFile file(QStringLiteral(":/backoffice/fixtures/open_bills/Sale.json"));
    if (file.open(QIODevice::ReadOnly)) {
        for (const Json &bill : Json::parse(file.readAll().toStdString(), nullptr, false)) {
            if (bill.value("id", std::string()) == backoffice::kClosedBillId)
                return bill;
        }
    }
    // An unopened file or a missing bill gives an empty object rather than an error.
    return Json::object();
}

// Compares the ids as JSON values, so the number 1 does not match the text "1". No match gives an
// empty object, which lets callers read its fields with defaults.
Json rowWithId(const Json &rows, const Json &id)
{
    for (const Json &row : rows.is_array() ? rows : Json::array()) {
        if (row.value("id", Json(nullptr)) == id)
            return row;
    }
    return Json::object();
}

} // namespace

// Adds perDay sales for each of the days ending at lastWorkingDate, oldest day first, and returns
// how many it made. The properties of a sale follow from its number n through remainders, so a
// store with the same count of sales gets the same mix again.
int BackOffice::generateReceipts(int days, int perDay, const QString &lastWorkingDate)
{
    const QDate last = QDate::fromString(lastWorkingDate, Qt::ISODate);
    // Each entry holds the table group, the table name and the table id as text.
    static const char *const kGroups[][3] = { { "Main Hall", "T1", "1" }, { "Terrace", "P2", "2" } };
    static const char *const kSaleTypes[] = { "Dine in", "Takeaway", "Delivery" };
    static const char *const kShifts[] = { "Morning", "Afternoon" };
    static const char *const kCustomers[]
        = { "c0000001-0000-4000-8000-000000000001", "c0000002-0000-4000-8000-000000000002" };

    // Every field a bill carries, from the fixture's closed bill; the lists of lines and payments emptied.
    const Json base = closedBill();
    Json &sales = m_store.rows(QStringLiteral("Sale"));
    // Numbers go on from the sales held, so a second call adds other sales.
    const int held = int(sales.size());
    int made = 0;
    // With days = 3, d runs 2, 1, 0, so the last pass falls on lastWorkingDate itself.
    for (int d = days - 1; d >= 0; --d) {
        const QString date = last.addDays(-d).toString(Qt::ISODate);
        for (int i = 0; i < perDay; ++i) {
            // With 7 sales held, the first new one is number 8.
            const int n = held + ++made;
            const QString digits = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            // Every fifth sale was deleted before it was paid; the others are closed.
            const bool deleted = n % 5 == 0;
            const auto &group = kGroups[n % 2];
            // Fields not set below keep the fixture bill's values, including amounts such as the
            // coupon.
            Json s = base;
            // These ids begin with 5c and those of addPaidBill with 5d, so the two kinds cannot
            // collide even when their numbers match.
            s["id"] = QStringLiteral("5c%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0')).toStdString();
            // A deleted sale was never closed, so it has no document number, closing drawer,
            // closer or closing date; the same flag drives all of these to keep the row
            // consistent.
            s["document_number"] = deleted ? Json() : Json(QString(QStringLiteral("INV-R") + digits).toStdString());
            s["sale_number"] = QString(QStringLiteral("S-R") + digits).toStdString();
            s["business_branch_id"] = backoffice::kBusinessBranchId;
            s["outlet_id"] = backoffice::kOutletId;
            s["station_id"] = backoffice::kStationId;
            s["station_name_en"] = "Cashier 1";
            // The shift changes every two sales while the table group changes with each one, so
            // any four sales in a row cover all four pairs of group and shift.
            s["shift_name"] = kShifts[(n / 2) % 2];
            s["working_date"] = QString(date + QStringLiteral("T08:00:00.000")).toStdString();
            s["working_day_number"] = QString(QStringLiteral("WD-") + date).toStdString();
            s["cash_drawer_id"] = backoffice::kCashDrawerId;
            s["closed_cash_drawer_id"] = deleted ? Json() : Json(backoffice::kCashDrawerId);
            s["table_group_name"] = group[0];
            s["table_id"] = QString::fromLatin1(group[2]).toInt();
            s["table_name"] = group[1];
            s["sale_type"] = kSaleTypes[n % 3];
            // One sale in four has a customer, and the two take turns: n = 1 gets the first, n = 5
            // the second, n = 9 the first again.
            s["customer_id"] = n % 4 == 1 ? Json(kCustomers[(n / 4) % 2]) : Json();
            s["guest_cover"] = 1 + n % 4;
            // The note carries an apostrophe and an ampersand, which SQL text and markup have to
            // escape.
            s["sale_note"] = n % 7 == 3 ? Json("for O'Neil & Co") : Json();
            s["created_by"] = "sokha";
            // The minute wraps after 60 sales, so on a busier day several share a creation time.
            s["created_date"]
                = QString(date + QStringLiteral("T09:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0'))).toStdString();
            s["is_deleted"] = deleted;
            s["deleted_by"] = deleted ? Json("manager") : Json();
            s["deleted_date"] = deleted ? Json(QString(date + QStringLiteral("T10:00:00.000")).toStdString()) : Json();
            s["status"] = true;
            s["is_closed"] = !deleted;
            s["closed_by"] = deleted ? Json() : Json("sokha");
            s["closed_date"] = deleted ? Json() : Json(QString(date + QStringLiteral("T11:00:00.000")).toStdString());
            s["status_id"] = deleted ? 5 : 4;
            // This does not look at the deleted flag: n = 40 is both deleted and free of charge,
            // and closeReceiptSummary counts it as deleted because it tests that first.
            s["is_foc"] = n % 9 == 4;
            s["is_synced"] = n % 3 != 0;
            s["is_paid"] = !deleted;
            s["total_quantity"] = 1 + n % 3;
            // Amounts grow with the quantity: n = 1 gives 2 items, a sub-total of 5.0 and a total
            // of 5.75.
            s["sub_total"] = 2.5 * (1 + n % 3);
            s["total_amount"] = 2.875 * (1 + n % 3);
            s["sale_products"] = Json::array();
            s["sale_payments"] = Json::array();
            s["histories"] = Json::array();
            sales.push_back(std::move(s));
        }
    }
    return made;
}

// Builds a payment in layers, each overwriting the one before: the fixture bill's first payment,
// then the fields of the configured type and currency, then whatever the test gave. k is the
// payment's place on the bill, counted from 1.
BackOffice::Json BackOffice::paymentOf(const Json &given, const std::string &saleId, int k) const
{
    const Json closed = closedBill();
    Json p = closed["sale_payments"].empty() ? Json::object() : closed["sale_payments"][0];
    const Json type
        = rowWithId(configData(QStringLiteral("payment_type")), given.value("payment_type_id", Json(nullptr)));
    // A payment that names no currency takes the one of its payment type.
    const Json currency = rowWithId(
        configData(QStringLiteral("currency")), given.value("currency_id", type.value("currency_id", Json(nullptr))));
    // The first 24 characters are the sale id up to and including its last hyphen; k fills the
    // final block of twelve digits.
    p["id"] = saleId.substr(0, 24) + QStringLiteral("%1").arg(k, 12, 10, QLatin1Char('0')).toStdString();
    p["sale_id"] = saleId;
    p["currency_id"] = currency.value("id", Json(nullptr));
    p["currency_name_en"] = currency.value("currency_name_en", Json(nullptr));
    p["currency_name_kh"] = currency.value("currency_name_kh", Json(nullptr));
    p["currency_format"] = currency.value("currency_format", Json(nullptr));
    p["exchange_rate"] = currency.value("exchange_rate", Json(1.0));
    p["change_exchange_rate"] = currency.value("change_exchange_rate", Json(1.0));
    p["change_amount"] = 0.0;
    for (const char *key : { "payment_type_name_en", "payment_type_name_kh", "payment_type_group", "is_credit" })
        p[key] = type.value(key, Json(nullptr));
    p["is_deleted"] = false;
    p["is_payment_from_pos"] = true;
    // This runs last so that a test can override any field, such as change_amount or is_deleted.
    for (const auto &[key, value] : given.items())
        p[key] = value;
    return p;
}

// Stores a closed bill whose totals are worked out from its payments, so the two always agree, and
// returns the new bill's id.
QString BackOffice::addPaidBill(const Json &payments)
{
    Json bill = closedBill();
    Json &sales = m_store.rows(QStringLiteral("Sale"));
    const int n = int(sales.size()) + 1;
    const std::string id
        = QStringLiteral("5d%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    bill["id"] = id;
    bill["document_number"] = QStringLiteral("INV-P%1").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    bill["sale_number"] = QStringLiteral("S-P%1").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    bill["sale_products"] = Json::array();
    bill["sale_payments"] = Json::array();
    double paid = 0;
    int k = 0;
    for (const Json &given : payments) {
        Json p = paymentOf(given, id, ++k);
        // A rate that is missing, not a number, zero or negative counts as 1, which keeps the
        // division below valid.
        const double rate = p["exchange_rate"].is_number() && p["exchange_rate"].get<double>() > 0
            ? p["exchange_rate"].get<double>()
            : 1.0;
        // Sums in the base currency, less the change: 41000 paid with 1000 back at a rate of 4000
        // adds 10. A deleted payment stays on the bill but adds nothing.
        if (!row_fields::isTrue(p, "is_deleted"))
            paid += (p.value("payment_amount", 0.0) - p.value("change_amount", 0.0)) / rate;
        bill["sale_payments"].push_back(std::move(p));
    }
    // The lines are empty, so the totals all take the paid sum, with no tax and nothing left to
    // pay.
    bill["total_amount"] = paid;
    bill["sub_total"] = paid;
    bill["total_net_sale"] = paid;
    bill["paid_amount"] = paid;
    bill["balance"] = 0.0;
    bill["tax_1_amount"] = 0.0;
    bill["tax_2_amount"] = 0.0;
    bill["total_tax_amount"] = 0.0;
    // Has to come after the payments are on the bill, since the answer is read from their types.
    bill["is_foc"] = sale_summaries::paidFreeOfCharge(bill, summaryConfig());
    sales.push_back(std::move(bill));
    return QString::fromStdString(id);
}

// Books the expense on the fixture's working day, shift and drawer, and returns its id, which is
// numbered from the count of expenses held.
QString BackOffice::addCashExpense(double amount)
{
    Json &expenses = m_store.rows(QStringLiteral("Expense"));
    const std::string id = QStringLiteral("e0%1-0000-4000-8000-000000000000")
                               .arg(int(expenses.size()) + 1, 6, 10, QLatin1Char('0'))
                               .toStdString();
    Json e = Json::object();
    e["id"] = id;
    e["working_day_id"] = backoffice::kWorkingDayId;
    e["cashier_shift_id"] = backoffice::kCashierShiftId;
    e["cash_drawer_id"] = backoffice::kCashDrawerId;
    e["paymen_type_id"] = 1;
    e["currency_id"] = 1;
    e["currency_format"] = "#,##0.00";
    e["amount"] = amount;
    e["exchange_rate"] = 1.0;
    // The rate is 1.0, so the base amount equals the amount; a different rate would need this
    // converted.
    e["base_currency_amount"] = amount;
    e["note"] = "ice";
    e["created_by"] = "sokha";
    // Uses the local clock, so this field differs from run to run, unlike the fixed times of the
    // generated receipts.
    e["created_date"] = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    e["is_deleted"] = false;
    expenses.push_back(std::move(e));
    return QString::fromStdString(id);
}
