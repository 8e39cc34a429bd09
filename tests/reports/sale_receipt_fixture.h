#pragma once

// A signed-in station in the fixture's open working day and shift, with the fixture's bills, and the
// sales of the receipt-detail cases made from its closed bill.

#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/models/uuid.h"
#include "home/home_fixture.h"

#include <QCoroTask>

namespace sale_receipt_fixture {

using namespace home_fixture;

inline const QString kClosedBill = QString::fromLatin1(backoffice::kClosedBillId);
inline const QString kOpenBill = QString::fromLatin1(backoffice::kOpenBillId);
inline const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
inline const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);

struct ReceiptStation : Station
{
    bool startReceipt()
    {
        clock.set(DateTime::local(2024, 6, 1, 12, 0));
        if (!start())
            return false;
        if (!QCoro::waitFor(home()->onInitState()) || App::currentCashierShift.id != kShift)
            return false;
        bo->loadOpenBills();
        bo->clear();
        fakeUi().reset();
        return true;
    }

    Json bill(const QString &id)
    {
        for (const Json &row : bo->collection(QStringLiteral("Sale")))
            if (row.value("id", Json()) == Json(id.toStdString()))
                return row;
        return Json();
    }

    // Stores a sale under a new id and gives the id.
    QString add(Json sale)
    {
        const QString id = uuid::v4();
        sale["id"] = id.toStdString();
        bo->collection(QStringLiteral("Sale")).push_back(sale);
        return id;
    }
};

// The sale of a receipt-detail case, built from the closed bill:
//   "closed"       closed and paid in the current shift and day
//   "older day"    closed in the current shift but of an earlier working day
//   "open"         not closed, not paid, nothing received
//   "void"         deleted
//   "paid zero"    paid, total 0
//   "unpaid zero"  not paid, total 0
//   "partly paid"  is_paid missing, partially paid
//   "customer"     closed, of an active customer with a phone
//   "inactive"     closed, of an inactive customer
inline Json caseSale(ReceiptStation &s, const QString &kind)
{
    Json sale = s.bill(kClosedBill);
    sale.erase("sale_payments");
    auto zeroTotal = [&sale] {
        for (Json &line : sale["sale_products"])
            line["price"] = 0.0;
        for (const char *key : { "sub_total", "total_amount", "tax_1_amount", "tax_2_amount", "balance" })
            sale[key] = 0.0;
    };
    if (kind == QStringLiteral("older day")) {
        sale["working_day_id"] = "da000009-0000-4000-8000-000000000009";
    } else if (kind == QStringLiteral("open")) {
        sale["is_closed"] = false;
        sale["is_paid"] = false;
        sale["status_id"] = 1;
        sale["closed_cashier_shift_id"] = nullptr;
        sale["closed_by"] = nullptr;
        sale["closed_date"] = nullptr;
    } else if (kind == QStringLiteral("void")) {
        sale["is_deleted"] = true;
        sale["is_closed"] = false;
        sale["is_paid"] = false;
        sale["status_id"] = 5;
    } else if (kind == QStringLiteral("paid zero")) {
        zeroTotal();
    } else if (kind == QStringLiteral("unpaid zero")) {
        zeroTotal();
        sale["is_paid"] = false;
    } else if (kind == QStringLiteral("partly paid")) {
        sale.erase("is_paid");
        sale["is_partially_paid"] = true;
    } else if (kind == QStringLiteral("customer") || kind == QStringLiteral("inactive")) {
        Json &customers = s.bo->collection(QStringLiteral("Customer"));
        customers[0]["status"] = kind == QStringLiteral("customer");
        sale["customer_id"] = customers[0]["id"];
        sale["customer_code"] = customers[0]["customer_code"];
    }
    return sale;
}

} // namespace sale_receipt_fixture
