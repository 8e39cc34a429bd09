#pragma once

// A signed-in station with the back office's open working day (2024-06-01) and cashier shift read, and
// voucher transactions of the station's drawer in the back office.

#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "working_period/period_fixture.h"

#include <QCoroTask>

namespace coupon_voucher_fixture {

using namespace period_fixture;

inline const QString kDrawer = QStringLiteral("cd000001-0000-4000-8000-000000000001");
inline const QString kShift = QStringLiteral("c5000001-0000-4000-8000-000000000001");
inline const QString kDay = QStringLiteral("da000001-0000-4000-8000-000000000001");
inline const QString kVoucher = QStringLiteral("c7000001-0000-4000-8000-000000000001");

// A saved top-up of voucher `voucherId` on the working day 2024-06-01, created n minutes after 08:00.
inline Json transactionRow(int n, const QString &code, const QString &voucherId, double amount = 10,
    double balance = 10, const QString &shiftId = kShift)
{
    Json t = Json::object();
    t["id"] = QStringLiteral("c8%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    t["coupon_voucher_id"] = voucherId.toStdString();
    t["coupon_number"] = code.toStdString();
    t["document_number"] = QStringLiteral("CVT-%1").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    t["cash_drawer_id"] = kDrawer.toStdString();
    t["working_day_id"] = kDay.toStdString();
    t["working_day_number"] = "WD-000001";
    t["working_date"] = "2024-06-01T08:00:00.000";
    t["cashier_shift_id"] = shiftId.toStdString();
    t["cashier_shift_number"] = "CS-000001";
    t["shift_name"] = "Morning";
    t["tempTopUpAmount"] = "";
    t["top_up_amount"] = amount;
    t["base_top_up_amount"] = amount;
    t["refund_amount"] = 0.0;
    t["current_balance"] = balance;
    t["base_current_balance"] = balance;
    t["currency_id"] = 1;
    t["currency_format"] = "#,##0.00";
    t["exchange_rate"] = 1.0;
    t["change_exchange_rate"] = 1.0;
    t["symbol"] = "$";
    t["is_prefix_symbol"] = true;
    t["payment_type_id"] = 1;
    t["payment_type_group"] = "Cash";
    t["payment_type_name_en"] = "Cash USD";
    t["payment_type_name_kh"] = "សាច់ប្រាក់ ដុល្លារ";
    t["is_synced"] = n % 2 == 0;
    t["created_date"] = QStringLiteral("2024-06-01T08:%1:00.000").arg(n % 60, 2, 10, QLatin1Char('0')).toStdString();
    t["transaction_expiry_date"] = "2030-12-31T23:59:59.000";
    t["unlimited"] = false;
    t["is_deleted"] = false;
    t["status"] = true;
    t["is_used"] = false;
    return t;
}

inline Json voucherRow(const QString &id, const QString &code, double balance)
{
    Json v = Json::object();
    v["id"] = id.toStdString();
    v["coupon_number"] = code.toStdString();
    v["registered_date"] = "2024-06-01T08:00:00.000";
    v["expiry_date"] = "2030-12-31T23:59:59.000";
    v["unlimited"] = false;
    v["total_balance"] = balance;
    v["total_refund_amount"] = 0.0;
    v["is_deleted"] = false;
    v["status"] = true;
    return v;
}

// Starts the station and reads the open working day and cashier shift, as the home screen does.
inline bool startStation(Station &station, const QString &username = QStringLiteral("admin"))
{
    if (!station.start(username) || !readOpenPeriod(station))
        return false;
    station.bo->clear();
    station.fakeUi().reset();
    return true;
}

// Creates the page's controller as the page does and waits for its start to end.
inline CouponVoucherController *startController(Station &station)
{
    auto *c = Registry::instance().put<CouponVoucherController>();
    if (!waitUntil([&] { return !c->isLoading(); }, 8000) || !station.settle())
        return nullptr;
    return c;
}

inline QStringList targets(const BackOffice &bo, const QString &path)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(path))
        out << r.target();
    return out;
}

// The parameters a summary procedure was called with, in order.
inline QStringList procedureParameters(const BackOffice &bo, const char *name)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(QStringLiteral("GetData"))) {
        const Json body = r.json();
        if (body.value("procedure_name", std::string()) == name)
            out << QString::fromStdString(body.value("procedure_parameter", std::string()));
    }
    return out;
}

} // namespace coupon_voucher_fixture
