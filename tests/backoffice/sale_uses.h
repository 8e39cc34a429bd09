#pragma once

#include "entity_store.h"

// What a bill save books on the records other bills share, as the real server does from the save body alone and
// without refusing anything: the voucher use of the bill's coupon (what this bill booked before is given back, what
// the body's coupon pays is taken, so a balance can go below 0) and the parked lines that its redeem lines take.
namespace sale_uses {

// The stored bill before the save (null for a new bill) and the record to be stored, given the booked voucher
// use as the server returns it with the bill ("temp_coupon_voucher_id", "temp_coupon_voucher_amount").
void bookVoucherUse(EntityStore &store, const EntityStore::Json &before, EntityStore::Json &record);

// Marks each parked line that an active redeem line of the saved bill names as redeemed by that line.
void markRedeemed(EntityStore &store, const EntityStore::Json &saved);

} // namespace sale_uses
