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
// A bill with an id is read by its id: the post went through when the server stamped the bill again since this
// station read it and holds every change the post made as posted: the bill's own fields, lines added, voided or
// changed (quantity, price, portion, note, seat, free, discount, modifiers, park), payments added or voided.
// A new bill is looked for among the bills of the posting station's cashier shift by the same creator (of the
// same table when it has one), leaving out `knownIds`: one created at the same moment with the same lines and
// payments, and the same check-in, is the bill posted.
QCoro::Task<save_check::Answer<SaleModel>> reconcileSaleSave(QString body, std::vector<QString> knownIds = {});

// Whether the server's copy of a bill already holds what the save body `body` would post: the same status, every
// change it makes to the bill's own fields and the lines, and a payment of each type and amount it adds (a payment
// made again for a second press carries a time of its own).
bool holdsSalePost(const SaleModel &held, const QString &body);

// The server's line `held` is the line posted as `posted` (product, portion, time, quantity, price, void).
bool samePostedLine(const SaleProductModel &held, const SaleProductModel &posted);

// The lines of `onScreen` that are not yet saved and that `saved` does not hold (matched as the reconciling read
// matches them).
std::vector<SaleProductModel> linesNotIn(const SaleModel &onScreen, const SaleModel &saved);
