// What the back office counts from the bills it holds, over real HTTP on 127.0.0.1: the cash-drawer statement's
// "Cash Collected" rows (cash taken less the change given, by currency, of the shift's paid bills), the cash
// expenses paid out of the drawer and the "Pending Order" row; the paid and FOC marks a bill gets when it
// is saved; and a coupon voucher counted as what paid part of a bill in the day's and shift's summaries and the
// receipt list's.

#include "fixture_ids.h"
#include "http_client.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>

using namespace http_client;

namespace {

const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);
// The fixture's movements of the open day and shift: starting $100 and 200,000 riel, cash in $20 and 41,000 riel,
// cash out $5, a deposit of 20,500 riel.
constexpr double kMovedBalance = 100.0 + 200000.0 / 4100.0 + 20.0 + 10.0 - 5.0 - 5.0;
constexpr std::size_t kMovements = 6;
// The receipt list's summary over every bill of the fixture's dates.
const QString kEveryReceipt = QStringLiteral("N'','2024-01-01','2099-12-31','',N'',N'',N'','','','json'");

// Payments written "type:amount", "-change" after the amount when change was given, "!" at the end when the
// payment was deleted, separated by commas: "1:20-2.5,2:41000!".
Json paymentsOf(const QString &text)
{
    Json out = Json::array();
    for (QString item : text.split(u',', Qt::SkipEmptyParts)) {
        Json p = Json::object();
        if (item.endsWith(u'!')) {
            p["is_deleted"] = true;
            item.chop(1);
        }
        p["payment_type_id"] = item.section(u':', 0, 0).toInt();
        const QString amounts = item.section(u':', 1);
        p["payment_amount"] = amounts.section(u'-', 0, 0).toDouble();
        if (amounts.contains(u'-'))
            p["change_amount"] = amounts.section(u'-', 1).toDouble();
        out.push_back(std::move(p));
    }
    return out;
}

double num(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The number a formatted summary value shows ("$1,204.04" is 1204.04).
double shown(const Json &value)
{
    QString digits;
    for (const QChar ch : QString::fromStdString(value.is_string() ? value.get<std::string>() : std::string())) {
        if (ch.isDigit() || ch == u'.' || ch == u'-')
            digits += ch;
    }
    return digits.toDouble();
}

// A summary's rows by "group/title", as numbers.
std::map<QString, double> figures(const Json &rows)
{
    std::map<QString, double> out;
    for (const Json &row : rows.is_array() ? rows : Json::array())
        out[QString::fromStdString(row.value("group", std::string()) + "/" + row.value("title", std::string()))]
            = shown(row["value"]);
    return out;
}

} // namespace

class TstBackOfficeStatement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        bo = std::make_unique<BackOffice>();
        QVERIFY(bo->listen() != 0);
        nam = std::make_unique<QNetworkAccessManager>();
    }
    void cleanup()
    {
        nam.reset();
        bo.reset();
    }

    void theStatementCountsThePaidBills_data()
    {
        QTest::addColumn<QString>("payments"); // the payments of one bill added (see payments()); "" adds none
        QTest::addColumn<QString>("how"); // "paid", "deleted", "open", "other shift", "other day"
        QTest::addColumn<QString>("collected"); // currency id:amount collected in that currency, ...
        QTest::addColumn<double>("base"); // the collected total in dollars
        QTest::addColumn<int>("pending");

        QTest::newRow("no bill") << ""
                                 << "paid"
                                 << "" << 0.0 << 0;
        QTest::newRow("cash with change") << "1:20-2.5"
                                          << "paid"
                                          << "1:17.5" << 17.5 << 0;
        QTest::newRow("a second currency") << "2:41000"
                                           << "paid"
                                           << "2:41000" << 10.0 << 0;
        QTest::newRow("two currencies, change in riel") << "1:10,2:20500-4100"
                                                        << "paid"
                                                        << "1:10,2:16400" << 14.0 << 0;
        QTest::newRow("card and free of charge are no cash") << "3:30,5:12"
                                                             << "paid"
                                                             << "" << 0.0 << 0;
        QTest::newRow("a deleted payment") << "1:9!,1:5"
                                           << "paid"
                                           << "1:5" << 5.0 << 0;
        QTest::newRow("a deleted bill") << "1:20"
                                        << "deleted"
                                        << "" << 0.0 << 0;
        QTest::newRow("an open bill") << "1:20"
                                      << "open"
                                      << "" << 0.0 << 1;
        QTest::newRow("a bill of another shift") << "1:20"
                                                 << "other shift"
                                                 << "" << 0.0 << 0;
        QTest::newRow("a bill of another day") << "1:20"
                                               << "other day"
                                               << "" << 0.0 << 0;
    }
    void theStatementCountsThePaidBills()
    {
        QFETCH(QString, payments);
        QFETCH(QString, how);
        QFETCH(QString, collected);
        QFETCH(double, base);
        QFETCH(int, pending);
        if (!payments.isEmpty()) {
            const QString id = bo->addPaidBill(paymentsOf(payments));
            for (Json &bill : bo->collection(QStringLiteral("Sale"))) {
                if (bill.value("id", std::string()) != id.toStdString())
                    continue;
                if (how == u"deleted")
                    bill["is_deleted"] = true;
                if (how == u"open")
                    bill["is_closed"] = false;
                if (how == u"other shift")
                    bill["cashier_shift_id"] = "c5000009-0000-4000-8000-000000000009";
                if (how == u"other day")
                    bill["working_day_id"] = "da000009-0000-4000-8000-000000000009";
            }
        }

        const Json rows = statement(kDay, kShift);
        QVERIFY(rows.is_array() && rows.size() >= kMovements + 1);
        for (std::size_t i = 0; i < kMovements; ++i)
            QVERIFY(rows[i]["transaction_type"] != Json("Cash Collected"));
        Json seen = Json::object();
        double balance = 0;
        for (const Json &row : rows) {
            balance += num(row, "base_currency_amount") * num(row, "multiplier_value");
            if (row["transaction_type"] != Json("Cash Collected"))
                continue;
            // As the terminal reads a row: counted into the balance, in its currency, not for editing.
            JCOMPARE(row["title"], Json("Cash Collected"));
            JCOMPARE(row["multiplier_value"], Json(1));
            JCOMPARE(row["allow_edit"], Json(false));
            const bool dollar = row["currency_id"] == Json(1);
            JCOMPARE(row["currency_symbol"], Json(dollar ? "$" : "៛"));
            JCOMPARE(row["currency_name"], Json(dollar ? "US Dollar" : "Riel"));
            JCOMPARE(row["format"], Json(dollar ? "#,##0.00" : "#,##0"));
            JCOMPARE(row["exchange_rate"], Json(dollar ? 1.0 : 4100.0));
            QVERIFY(row.size() == rows.back().size()); // every key of a statement row
            seen[row["currency_id"].dump()] = row["amount"];
        }
        Json expected = Json::object();
        for (const QString &item : collected.split(u',', Qt::SkipEmptyParts))
            expected[item.section(u':', 0, 0).toStdString()] = item.section(u':', 1).toDouble();
        JCOMPARE(seen, expected);
        QVERIFY2(std::abs(balance - (kMovedBalance + base)) < 1e-9, qPrintable(QString::number(balance)));
        JCOMPARE(rows.back()["title"], Json("Pending Order"));
        QCOMPARE(num(rows.back(), "amount"), double(pending));
    }

    // A bill saved closed is marked paid, and FOC when a payment type that pays free of charge paid it, whatever
    // the station sent (it sends neither as the server keeps them); the bill list the report and the receipt
    // detail read carries the marks.
    void aBillSavedPaidIsMarkedPaidAndFoc_data()
    {
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("state"); // "closed", "open", "deleted"
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("foc");
        QTest::newRow("free of charge") << "5:0"
                                        << "closed" << false << true << true;
        QTest::newRow("cash") << "1:5"
                              << "closed" << false << true << false;
        QTest::newRow("the free payment deleted") << "5:0!,1:5"
                                                  << "closed" << false << true << false;
        QTest::newRow("cash, sent as FOC") << "1:5"
                                           << "closed" << true << true << false;
        QTest::newRow("no payment") << ""
                                    << "closed" << false << true << false;
        QTest::newRow("open, sent as paid") << ""
                                            << "open" << true << false << false;
        QTest::newRow("deleted") << "1:5"
                                 << "deleted" << false << false << false;
    }
    void aBillSavedPaidIsMarkedPaidAndFoc()
    {
        QFETCH(QString, payments);
        QFETCH(QString, state);
        QFETCH(bool, sent);
        QFETCH(bool, paid);
        QFETCH(bool, foc);
        Json bill = Json::object();
        bill["id"] = "00000000-0000-0000-0000-000000000000";
        bill["working_day_id"] = kDay.toStdString();
        bill["cashier_shift_id"] = kShift.toStdString();
        bill["is_closed"] = state != u"open";
        bill["is_deleted"] = state == u"deleted";
        bill["is_foc"] = sent;
        bill["is_paid"] = sent;
        bill["sale_payments"] = paymentsOf(payments);
        const Http saved = send(*nam, bo->baseUrl() + QStringLiteral("Sale/Save"), "POST", bill.dump().c_str());
        QCOMPARE(saved.status, 200);
        JCOMPARE(saved.json()["is_foc"], Json(foc));
        JCOMPARE(saved.json()["is_paid"], Json(paid));
        const Http read = send(*nam,
            bo->baseUrl() + QStringLiteral("sale?$filter=working_day_id eq ") + kDay + QStringLiteral(" and id eq ")
                + str(saved.json()["id"]));
        QCOMPARE(read.json()["value"].size(), std::size_t(1));
        JCOMPARE(read.json()["value"][0]["is_foc"], Json(foc));
        JCOMPARE(read.json()["value"][0]["is_paid"], Json(paid));
    }

    // Expenses are paid out of the station's drawer: one paid in cash lowers the statement's balance, in its
    // currency, as a row the terminal does not offer to edit; one paid otherwise, deleted or of another shift does
    // not.
    void theStatementPaysCashExpensesOut_data()
    {
        QTest::addColumn<int>("paymentType");
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("how"); // "kept", "deleted", "other shift"
        QTest::addColumn<double>("paidOut"); // in dollars; 0: no row
        QTest::newRow("dollars in cash") << 1 << 1 << 12.5 << "kept" << 12.5;
        QTest::newRow("riel in cash") << 2 << 2 << 8200.0 << "kept" << 2.0;
        QTest::newRow("by card: not from the drawer") << 3 << 1 << 12.5 << "kept" << 0.0;
        QTest::newRow("deleted") << 1 << 1 << 12.5 << "deleted" << 0.0;
        QTest::newRow("of another shift") << 1 << 1 << 12.5 << "other shift" << 0.0;
    }
    void theStatementPaysCashExpensesOut()
    {
        QFETCH(int, paymentType);
        QFETCH(int, currency);
        QFETCH(double, amount);
        QFETCH(QString, how);
        QFETCH(double, paidOut);
        const double rate = currency == 1 ? 1.0 : 4100.0;
        Json e = Json::object();
        e["id"] = "e0000009-0000-4000-8000-000000000009";
        e["working_day_id"] = kDay.toStdString();
        e["cashier_shift_id"] = how == u"other shift" ? "c5000009-0000-4000-8000-000000000009" : kShift.toStdString();
        e["paymen_type_id"] = paymentType;
        e["currency_id"] = currency;
        e["currency_format"] = currency == 1 ? "#,##0.00" : "#,##0";
        e["amount"] = amount;
        e["exchange_rate"] = rate;
        e["base_currency_amount"] = amount / rate;
        e["note"] = "ice";
        e["created_by"] = "sokha";
        e["created_date"] = "2024-06-01T11:00:00.000";
        e["is_deleted"] = how == u"deleted";
        bo->collection(QStringLiteral("Expense")).push_back(e);

        const Json rows = statement(kDay, kShift);
        QVERIFY(rows.is_array());
        double balance = 0;
        Json paid = Json::array();
        for (const Json &row : rows) {
            balance += num(row, "base_currency_amount") * num(row, "multiplier_value");
            if (row["transaction_type"] == Json("Expense"))
                paid.push_back(row);
        }
        QVERIFY2(std::abs(balance - (kMovedBalance - paidOut)) < 1e-9, qPrintable(QString::number(balance)));
        QCOMPARE(paid.size(), std::size_t(paidOut > 0 ? 1 : 0));
        if (paidOut == 0)
            return;
        const Json &row = paid[0];
        JCOMPARE(row["title"], Json("Expense"));
        JCOMPARE(row["multiplier_value"], Json(-1));
        JCOMPARE(row["allow_edit"], Json(false));
        QCOMPARE(num(row, "amount"), amount);
        JCOMPARE(row["currency_id"], Json(currency));
        JCOMPARE(row["currency_symbol"], Json(currency == 1 ? "$" : "៛"));
        JCOMPARE(row["note"], Json("ice"));
        QVERIFY(row.size() == rows.back().size()); // every key of a statement row
        // The movements, the expenses among them, come before what the bills brought in.
        JCOMPARE(rows.back()["title"], Json("Pending Order"));
    }

    // A coupon voucher pays part of a bill, or all of it: the bill is saved at what is left to pay, with the
    // coupon beside it. The summaries count the bill at its total before the coupon, as the report's receipt and
    // product tabs do, and list the coupon with the payments, so that the payments add up to the grand total.
    void theSummariesCountACouponWithThePayments_data()
    {
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("coupon");
        QTest::newRow("paid in full by a coupon") << 0.0 << 4.04;
        QTest::newRow("a coupon and cash") << 10.0 << 4.04;
        QTest::newRow("cash alone") << 10.0 << 0.0;
    }
    void theSummariesCountACouponWithThePayments()
    {
        QFETCH(double, cash);
        QFETCH(double, coupon);
        const std::map<QString, double> day
            = figures(procedure("sp_get_close_working_day_summary", "'" + kDay + "','json','en'"));
        const std::map<QString, double> shift
            = figures(procedure("sp_get_close_cashier_shift_summary", "'" + kShift + "','json','en'"));
        const Json receipts = procedure("sp_get_close_receipt_summary", kEveryReceipt);
        QVERIFY(!day.empty() && !shift.empty() && receipts.is_object());

        const QString id = bo->addPaidBill(paymentsOf(cash > 0 ? QStringLiteral("1:%1").arg(cash) : QString()));
        for (Json &bill : bo->collection(QStringLiteral("Sale"))) {
            if (bill.value("id", std::string()) != id.toStdString())
                continue;
            bill["sub_total"] = cash + coupon;
            bill["total_net_sale"] = cash + coupon;
            bill["total_amount"] = cash;
            bill["coupon_voucher_amount"] = coupon;
            bill["coupon_number"] = coupon > 0 ? Json("CPV0001") : Json(nullptr);
        }

        for (const auto &[name, before] : { std::pair { "day", &day }, std::pair { "shift", &shift } }) {
            const Json rows = QLatin1String(name) == u"day"
                ? procedure("sp_get_close_working_day_summary", "'" + kDay + "','json','en'")
                : procedure("sp_get_close_cashier_shift_summary", "'" + kShift + "','json','en'");
            std::map<QString, double> moved = figures(rows);
            for (auto &[title, value] : moved)
                value -= before->count(title) ? before->at(title) : 0.0;
            const QString where = QLatin1String(name) + QStringLiteral(": ");
            QVERIFY2(std::abs(moved[QStringLiteral("Sale/Grand Total")] - (cash + coupon)) < 0.005,
                qPrintable(where + QString::number(moved[QStringLiteral("Sale/Grand Total")])));
            QVERIFY2(std::abs(moved[QStringLiteral("Sale/Sub Total")] - (cash + coupon)) < 0.005, qPrintable(where));
            QVERIFY2(std::abs(moved[QStringLiteral("Payment/Cash USD")] - cash) < 0.005, qPrintable(where));
            QVERIFY2(std::abs(moved[QStringLiteral("Payment/Coupon Voucher")] - coupon) < 0.005, qPrintable(where));
            // No coupon row where no coupon paid.
            bool listed = false;
            for (const Json &row : rows)
                listed = listed || row["title"] == Json("Coupon Voucher");
            QCOMPARE(listed, coupon > 0 || before->count(QStringLiteral("Payment/Coupon Voucher")) > 0);
        }
        const Json after = procedure("sp_get_close_receipt_summary", kEveryReceipt);
        QCOMPARE(num(after, "total_revenue") - num(receipts, "total_revenue"), cash + coupon);
        QCOMPARE(num(after, "total_bill") - num(receipts, "total_bill"), 1.0);
    }

    // The demo's drawer as its page counts it: the statement's figures, one per kind of row (the cash expense one of
    // them), add up to its balance.
    void theDemoDrawerAddsUpByItsFigures()
    {
        bo->loadFixtures(true);
        bo->addPaidBill(
            Json::array({ { { "payment_type_id", 1 }, { "payment_amount", 20.0 }, { "change_amount", 3.08 } } }));
        bo->addCashExpense(12.5);

        const Json rows = statement(kDay, kShift);
        QVERIFY(rows.is_array());
        double balance = 0;
        std::map<std::string, double> byKind;
        std::map<std::string, int> sign;
        for (const Json &row : rows) {
            if (row["title"] == Json("Pending Order"))
                continue;
            const Json &type = row["transaction_type"];
            const std::string kind = type.is_string() ? type.get<std::string>() : std::string();
            balance += num(row, "base_currency_amount") * num(row, "multiplier_value");
            byKind[kind] += num(row, "base_currency_amount");
            // A kind's rows all count the same way, so its figure can be read as one.
            const int s = int(num(row, "multiplier_value"));
            QVERIFY2(!sign.count(kind) || sign[kind] == s, kind.c_str());
            sign[kind] = s;
        }
        QCOMPARE(byKind["Expense"], 12.5);
        QCOMPARE(sign["Expense"], -1);
        QCOMPARE(byKind["Cash Collected"], 16.92);
        const double added = byKind["Starting Amount"] + byKind["Cash In"] - byKind["Cash Out"] - byKind["Expense"]
            + byKind["Cash Collected"] - byKind["Cash Deposit"];
        QVERIFY2(
            std::abs(added - balance) < 1e-9, qPrintable(QString::number(added) + u' ' + QString::number(balance)));
        QVERIFY(std::abs(balance - (kMovedBalance + 16.92 - 12.5)) < 1e-9);
        QCOMPARE(byKind.size(), std::size_t(6));
    }

    // The demo's day is seeded on the day it starts, before it and in the fixtures' order, whenever it starts: the
    // day opened first, the shift, the movements up to a few minutes before the start (squeezed into the hours gone
    // by just after midnight).
    void theDemoDayStandsInOrderBeforeItsStart_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("opened"); // the working day's opening; invalid: only before the start
        QTest::newRow("mid-morning") << QTime(11, 6) << QTime(7, 56);
        QTest::newRow("four in the morning") << QTime(4, 0) << QTime(0, 50);
        QTest::newRow("late evening") << QTime(23, 59) << QTime(20, 49);
        QTest::newRow("half past midnight") << QTime(0, 30) << QTime(0, 0);
        QTest::newRow("a second after midnight") << QTime(0, 0, 1) << QTime(0, 0);
    }
    void theDemoDayStandsInOrderBeforeItsStart()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, opened);
        const QDateTime at(QDate(2025, 3, 9), start);
        BackOffice fixtures;
        fixtures.loadFixtures(false);
        bo->loadFixtures(true, at);
        const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
        // Every moment of the day as the fixtures hold it and as the demo seeded it.
        QList<QPair<QDateTime, QDateTime>> moments;
        for (const char *entity : { "WorkingDay", "CashierShift", "CashDrawerAmount" }) {
            const Json &before = fixtures.collection(QLatin1String(entity));
            const Json &after = bo->collection(QLatin1String(entity));
            QCOMPARE(after.size(), before.size());
            for (std::size_t i = 0; i < after.size(); ++i) {
                for (const char *field : { "created_date", "working_date", "last_modified_date" }) {
                    if (!before[i].contains(field) || !before[i][field].is_string())
                        continue;
                    moments.append({ QDateTime::fromString(
                                         QString::fromStdString(before[i][field].get<std::string>()), format),
                        QDateTime::fromString(QString::fromStdString(after[i][field].get<std::string>()), format) });
                }
            }
        }
        QVERIFY(moments.size() > 10);
        for (const auto &[was, seeded] : moments) {
            QVERIFY2(seeded.isValid() && seeded.date() == at.date(), qPrintable(seeded.toString(format)));
            QVERIFY2(seeded < at, qPrintable(seeded.toString(format)));
            for (const auto &[otherWas, otherSeeded] : moments) {
                if (was < otherWas)
                    QVERIFY2(seeded <= otherSeeded,
                        qPrintable(seeded.toString(format) + u' ' + otherSeeded.toString(format)));
            }
        }
        const Json &day = bo->collection(QStringLiteral("WorkingDay"))[0];
        const QDateTime dayOpened
            = QDateTime::fromString(QString::fromStdString(day["created_date"].get<std::string>()), format);
        QCOMPARE(dayOpened.time().hour(), opened.hour());
        QCOMPARE(dayOpened.time().minute(), opened.minute());
    }

private:
    Json procedure(const char *name, const QString &parameter)
    {
        Json body = Json::object();
        body["procedure_name"] = name;
        body["procedure_parameter"] = parameter.toStdString();
        const Http h = send(*nam, bo->baseUrl() + QStringLiteral("GetData"), "POST", body.dump().c_str());
        return h.status == 200 ? h.json() : Json(nullptr);
    }

    Json statement(const QString &day, const QString &shift)
    {
        Json body = Json::object();
        body["procedure_name"] = "sp_get_cash_drawer_amount_info";
        body["procedure_parameter"] = QStringLiteral("'%1', '%2'").arg(day, shift).toStdString();
        const Http h = send(*nam, bo->baseUrl() + QStringLiteral("GetData"), "POST", body.dump().c_str());
        return h.status == 200 ? h.json() : Json(nullptr);
    }

    std::unique_ptr<BackOffice> bo;
    std::unique_ptr<QNetworkAccessManager> nam;
};

QTEST_GUILESS_MAIN(TstBackOfficeStatement)
#include "tst_back_office_statement.moc"
