/*
 * Fills the App globals with fixed data, builds a sample bill and offers helpers to read and
 * compare what a fake back office received at "History/Save". A test calls setUpApp() with the
 * back office's base URL, triggers an action, waits with waitForHistories() and checks a body with
 * CHECK_SUBSET against fields written through subset(). Since App is global, setUpApp() has to run
 * again before each test that relies on these values.
 */
#pragma once

// The station, users, currencies and bill shared by the history and print tests.

#include "back_office.h"
#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/services/api_service/api.h"
#include "wait_until.h"

#include <QString>
#include <QTest>

namespace fixture {

inline const QString kBillId = QStringLiteral("0b6d3c1e-4f2a-4c55-9a1e-7d2f3b4c5d6e");

// Main currency "#,##0.00" with "$" behind; a second currency shown on bills at 4000 per dollar.
inline void setUpApp(const QString &baseUrl)
{
    // The reset comes first, so a test makes its own changes to App after calling setUpApp(), not
    // before.
    App::resetForTests();
    App::localApi = baseUrl;
    App::currentOutlet.id = QStringLiteral("outlet-1");
    App::currentOutlet.outlet_name_en = QStringLiteral("Main Outlet");
    App::currentOutlet.outlet_name_kh = QStringLiteral("Khmer Outlet");
    App::currentStation.station_name_en = QStringLiteral("Counter 1");
    App::currentStation.station_name_kh = QStringLiteral("Khmer Station");
    App::businessBranch.business_branch_name_en = QStringLiteral("Riverside");
    App::businessBranch.business_branch_name_kh = QStringLiteral("Khmer Branch");

    CurrencyModel usd;
    usd.id = 1;
    usd.currency_name_en = QStringLiteral("USD");
    usd.currency_format = QStringLiteral("#,##0.00");
    usd.symbol = QStringLiteral("$");
    usd.is_prefix_symbol = false;
    usd.is_main = true;
    usd.is_show_in_bill = true;
    // The sort order is the reverse of the list order: the second currency has sort 1, so code
    // that ignores the field gives a different order.
    usd.sort = 2;
    CurrencyModel khr;
    khr.id = 2;
    khr.currency_name_en = QStringLiteral("KHR");
    khr.currency_format = QStringLiteral("#,##0");
    khr.symbol = QStringLiteral("R");
    khr.is_prefix_symbol = false;
    khr.is_main = false;
    // At this rate the bill's total of 10.50 comes to 42,000, shown without decimals.
    khr.change_exchange_rate = 4000;
    khr.is_show_in_bill = true;
    khr.sort = 1;
    App::currencyList = { usd, khr };

    // Every role has a different name, so the name in an entry tells which of them it was taken
    // from.
    App::currentUser.username = QStringLiteral("alice");
    App::authUserName = QStringLiteral("manager");
    App::makeOrderUserName = QStringLiteral("waiter");
    App::cashDrawerUserName = QStringLiteral("cashier");
    App::reportUserName = QStringLiteral("auditor");

    App::currentWorkingDay.id = QStringLiteral("day-1");
    App::currentCashierShift.id = QStringLiteral("shift-1");
    App::currentCashierShift.working_day_id = QStringLiteral("day-1");
    App::currentCashierShift.shift_name = QStringLiteral("Morning");
}

// Two active lines and a deleted one: sub-total 12.50, discounts 1.00 on the rice and 1.00 on the
// bill, total 10.50, quantity 3.
inline SaleModel bill(bool withTable = true)
{
    SaleModel b;
    b.id = kBillId;
    b.document_number = QStringLiteral("New");
    b.sale_number = QStringLiteral("S-0042");
    if (withTable)
        b.table_name = QStringLiteral("T5");
    b.sale_type = QStringLiteral("Dine In");
    b.customer_id = QStringLiteral("cust-7");
    b.working_date = DateTime::local(2026, 1, 14);
    // Day, shift and shift name differ from the station's "day-1", "shift-1" and "Morning", so an
    // entry shows whether it was filed under the bill's period or the station's.
    b.working_day_id = QStringLiteral("bill-day");
    b.cashier_shift_id = QStringLiteral("bill-shift");
    b.shift_name = QStringLiteral("Evening");
    b.guest_cover = 3;
    b.sale_discount_type = QStringLiteral("Amount");
    b.sale_discount_value = 1.0;
    b.check_out_by = QStringLiteral("bob");
    b.deleted_by = QStringLiteral("carol");

    SaleProductModel rice;
    rice.id = QStringLiteral("line-1");
    rice.product_id = 11;
    rice.product_name_en = QStringLiteral("Fried Rice");
    rice.product_name_kh = QStringLiteral("Bay Cha");
    rice.portion_name = QStringLiteral("Large");
    rice.sale_product_modifier_name = QStringLiteral("Egg");
    // The modifier counts per unit: 2 x (5.00 + 0.50) = 11.00, and with 1.50 for the tea that
    // makes the sub-total of 12.50. The old price takes no part in it.
    rice.total_modifier_amount = 0.5;
    rice.quantity = 2;
    rice.price = 5.0;
    rice.old_price = 4.0;
    rice.sale_product_discount_type = QStringLiteral("Amount");
    rice.sale_product_discount_value = 1.0;

    SaleProductModel tea;
    tea.id = QStringLiteral("line-2");
    tea.product_id = 12;
    tea.product_name_en = QStringLiteral("Iced Tea");
    tea.portion_name = QStringLiteral("Normal");
    tea.quantity = 1;
    tea.price = 1.5;

    SaleProductModel soup;
    soup.id = QStringLiteral("line-3");
    soup.product_name_en = QStringLiteral("Soup");
    soup.portion_name = QStringLiteral("Normal");
    soup.quantity = 4;
    soup.price = 3;
    // If this line were counted, its 4 x 3.00 would raise the sub-total to 24.50 and the quantity
    // to 7.
    soup.is_deleted = true;

    b.sale_products = std::vector<SaleProductModel> { rice, tea, soup };
    return b;
}

// Anything but a string gives an empty QString instead of an exception. Null and empty text
// therefore look alike here; CHECK_SUBSET tells them apart.
inline QString str(const BackOffice::Json &v)
{
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

// The bodies "History/Save" received, in order.
inline QList<BackOffice::Json> historyBodies(const BackOffice &bo)
{
    QList<BackOffice::Json> out;
    for (const auto &r : bo.requestsTo(QStringLiteral("History/Save")))
        out.append(r.json());
    return out;
}

// Returns as soon as at least this many posts have arrived, so a test that wants an exact number
// must check it afterwards. Gives up with false after ten seconds.
inline bool waitForHistories(const BackOffice &bo, int count)
{
    return waitUntil([&] { return bo.requestsTo(QStringLiteral("History/Save")).size() >= count; }, 10000);
}

// Expected fields written with ' for " so that the tables stay readable.
inline BackOffice::Json subset(const QString &singleQuoted)
{
    // Every single quote is replaced, so an expected text cannot contain an apostrophe.
    QString text = singleQuoted;
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    return BackOffice::Json::parse(text.toStdString());
}

// Every key of the expected subset must hold the same JSON value in the entry.
inline QString mismatch(const BackOffice::Json &entry, const BackOffice::Json &expected)
{
    // Works one way only: keys of the entry that are not expected go unnoticed. Returns the first
    // difference as text, or an empty string when all match.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // A key that holds null counts as present, so an expected null still requires the entry to
        // carry the key.
        if (!entry.contains(it.key()))
            return QStringLiteral("missing key %1").arg(QString::fromStdString(it.key()));
        const BackOffice::Json &actual = entry[it.key()];
        // Numbers are compared by value, so 77 matches 77.0. Otherwise the type must agree too:
        // null does not match "".
        const bool same = (actual.is_number() && it.value().is_number())
            ? actual.get<double>() == it.value().get<double>()
            : actual == it.value();
        if (!same)
            return QStringLiteral("%1: got %2, expected %3")
                .arg(QString::fromStdString(it.key()), QString::fromStdString(actual.dump()),
                    QString::fromStdString(it.value().dump()));
    }
    return QString();
}

} // namespace fixture

// A macro because QVERIFY2 returns from the function it stands in, which has to be the test
// itself; in a helper function the test would carry on after a failure. The do-while makes it a
// single statement.
#define CHECK_SUBSET(entry, expected)                                                                                  \
    do {                                                                                                               \
        const QString why = fixture::mismatch((entry), (expected));                                                    \
        QVERIFY2(why.isEmpty(), qPrintable(why));                                                                      \
    } while (false)
