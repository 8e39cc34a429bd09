#pragma once

#include "entity_store.h"

#include <QString>

// The totals of the expense, parked-item and coupon-voucher lists, counted from the records the back office holds
// with the choice the list's page sends.
namespace list_summaries {

using Json = EntityStore::Json;

// "sp_get_expense_summary": {"total_expense", "total_expense_amount"}. Parameter: branch id, from, to, category id,
// item id, user name, two unused, cash drawer id, keyword, 'json'.
Json expenseSummary(const EntityStore &store, const QString &parameter);

// "sp_get_park_remeed_summary": {"total_item", "total_amount", "total_qty"} of the parked lines not yet redeemed
// (last argument 'park') or of the redeemed lines whose park has not expired ('redeem'). Parameter: cash drawer id,
// from, to, customer id, keyword, 'park' or 'redeem'. today: "yyyy-MM-dd".
Json parkRedeemSummary(const EntityStore &store, const QString &parameter, const QString &today);

// "sp_get_coupon_voucher_summary": {"total_coupon", "total_revenue", "total_deleted_coupon"} of the top-ups.
// Parameter: keyword, from, to, cash drawer id, cashier shift id, 0, 1 when the dates apply, 'json'.
Json couponVoucherSummary(const EntityStore &store, const QString &parameter);

// "sp_get_coupon_voucher_deleted_summary": {"total_coupon", "total_revenue"} of the deleted top-ups.
// Parameter: keyword, from, to, cash drawer id, 'json'.
Json couponVoucherDeletedSummary(const EntityStore &store, const QString &parameter);

} // namespace list_summaries
