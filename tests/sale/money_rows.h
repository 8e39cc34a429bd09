#pragma once

// The rows of the money tables (tst_sale_money*.cpp): the bill a row starts from, its steps walked through the money
// driver with the bill checked after each one, and the row's own checks at the end.
//
// Starts: "new" (T3), "open" (the fixture's open bill), "partpaid" (a bill of T5 with 10 of its 15.5925 paid
// elsewhere by card), "carddeposit", "creditdeposit" and "cashdeposit" (that bill holding 20 by card, on a house
// account or in cash), "cardfeedeposit" (20 by card with a fee of 1 keyed as an amount), "besidepaid" (the open bill,
// that part-paid bill on its table T1 beside it), "receipt" (the paid receipt of T3 opened for editing: 2.8875, of
// which 2 taken elsewhere stays and 5 taken at a terminal is removed and carried) or a table's new bill.
//
// Checks, separated by ";": told <key>, net <line> <v>, discount <line> <v>, voided <v>, total <v>, tax <v>,
// billdiscount <v>, share <line> <v>, qty <line> <v>, coupon <v>, closed <bills>, givenback <bills>, drawer <v> (what
// the last settle moved the drawer's cash by), column <bill> <total> and column <bill> line <k> discount <v> (the
// split's bills), fees <v> (the fees of the payments of the bill the last settle closed), change <currency> <v> (the
// change the last settle recorded in that currency) and printed <v> (the change its receipt and payment record show).

#include "money_station.h"

#include <cmath>

namespace money {

class MoneyRows
{
protected:
    GuardedStation s;
    std::unique_ptr<Driver> driver;
    SaleModel openBill;

    // A new bill on the table, as the sale screen opens it.
    SaleModel newBill(const QString &tableName)
    {
        return run(
            s.station->service().onCreateSale(0, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(tableName)));
    }
    SaleModel start(const QString &which)
    {
        if (which == QLatin1String("open"))
            return openBill;
        // Read before the driver's first start, which keeps the store as it is then for every later one.
        if (which == QLatin1String("partpaid")) {
            storePartPaidBill(s, 10.0);
            return readBill(s, kPartPaidBill, false);
        }
        if (which == QLatin1String("receipt"))
            return readBill(s, kClosedBill, true);
        if (which == QLatin1String("besidepaid")) {
            storePartPaidBill(s, 10.0, QStringLiteral("T1"));
            return openBill;
        }
        // 20 taken elsewhere on the part-paid bill's 15.5925, by card, on the guest's house account or in cash.
        const std::pair<const char *, int> deposits[]
            = { { "carddeposit", kCardType }, { "creditdeposit", kCreditType }, { "cashdeposit", kCashType } };
        for (const auto &[name, type] : deposits) {
            if (which == QLatin1String(name)) {
                storePartPaidBill(s, 20.0, QStringLiteral("T5"), type);
                return readBill(s, kPartPaidBill, false);
            }
        }
        if (which == QLatin1String("cardfeedeposit")) {
            storePartPaidBill(s, 20.0, QStringLiteral("T5"), kCardType, kPartPaidBill, 1.0);
            return readBill(s, kPartPaidBill, false);
        }
        return newBill(which == QLatin1String("new") ? QStringLiteral("T3") : which);
    }

    // Runs the steps, checking the bill after each one.
    void walk(const QString &steps)
    {
        const QString fault = driver->walk(stepsOf(steps));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void check(const QString &checks)
    {
        const std::vector<int> active = activeIndexes(s.c);
        const auto &lines = s.c->sale().get_sale_products();
        for (const QString &item : checks.split(u';', Qt::SkipEmptyParts)) {
            const QStringList w = item.trimmed().split(u' ');
            const QString what = w[0];
            const double value = w.last().toDouble();
            const auto lineAt = [&](int n) -> const SaleProductModel & { return lines[size_t(active.at(size_t(n)))]; };
            if (what == QLatin1String("told")) {
                QVERIFY2(wasTold(s.ui(), w[1]), qPrintable(item + QStringLiteral(": ") + snackbarsOf(s.ui())));
            } else if (what == QLatin1String("net")) {
                QVERIFY2(near(lineAt(w[1].toInt()).get_net_sale(), value), qPrintable(item));
            } else if (what == QLatin1String("discount")) {
                QVERIFY2(near(lineAt(w[1].toInt()).sale_product_discount_value, value), qPrintable(item));
            } else if (what == QLatin1String("voided")) {
                QVERIFY2(lines.back().is_deleted == true && near(lines.back().sale_product_discount_value, value),
                    qPrintable(item));
            } else if (what == QLatin1String("total")) {
                QVERIFY2(near(s.c->sale().get_total_amount(), value),
                    qPrintable(item + QStringLiteral(": ") + num(s.c->sale().get_total_amount())));
            } else if (what == QLatin1String("tax")) {
                QVERIFY2(near(s.c->sale().get_total_tax_amount(), value), qPrintable(item));
            } else if (what == QLatin1String("billdiscount")) {
                QVERIFY2(near(s.c->sale().sale_discount_value, value), qPrintable(item));
            } else if (what == QLatin1String("share")) {
                QVERIFY2(near(lineAt(w[1].toInt()).sale_discount_value, value), qPrintable(item));
            } else if (what == QLatin1String("qty")) {
                QVERIFY2(near(lineAt(w[1].toInt()).quantity, value), qPrintable(item));
            } else if (what == QLatin1String("coupon")) {
                QVERIFY2(near(s.c->sale().couponAmount(), value),
                    qPrintable(item + QStringLiteral(": ") + num(s.c->sale().couponAmount())));
            } else if (what == QLatin1String("closed")) {
                QVERIFY2(driver->billsClosed == int(value), qPrintable(item));
            } else if (what == QLatin1String("givenback")) {
                QVERIFY2(driver->surplusesGivenBack == int(value), qPrintable(item));
            } else if (what == QLatin1String("drawer")) {
                // what the last settle moved the drawer's cash by
                QVERIFY2(std::abs(driver->drawerMoved - value) < 1e-9,
                    qPrintable(item + QStringLiteral(": ") + num(driver->drawerMoved)));
            } else if (what == QLatin1String("change")) {
                // change <currency> <v>: the change the last settle recorded in that currency
                const double recorded = driver->lastChange.count(w[1].toInt()) ? driver->lastChange[w[1].toInt()] : 0.0;
                QVERIFY2(near(recorded, value), qPrintable(item + QStringLiteral(": ") + num(recorded)));
            } else if (what == QLatin1String("printed")) {
                // printed <v>: the change the last close's receipt and payment record show, in the main currency
                const Json stored = s.station->storedBill(driver->lastClosedId);
                double change = 0;
                for (const Json &p : stored.value("sale_payments", Json::array())) {
                    if (p.value("is_deleted", false) != true)
                        change += p.value("change_amount", 0.0) / p.value("exchange_rate", 1.0);
                }
                QCOMPARE(App::mainCurrencyFormat(change), App::mainCurrencyFormat(value));
                QCOMPARE(changeInLastPaymentRecord(), App::mainCurrencyFormat(value));
            } else if (what == QLatin1String("fees")) {
                double fees = 0;
                const Json stored = s.station->storedBill(driver->lastClosedId);
                for (const Json &p : stored.value("sale_payments", Json::array())) {
                    const Json fee = p.value("payment_fee_amount", Json());
                    if (p.value("is_deleted", false) != true && fee.is_number())
                        fees += fee.get<double>();
                }
                QVERIFY2(near(fees, value), qPrintable(item + QStringLiteral(": ") + num(fees)));
            } else if (what == QLatin1String("column")) {
                // column <n> <total>: the n-th bill of the split; "column <n> line <k> discount <v>" its k-th line
                QVERIFY2(driver->split(), qPrintable(item));
                const SaleModel &bill = driver->split()->bills().at(size_t(w[1].toInt())).sale;
                if (w.size() > 3) {
                    const SaleProductModel &l = bill.get_sale_products().at(size_t(w[3].toInt()));
                    QVERIFY2(near(l.sale_product_discount_value, value), qPrintable(item));
                } else {
                    QVERIFY2(near(bill.get_total_amount(), value), qPrintable(item));
                }
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown check ") + item));
            }
        }
    }

    // The change in the main currency that the history of the last payment names.
    QString changeInLastPaymentRecord()
    {
        QString out;
        for (const auto &r : s.station->bo->requestsTo(QStringLiteral("History/Save"))) {
            const Json body = r.json();
            if (!body.is_object() || !str(body.value("title", Json())).startsWith(QLatin1String("Payment")))
                continue;
            const Json payments = json::parse(str(body.value("sale_payments", Json())));
            for (const Json &changed : payments.value("changed", Json::array())) {
                if (str(changed.value("type", Json())) == App::mainCurrency().currency_name_en.value_or(QString()))
                    out = str(changed.value("amt", Json()));
            }
        }
        return out;
    }

    bool startRows()
    {
        if (!startDriver(s, driver))
            return false;
        openBill = SaleController::copyOf(s.c->sale());
        return true;
    }
    void stopRows() { stopDriver(s, driver); }

    // The row: its start, its steps, then its checks.
    void runRow(const QString &bill, const QString &steps, const QString &checks)
    {
        driver->reset(start(bill), bill == QLatin1String("receipt"));
        walk(steps);
        if (QTest::currentTestFailed())
            return;
        check(checks);
    }
};

} // namespace money
