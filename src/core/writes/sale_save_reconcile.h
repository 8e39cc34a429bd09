#pragma once

#include "core/models/sale_models/sale_model.h"
#include "core/writes/bill_write.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

// Reads back the bill posted as `body` (the exact text sent to "Sale/Save"): found, the bill as the server holds it
// (the post went through); read but not found, the same post may be sent again; not read, nothing may be posted in
// its place yet.
// A bill with an id is read by its id. The post went through when the server stamped the bill again since `before`
// (the copy this station read just before posting it) and shows the post's own changes against that copy: its new
// lines (by their origin, voided or changed since or not), the lines it voided or changed, its payments, the header
// fields it changed (bill_post_changes.h). What another station changed since is no part of it. Without `before` (a
// post kept by an older version of the station) every change is compared as posted.
// A new bill is looked for among the bills this station's creator made around that day, leaving out the ids the
// post's context knew ("known_ids"): the one made with the posted bill's own identity (station, creator, moment,
// check-in), wherever it stands now, that holds what was posted (more added since or not). Another made alike in the
// same second that differs from it is never taken for it without a word (kept_twins.h).
QCoro::Task<server_read::Answer<SaleModel>> reconcileSaleSave(
    unsettled::Post post, std::optional<SaleModel> before = std::nullopt);

// Reads back a kept check-in of a table (its post and the bills its table held then, "known_ids"): among the bills
// made as it was, the one that holds it as posted (its table, sale type and guests). A bill made alike on another
// table, or changed since, may be another check-in of its waiter in the same second: that is never taken for it
// without a word (kept_twins.h).
QCoro::Task<server_read::Answer<SaleModel>> reconcileCheckIn(unsettled::Post post);

// Whether a kept body can be read as the post of a bill: a saved bill with a usable id, or a new bill with the station
// and the moment that identify it.
bool readsAsBillPost(const QString &body);

// Whether the server's copy of a bill already holds what the save body `body` would post: the same status, every
// change it makes to the bill's own fields and the lines, and a payment of each type and amount it adds (a payment
// made again for a second press carries a time of its own).
bool holdsSalePost(const SaleModel &held, const QString &body);
// The same for a body made after `earlier`, a post of the same bill found on the server (`held`): nothing `body`
// changed since `earlier` is missing from `held`. What another station changed since on `held` does not count.
bool holdsSalePost(const SaleModel &held, const QString &body, const QString &earlier);

// The server's line `held` is the line posted as `posted` (product, portion, time, quantity, price, void).
bool samePostedLine(const SaleProductModel &held, const SaleProductModel &posted);

// The lines of `onScreen` that are not yet saved and that `saved` does not hold: a line `saved` holds with the origin
// this station gave it (voided or changed since or not) is on it already.
std::vector<SaleProductModel> linesNotIn(const SaleModel &onScreen, const SaleModel &saved);
