#pragma once

// The bill posts this station kept unsettled (an answer lost, a page left, the terminal started again), settled
// when the table plan or the sale screen opens: before anything is keyed the cashier is told what became of each.
// Saved: with its amount and time, and the steps that follow its success are taken then (its kitchen tickets,
// receipt, drawer, history). Not there: it must be keyed again. Still not known: it may have gone through. A post
// still not known stays kept; it blocks nothing but the next post of its own bill. A road of several posts left
// unfinished (bill_road.h) is settled first, with its own posts: finished, or every bill it changed put back.

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QString>

namespace kept_bill_posts {

// Settles every kept bill post of this station and tells the cashier; a call while one runs waits for it.
QCoro::Task<void> settleAll();
// Waits until a settleAll that runs has ended; at once when none runs.
QCoro::Task<void> whileSettling();
bool isSettling();

} // namespace kept_bill_posts
