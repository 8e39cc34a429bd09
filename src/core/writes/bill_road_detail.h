#pragma once

// The parts of a road of several posts (bill_road.h) its own files share: how its intent is kept among the unsettled
// posts (bill_road_intent.cpp), and what its put-back writes (bill_road_back.cpp). A bill the road read goes back as
// read, but only with what is still the road's: its first posts gave back to records other bills share what the bill
// took of them (a voucher's credit, a parked line's redeem), and another station may have taken it meanwhile, so
// those records are read again just before the put-back.

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/writes/bill_road.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace bill_road::detail {

// The intent as its kept post holds it, and back; nothing when a kept post cannot be read as one.
Json contextOf(const Intent &in);
std::optional<Intent> intentOf(const unsettled::Post &post);
// A text field of a kept post's context; empty when it is not one.
QString jsonText(const Json &j, const char *key);

// What a put-back read again with its bill.
struct StillOwn
{
    std::optional<CouponVoucherModel> voucher; // the voucher its coupon pays from, as it stands now; none: gone
    QStringList redeemedElsewhere; // its redeem lines whose parked lines another bill redeemed meanwhile
};

// Reads into `own` the voucher of the coupon the bill held as read, and the parked lines its redeem lines name;
// anything but fresh when one could not be read (the put-back waits for the server).
QCoro::Task<SaleFreshness> readStillOwn(SaleModel asRead, std::shared_ptr<StillOwn> own);

// The body that puts a bill back, `now` being the server's copy just before: a bill the road read goes back as read,
// its coupon held to what the voucher still has (with what `now` holds of it), its redeems of parked lines redeemed
// elsewhere left out; a bill the road made goes back deleted, without lines or coupon.
QString putBackBody(const Bill &b, const SaleModel &now, const StillOwn &own);

} // namespace bill_road::detail
