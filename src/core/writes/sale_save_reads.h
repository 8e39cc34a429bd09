#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/reads/read_answer.h"
#include "core/writes/sale_save_freshness.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// What a bill takes from records other stations share, read again just before the bill is saved: the voucher its
// coupon pays from and the parked lines it redeems. Both were read when the cashier applied them; another station
// may have used them since, and the server books what it is sent.
namespace sale_save_reads {

// The voucher still covers what the coupon pays of the bill (counting back what this bill, and a bill merged away
// from it, took from it at their last save), and no parked line that the bill redeems anew was redeemed elsewhere.
// A parked line redeemed by a line of `held` (the lines a split or merge moves, among them the one a new part of a
// redeem line was cut from) is this bill's own redeem, not a new one. Anything but fresh (Told) when the save must
// not go on: the cashier was told under title and the bill stays as it is on screen.
QCoro::Task<SaleFreshness> stillAvailable(
    SaleModel bill, std::optional<SaleModel> mergedAway, QString title, QStringList held = {});

// The voucher the bill's coupon pays from, read again by its code: not there when no voucher answers to it (it was
// deleted) or it is another voucher now. Not read: the failure as the cashier is told it.
QCoro::Task<server_read::Answer<CouponVoucherModel>> readVoucherOf(SaleModel bill);
// The parked line a redeem line names, read again by its id: not there when it is gone. Not read: the failure as the
// cashier is told it.
QCoro::Task<server_read::Answer<SaleProductModel>> readParked(QString parkedId);

} // namespace sale_save_reads
