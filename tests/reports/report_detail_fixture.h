#pragma once

// A signed-in station with the report detail pointed at the fixture's working day, and the sales, shifts
// and settings the report tabs read.

#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/models/uuid.h"
#include "home/home_fixture.h"

#include <QCoroTask>
#include <algorithm>

namespace report_detail_fixture {

using namespace home_fixture;

inline const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
inline const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);

inline void setSetting(int id, const std::optional<QString> &value)
{
    auto &list = App::settingList;
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const SettingModel &s) { return s.id == id; }), list.end());
    if (value) {
        SettingModel s;
        s.id = id;
        s.setting_value = value;
        list.push_back(s);
    }
}

// The fixture's closed bill without its lines and payments: what the sales below are made of. The bills
// themselves are taken out again.
inline Json &saleTemplate()
{
    static Json bill;
    return bill;
}
inline void takeSaleTemplate(BackOffice &bo)
{
    bo.loadOpenBills();
    for (const Json &row : bo.collection(QStringLiteral("Sale")))
        if (row.value("id", Json()) == Json(backoffice::kClosedBillId))
            saleTemplate() = row;
    saleTemplate().erase("sale_products");
    saleTemplate().erase("sale_payments");
    for (const char *key : { "tax_1_amount", "tax_2_amount", "tax_3_amount", "coupon_voucher_amount",
             "sale_discount_value", "discount_amount" })
        if (saleTemplate().contains(key))
            saleTemplate()[key] = 0.0;
    bo.collection(QStringLiteral("Sale")) = Json::array();
}

// A sale of the fixture's day and shift: its number, type, status, amount (its sub-total, no tax) and FOC
// and deleted flags (null: absent).
inline Json sale(const char *number, const char *type, int status, double amount, Json isFoc = false,
    Json isDeleted = false, const QString &shiftId = kShift)
{
    Json s = saleTemplate();
    s.erase("is_foc");
    s.erase("is_deleted");
    s.erase("sale_number");
    s["id"] = uuid::v4().toStdString();
    if (number)
        s["sale_number"] = number;
    s["document_number"] = number ? number : "New";
    s["sale_type"] = type;
    s["status_id"] = status;
    s["working_day_id"] = kDay.toStdString();
    s["cashier_shift_id"] = shiftId.toStdString();
    s["sub_total"] = amount;
    s["total_net_sale"] = amount;
    if (!isFoc.is_null())
        s["is_foc"] = isFoc;
    if (!isDeleted.is_null())
        s["is_deleted"] = isDeleted;
    return s;
}

// Points the live report detail at a day (and shift) and waits for its summary.
inline ReportDetailController *openReport(const std::optional<QString> &shiftId = std::nullopt)
{
    ReportDetailController *c
        = report_detail::open(kDay, shiftId ? QStringLiteral("CS-000001") : QStringLiteral("WD-000001"), shiftId);
    return waitUntil([c] { return c->isSummaryLoaded() && !c->isLoading(); }, 10000) ? c : nullptr;
}

// The signed-in user acts as the report user, as the home screen's report entry makes it.
inline void reportUserIsSignedIn()
{
    App::reportUser = App::currentUser;
    App::reportUserName = App::currentUser.username.value_or(QString());
}

} // namespace report_detail_fixture
