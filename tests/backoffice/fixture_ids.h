#pragma once

// Ids and sign-in codes of the back office's fixture restaurant, for tests that name them.

namespace backoffice {

inline constexpr const char *kBusinessBranchId = "bb000001-0000-4000-8000-000000000001";
inline constexpr const char *kOutletId = "0a000001-0000-4000-8000-000000000001";
// "Cashier 1": a normal station with its own cash drawer.
inline constexpr const char *kStationId = "5a000001-0000-4000-8000-000000000001";
// "Order Station": takes orders only, without payment.
inline constexpr const char *kOrderStationId = "5a000002-0000-4000-8000-000000000002";
inline constexpr const char *kCashDrawerId = "cd000001-0000-4000-8000-000000000001";
// The open working day and cashier shift of the cash drawer.
inline constexpr const char *kWorkingDayId = "da000001-0000-4000-8000-000000000001";
inline constexpr const char *kCashierShiftId = "c5000001-0000-4000-8000-000000000001";

// Sign-in text = user code followed by PIN.
inline constexpr const char *kAdminPin = "11234"; // user 1 "admin", every permission
inline constexpr const char *kCashierPin = "22222"; // user 2 "sokha", cashier
inline constexpr const char *kWaiterPin = "33333"; // user 3 "dara", waiter: make_order and little else
inline constexpr const char *kManagerPin = "44444"; // user 4 "manager", authorises guarded actions

inline constexpr int kRootMenuId = 1;
inline constexpr int kTimeChargeProductId = 501; // server setting 110
inline constexpr int kTipProductId = 502; // server setting 114
inline constexpr int kOpenProductId = 401;

// Open bills of fixtures/open_bills, added by BackOffice::loadOpenBills().
// Dine in on T1: a submitted line, a new line, a line voided after submit and a parked new line.
inline constexpr const char *kOpenBillId = "5b000001-0000-4000-8000-000000000001";
// Dine in on T1, held.
inline constexpr const char *kHeldBillId = "5b000002-0000-4000-8000-000000000002";
// Takeaway without a table.
inline constexpr const char *kTakeawayBillId = "5b000003-0000-4000-8000-000000000003";
// Dine in on T2, bill printed.
inline constexpr const char *kPrintedBillId = "5b000004-0000-4000-8000-000000000004";
// Dine in on T3, closed, with a payment taken at the terminal, one from elsewhere and a deleted one.
inline constexpr const char *kClosedBillId = "5b000005-0000-4000-8000-000000000005";

// Sales of fixtures/park_items, added by BackOffice::loadParkedSales(); working day 2024-06-01 unless said.
// Closed and paid, customer "Sophea Lim": a parked line (6 Angkor Beer), a parked line redeemed by sale 13,
// a deleted parked line and a plain line.
inline constexpr const char *kParkedSaleId = "5b000011-0000-4000-8000-000000000011";
// Closed and paid, no customer: a parked Red Wine past its expiry, 10 % off.
inline constexpr const char *kExpiredParkSaleId = "5b000012-0000-4000-8000-000000000012";
// Still open, customer "Vanna Chea": it redeemed the wine of sale 11, and a plain line.
inline constexpr const char *kRedeemSaleId = "5b000013-0000-4000-8000-000000000013";
// Closed: a line that redeemed a park expired on 2024-05-25.
inline constexpr const char *kExpiredRedeemSaleId = "5b000014-0000-4000-8000-000000000014";
// Voided, with a parked line.
inline constexpr const char *kVoidParkSaleId = "5b000015-0000-4000-8000-000000000015";
// Closed on the working day 2024-05-28, with a parked line.
inline constexpr const char *kEarlierParkSaleId = "5b000016-0000-4000-8000-000000000016";
// Still open and unpaid, no customer: a parked line (2 Angkor Beer) that cannot be redeemed yet.
inline constexpr const char *kOpenParkSaleId = "5b000017-0000-4000-8000-000000000017";

} // namespace backoffice
