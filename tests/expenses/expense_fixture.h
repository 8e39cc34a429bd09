#pragma once

// A signed-in station with the back office's open working day and cashier shift read, expenses of the
// station's drawer in the back office, and the expense controller started on them.

#include "core/app/registry.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "working_period/period_fixture.h"

#include <QCoroTask>

namespace expense_fixture {

using namespace period_fixture;

inline const QString kDrawer = QStringLiteral("cd000001-0000-4000-8000-000000000001");
inline const QString kShift = QStringLiteral("c5000001-0000-4000-8000-000000000001");
inline const QString kBranch = QStringLiteral("bb000001-0000-4000-8000-000000000001");
inline const QString kKitchen = QStringLiteral("ec000001-0000-4000-8000-000000000001");
inline const QString kUtilities = QStringLiteral("ec000002-0000-4000-8000-000000000002");
inline const QString kVegetables = QStringLiteral("e1000001-0000-4000-8000-000000000001");
inline const QString kGas = QStringLiteral("e1000002-0000-4000-8000-000000000002");
inline const QString kElectricity = QStringLiteral("e1000003-0000-4000-8000-000000000003");

// An expense of the open shift on the working day 2024-06-01, created n minutes after 08:00.
inline Json expenseRow(
    int n, double amount = 10, const QString &itemName = QStringLiteral("Vegetables"), const QString &shiftId = kShift)
{
    Json e = Json::object();
    e["id"] = QStringLiteral("ee%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0')).toStdString();
    e["business_branch_id"] = kBranch.toStdString();
    e["working_day_id"] = "da000001-0000-4000-8000-000000000001";
    e["working_day_number"] = "WD-000001";
    e["cashier_shift_id"] = shiftId.toStdString();
    e["cashier_shift_number"] = "CS-000001";
    e["cash_drawer_id"] = kDrawer.toStdString();
    e["expense_date"] = "2024-06-01T08:00:00.000";
    e["expense_by"] = "sokha";
    e["expense_category_id"] = kKitchen.toStdString();
    e["expense_category_name"] = "Kitchen Supplies";
    e["expense_item_id"] = kVegetables.toStdString();
    e["expense_item_name"] = itemName.toStdString();
    e["paymen_type_id"] = 1;
    e["paymen_type"] = "Cash USD";
    e["currency_id"] = 1;
    e["currency_name"] = "US Dollar";
    e["currency_format"] = "#,##0.00";
    e["currency_symbol"] = "$";
    e["amount"] = amount;
    e["exchange_rate"] = 1.0;
    e["base_currency_amount"] = amount;
    e["note"] = "";
    e["is_synced"] = n % 2 == 0;
    e["created_by"] = "sokha";
    e["created_date"] = QStringLiteral("2024-06-01T08:%1:00.000").arg(n % 60, 2, 10, QLatin1Char('0')).toStdString();
    e["last_modified_by"] = "";
    e["is_deleted"] = false;
    e["deleted_by"] = "";
    e["deleted_note"] = "";
    e["reference_number"] = QStringLiteral("REF-%1").arg(n).toStdString();
    e["status"] = true;
    return e;
}

inline void addExpenses(BackOffice &bo, int count, int from = 1)
{
    Json &rows = bo.collection(QStringLiteral("Expense"));
    for (int i = from; i < from + count; ++i)
        rows.push_back(expenseRow(i));
}

// Starts the station, reads the open period and makes the signed-in user the expense user, as the
// home entry does.
inline bool startStation(Station &station, const QString &username = QStringLiteral("admin"))
{
    if (!station.start(username) || !readOpenPeriod(station))
        return false;
    App::expenseUser = App::currentUser;
    App::expenseUserName = App::currentUser.username.value_or(QString());
    App::authUser = App::currentUser;
    App::authUserName = QString();
    station.bo->clear();
    station.fakeUi().reset();
    return true;
}

// Creates the controller as the list page does and waits for its start to end.
inline ExpenseController *startController(Station &station)
{
    ExpenseController *c = Registry::instance().put<ExpenseController>();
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

// The parameters the summary procedure was called with, in order.
inline QStringList summaryParameters(const BackOffice &bo)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(QStringLiteral("GetData"))) {
        const Json body = r.json();
        if (body.value("procedure_name", std::string()) == "sp_get_expense_summary")
            out << QString::fromStdString(body.value("procedure_parameter", std::string()));
    }
    return out;
}

// The reference lists' records, as the form's pickers hand them over.
inline const ExpenseCategoryModel &category(const QString &id)
{
    for (const ExpenseCategoryModel &c : App::expenseCategoryList) {
        if (c.id == id)
            return c;
    }
    static ExpenseCategoryModel none;
    return none;
}

inline const ExpenseItemModel &item(const QString &categoryId, int index)
{
    return category(categoryId).expense_items->at(size_t(index));
}

inline const PaymentTypeModel &paymentType(int id)
{
    for (const PaymentTypeModel &p : App::paymentTypeList) {
        if (p.id == id)
            return p;
    }
    static PaymentTypeModel none;
    return none;
}

inline const UserModel &user(const QString &name)
{
    for (const UserModel &u : App::userList) {
        if (u.username == name)
            return u;
    }
    static UserModel none;
    return none;
}

// Runs the action of the last confirmation whose label is this key.
inline bool pressConfirm(FakeUi &ui, const QString &key)
{
    if (ui.confirms.isEmpty() || !ui.confirms.last().actions)
        return false;
    for (const DialogAction &a : *ui.confirms.last().actions) {
        if (a.label == translate(key) && a.onPressed) {
            a.onPressed();
            return true;
        }
    }
    return false;
}

} // namespace expense_fixture
