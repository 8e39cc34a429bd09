#pragma once

// The kept posts (unsettled_posts.h) that move a working period's cash, which the close of that shift or day settles,
// or names, before it compares the count (kept_period_posts.h). Each kind says whether a post of it moves cash and
// which period it names:
//
//   - an expense, a drawer movement and a movement's delete: the period their body names;
//   - a bill post whose bill holds a payment, as posted or as this station read it just before the post (a payment
//     taken, changed or taken off, a paid bill deleted): the period the bill was saved into and the one it was opened
//     in. A post of a road of several posts (a split, a merge) moves lines and payments between bills, never cash
//     into or out of the drawer: it is settled with its road, when the table plan or the sale screen opens;
//   - a voucher save that adds a top-up paid in cash, or changes one: the period each such top-up was made in;
//   - a voucher's refund, paid out of the drawer: the period it marks.
//
// A payment type of the "Cash" group moves the drawer's cash; one whose group is not known is taken as cash, so that
// nothing that may have moved it is overlooked.

#include "core/writes/unsettled_posts.h"

#include <QString>
#include <vector>

namespace kept_cash_posts {

// The kinds a close settles, in the order it settles them: the record kinds first, then the bill posts (those of each
// bill kind in turn), the top-ups and the refunds.
const std::vector<QString> &recordKinds();
const std::vector<QString> &billKinds();
const QString &topUpKind();
const QString &refundKind();
// Every one of them.
const std::vector<QString> &kinds();

// Whether `post` moves the cash of the period whose id is `periodId` in `field` (kept_period_posts::kShiftField or
// kDayField). A post that moves cash and names no period may be of this one.
bool ofPeriod(const unsettled::Post &post, const char *field, const QString &periodId);

} // namespace kept_cash_posts
