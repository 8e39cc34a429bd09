#pragma once

// A bill of T4 that owes, or may owe, a customer's house account (a payment of the Credit type), on the sale screen of
// a signed-in station over its table plan: its customer, the payment types, and the bill stored as each case needs it.

#include "table_plan/choose_bill_fixture.h"

namespace house_account {

using namespace choose_bill_fixture;

inline const QString kDebtor = QStringLiteral("c0000001-0000-4000-8000-000000000001");
inline const QString kOtherCustomer = QStringLiteral("c0000003-0000-4000-8000-000000000003");
// The bill of each case, on T4, and the payments stored on it.
inline const QString kChargedBill = QStringLiteral("5b0000c1-0000-4000-8000-0000000000c1");
constexpr int kHouseAccountType = 6;
inline const PaymentTypeModel &typeOfId(int id)
{
    for (const PaymentTypeModel &t : App::paymentTypeList) {
        if (t.id == id)
            return t;
    }
    qFatal("no payment type %d", id);
}

// A payment of this type and amount, as the payment entry makes it.
inline SalePaymentModel typedPayment(int typeId, double amount)
{
    const PaymentTypeModel &t = typeOfId(typeId);
    SalePaymentModel p = cashPayment(amount);
    p.payment_type = t;
    p.payment_type_id = t.id;
    p.payment_type_name_en = t.payment_type_name_en;
    p.payment_type_group = t.payment_type_group;
    p.currency_id = t.currency_id.value_or(1);
    p.is_credit = t.is_credit;
    return p;
}

// The held bill's line on a bill of T4 of its own, as the server holds it: open, or closed and paid; holding these
// payments (type, amount) taken at a terminal or not; Sophea Lim its customer, or none.
inline void storeChargedBill(BackOffice &bo, bool closed, const std::vector<std::pair<int, double>> &payments,
    bool atTerminal, bool withCustomer)
{
    Json bill = bo.store().findById(QStringLiteral("Sale"), kHeldBill).value();
    bill["id"] = kChargedBill.toStdString();
    bill["sale_number"] = "S-0000C1";
    bill["table_id"] = *tableNamed(QStringLiteral("T4")).id;
    bill["table_name"] = "T4";
    bill["old_table_name"] = "T4";
    bill["status_id"] = closed ? 4 : 1;
    bill["is_closed"] = closed;
    bill["customer_id"] = withCustomer ? Json(kDebtor.toStdString()) : Json(nullptr);
    bill["customer_name"] = withCustomer ? Json("Sophea Lim") : Json(nullptr);
    int n = 0;
    for (Json &line : bill["sale_products"]) {
        line["id"] = QStringLiteral("5c0000c1-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0')).toStdString();
        line["sale_id"] = bill["id"];
        if (line.contains("sale_order") && line["sale_order"].is_object())
            line["sale_order"]["id"]
                = QStringLiteral("5d0000c1-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')).toStdString();
        if (line.contains("sale_product_modifiers") && line["sale_product_modifiers"].is_array()) {
            for (Json &option : line["sale_product_modifiers"]) {
                option["id"]
                    = QStringLiteral("5e0000c1-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0')).toStdString();
                option["sale_product_id"] = line["id"];
            }
        }
    }
    bill["sale_payments"] = Json::array();
    for (const auto &[type, amount] : payments) {
        Json p = typedPayment(type, amount).toJson();
        p["id"] = QStringLiteral("5f0000c1-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0')).toStdString();
        p["sale_id"] = bill["id"];
        p["is_payment_from_pos"] = atTerminal;
        bill["sale_payments"].push_back(std::move(p));
    }
    bo.store().rows(QStringLiteral("Sale")).push_back(std::move(bill));
}

// What the held bill's line comes to, as each case's bill holds it: its price and taxes.
inline double chargedBillTotal(BackOffice &bo)
{
    return SaleModel::fromJson(bo.store().findById(QStringLiteral("Sale"), kHeldBill).value()).get_total_amount();
}

struct HouseAccountStation : ChooseBillStation
{
    SaleController *c = nullptr;

    // The bill of the case on the sale screen, opened as the table plan opens it, or from its receipt for editing.
    bool openOnScreen(bool edit)
    {
        QVariantMap extra;
        if (edit) {
            extra.insert(sale_routes::argIsEdit, true);
            extra.insert(sale_routes::argIsFromSaleReceipt, true);
        }
        c = station->openSale(kChargedBill, tableNamed(QStringLiteral("T4")), saleTypeNamed(QStringLiteral("Dine in")),
            QStringLiteral("0"), extra);
        if (!c || !station->settle())
            return false;
        ui().snackbars.clear();
        ui().finishSnackbars();
        return c->sale().id == kChargedBill;
    }

    bool told(const QString &text) const
    {
        for (const FakeUi::Snack &s : station->fakeUi().snackbars) {
            if (s.message == text)
                return true;
        }
        return false;
    }

    QString snackbars() const
    {
        QStringList out;
        for (const FakeUi::Snack &s : station->fakeUi().snackbars)
            out << s.message;
        return out.join(QStringLiteral(" / "));
    }
};

} // namespace house_account
