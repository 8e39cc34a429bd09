#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/reads/coupon_voucher_read.h"
#include "core/writes/record_write.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

// A voucher's writes: its save with its top-ups, and its delete; what each answer must carry and the checks of a
// post whose outcome is not known.
namespace voucher_check {

inline constexpr char16_t kKind[] = u"coupon_voucher";
inline constexpr char16_t kDeleteKind[] = u"coupon_voucher_delete";

// The voucher `sent` (with its top-ups) to "CouponVoucher/save", kept under its page's key with `known`, the ids of
// the top-ups it held that were saved before, and `read`, those top-ups as the page read them. Told as the top-ups it
// adds. `readFirst` is the page's own read before the post (the voucher unchanged since the page read it).
record_write::Write<CouponVoucherModel> saveWrite(const QString &title, const CouponVoucherModel &sent,
    const QString &formKey, const std::vector<QString> &known, const std::vector<CouponVoucherTransactionModel> &read,
    record_write::Read readFirst);
// The delete of `voucher` ("CouponVoucher/delete/" and its id), kept under its id.
record_write::Write<CouponVoucherModel> deleteWrite(const QString &title, const CouponVoucherModel &voucher);

bool readsAsPost(const unsettled::Post &post);

// Whether a kept save is of this voucher (by its id, a new one by its code).
bool isOfVoucher(const unsettled::Post &post, const CouponVoucherModel &voucher);

// The check of a voucher save whose outcome is not known. `sent` is the voucher as posted, `known` the ids of the
// top-ups it held that were saved before and `read` those top-ups as the page read them: the save went through when
// the server holds the voucher (found by its id, a new one by its code) with a new top-up for each one that was sent
// unsaved, made by this station at the moment it made it (whatever its amount now), and what the post changed on the
// saved ones.
QCoro::Task<server_read::Answer<CouponVoucherModel>> findSaved(
    CouponVoucherModel sent, std::vector<QString> known, std::vector<CouponVoucherTransactionModel> read = {});
// A top-up the server holds made as `sent` was: by this station's drawer and shift at the moment it made it.
bool isMadeAs(const CouponVoucherTransactionModel &held, const CouponVoucherTransactionModel &sent);
// A voucher's own fields and its top-ups', each marked by who may rewrite it (record_fields.h).
const record_fields::Fields<CouponVoucherModel> &voucherFields();
const record_fields::Fields<CouponVoucherTransactionModel> &topUpFields();
// Whether the page holds a change a person made since `posted` (a top-up added, removed or changed).
bool typedSince(const CouponVoucherModel &posted, const CouponVoucherModel &page);
// What was typed on the page since `posted`, carried onto `found` (the server's copy of the voucher), top-up by top-up
// and field by field: the rest, its own fields included, stays as the server holds it.
CouponVoucherModel carried(
    const CouponVoucherModel &found, const CouponVoucherModel &posted, const CouponVoucherModel &page);
// The copy a carried save is compared with before its post: the server's copy with what the post typed on each top-up.
CouponVoucherModel postedAsFound(const CouponVoucherModel &found, const CouponVoucherModel &posted);
// The carry of the page `page` gives.
record_write::Carry<CouponVoucherModel> carryOf(std::function<std::optional<CouponVoucherModel>()> page);
// findSaved over a kept post.
QCoro::Task<server_read::Answer<CouponVoucherModel>> findKept(unsettled::Post post);
// The top-ups whose money a kept save moves: each one it adds, and each saved one whose amount, payment or removal it
// changes (as the page read it and as posted).
std::vector<CouponVoucherTransactionModel> topUpsMoved(const unsettled::Post &post);
// The check of a kept delete: found (the voucher as the page held it) when the server holds it deleted or no longer
// has it.
QCoro::Task<server_read::Answer<CouponVoucherModel>> findDeleted(unsettled::Post post);

} // namespace voucher_check
