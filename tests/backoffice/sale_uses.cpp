#include "sale_uses.h"

namespace {

using Json = EntityStore::Json;

bool isTrue(const Json &row, const char *key)
{
    auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

double number(const Json &row, const char *key)
{
    auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

QString idText(const Json &row, const char *key)
{
    auto it = row.find(key);
    return it == row.end() || EntityStore::isEmptyId(*it) ? QString() : EntityStore::text(*it);
}

void addToBalance(EntityStore &store, const QString &voucherId, double amount)
{
    if (voucherId.isEmpty() || amount == 0)
        return;
    for (Json &voucher : store.rows(QStringLiteral("CouponVoucher"))) {
        if (idText(voucher, "id").compare(voucherId, Qt::CaseInsensitive) == 0) {
            voucher["total_balance"] = number(voucher, "total_balance") + amount;
            return;
        }
    }
}

} // namespace

namespace sale_uses {

void bookVoucherUse(EntityStore &store, const Json &before, Json &record)
{
    if (before.is_object())
        addToBalance(store, idText(before, "temp_coupon_voucher_id"), number(before, "temp_coupon_voucher_amount"));
    const QString voucherId = idText(record, "coupon_voucher_id");
    const double amount = voucherId.isEmpty() ? 0.0 : number(record, "coupon_voucher_amount");
    addToBalance(store, voucherId, -amount);
    record["temp_coupon_voucher_id"] = amount > 0 ? Json(voucherId.toStdString()) : Json(nullptr);
    record["temp_coupon_voucher_amount"] = amount > 0 ? amount : 0.0;
}

void markRedeemed(EntityStore &store, const Json &saved)
{
    auto lines = saved.find("sale_products");
    if (lines == saved.end() || !lines->is_array())
        return;
    for (const Json &line : *lines) {
        if (!line.is_object() || isTrue(line, "is_deleted") || !isTrue(line, "is_redeem_park"))
            continue;
        const QString parkedId = idText(line, "park_sale_product_id");
        if (parkedId.isEmpty())
            continue;
        for (Json &bill : store.rows(QStringLiteral("Sale"))) {
            auto billLines = bill.find("sale_products");
            if (billLines == bill.end() || !billLines->is_array())
                continue;
            for (Json &parked : *billLines) {
                if (parked.is_object() && idText(parked, "id").compare(parkedId, Qt::CaseInsensitive) == 0
                    && idText(parked, "redeem_sale_product_id").isEmpty())
                    parked["redeem_sale_product_id"] = line["id"];
            }
        }
    }
}

} // namespace sale_uses
