#pragma once

#include "core/app/save_check.h"
#include "core/app/unsettled_posts.h"
#include "core/controllers/sale_controllers/sale_save_post.h"
#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

// What the server holds of a bill post whose answer was lost (a time-out, a dropped connection, a 5xx): found,
// the bill as the server holds it (the post went through); read but not found, the same post may be sent again;
// not read, nothing may be posted in its place yet.
using BillAnswer = save_check::Answer<SaleModel>;

inline bool isNotThere(const BillAnswer &answer)
{
    return answer.read && !answer.found;
}

// Reads back the bill posted as `body` (the exact text sent to "Sale/Save").
// A bill with an id is read by its id: the post went through when the server stamped the bill again since this
// station read it and holds every change the post made (header, lines added, voided, re-quantified or re-priced,
// payments added or voided) as posted.
// A new bill is looked for among the bills of the posting station's cashier shift by the same creator (of the
// same table when it has one), leaving out `knownIds`: one created at the same moment with the same lines and
// payments, and the same check-in, is the bill posted.
QCoro::Task<BillAnswer> reconcileSaleSave(QString body, std::vector<QString> knownIds = {});

// Settles a kept bill post (core/app/unsettled_posts.h) as the sale screens show it: the save may have gone through
// and is being checked, then, once that is cleared, the post's own failure (`failureKey`) when it was not kept, or
// that the server could not be asked and nothing was sent again. The post's context may name `known_ids`, bills
// that are not the one posted.
QCoro::Task<BillAnswer> settleSalePost(unsettled::Post post, QString title, QString failureKey);

// A bill post to keep as unsettled.
unsettled::Post salePost(
    const QString &kind, const QString &key, const QString &body, const std::vector<QString> &knownIds = {});

// Whether the server's copy of a bill already holds what the save body `body` would post: the same status,
// closed and deleted alike, every change it makes to the header and the lines, and a payment of each type and
// amount it adds (a payment made again for a second press carries a time of its own).
bool holdsSalePost(const SaleModel &held, const QString &body);

// A new bill the server kept from an earlier post is the order the page would post now, keyed again after the
// terminal started again: the same sale type, table, status, lines (product, portion, quantity, price, void) and
// payments, made at other moments.
bool isSameOrderKeyedAgain(const SaleModel &held, const QString &body);

// The server's line `held` is the line posted as `posted` (product, portion, time, quantity, price, void).
bool samePostedLine(const SaleProductModel &held, const SaleProductModel &posted);

// The lines of `onScreen` that are not yet saved and that `saved` does not hold (matched as the reconciling read
// matches them).
std::vector<SaleProductModel> linesNotIn(const SaleModel &onScreen, const SaleModel &saved);
