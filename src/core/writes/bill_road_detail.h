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

// Reads into `own` the voucher of the coupon the bill put back holds (`bill`, as putBackBase makes it: the coupon it
// held as read, or one another station applied since), and the parked lines its redeem lines name; anything but fresh
// when one could not be read (the put-back waits for the server).
QCoro::Task<SaleFreshness> readStillOwn(SaleModel bill, std::shared_ptr<StillOwn> own);

// A copy found by a read back holds more than the road's post `sent`: a line or payment the post did not carry, a line
// or a field of the bill changed since, the bill closed or deleted since (bill_road_found.cpp).
bool holdsMoreThan(const SaleModel &found, const SaleModel &sent);
// `base` (the bill as read) with what the server's copy `now` holds beyond the road's post `sent` carried onto it: the
// other station's lines and payments, its changes of the lines and payments the bill held as read, of its own fields.
// Nothing when that cannot be carried (the bill closed or deleted since, a line or payment the road brought in
// changed).
std::optional<SaleModel> carried(SaleModel base, const SaleModel &sent, const SaleModel &now);
// The bill a put-back of `b` starts from: as read, with what another station saved after the road's post carried onto
// it when the road found that save and it can be carried (`now` the server's copy holding it; `theirsKept` says so);
// nothing for a bill the road made.
std::optional<SaleModel> putBackBase(const Bill &b, const SaleModel &now, bool *theirsKept = nullptr);

// What another station voided or deleted on purpose after the road's post `sent`, as the server's copy `found` holds
// it: the lines (units of each product the post carried live and the copy holds voided) and the payments (by id, lower
// case); everything the post carried when the copy is deleted.
struct Voided
{
    std::vector<SaleProductModel> lines;
    QStringList payments;
};
Voided voidedSince(const SaleModel &found, const SaleModel &sent);

// What the road put on bills it leaves as the server holds them (another station saved them since): those lines and
// payments stay there, so the put-back of the bills they came from leaves them out.
struct Staying
{
    std::vector<SaleProductModel> lines;
    QStringList payments; // by id, lower case

    void add(const Bill &left);
    // Takes what stays elsewhere off `bill`: a line's units by its id or origin, a payment by its id. True when it
    // took something.
    bool leaveOut(SaleModel &bill) const;
};

// The body that puts a bill back, `now` being the server's copy just before: a bill the road read goes back as read
// (with what another station saved since kept on it, when the road found that save: `theirsKept` says so), its coupon
// held to what the voucher still has (with what `now` holds of it), its redeems of parked lines redeemed elsewhere and
// what stays on a bill left as it is left out; a bill the road made goes back deleted, without lines or coupon.
QString putBackBody(
    const Bill &b, const SaleModel &now, const StillOwn &own, const Staying &staying, bool *theirsKept = nullptr);

} // namespace bill_road::detail
