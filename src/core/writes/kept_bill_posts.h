#pragma once

// The bill posts this station kept unsettled (an answer lost, a page left, the terminal started again), settled
// when the table plan or the sale screen opens: before anything is keyed the cashier is told what became of each.
// Saved: with its amount and time, and the steps that follow its success are taken then (its kitchen tickets,
// receipt, drawer, history). Not there: it must be keyed again. Still not known: it may have gone through. A post
// still not known stays kept; it blocks nothing but the next post of its own bill.

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QString>

namespace kept_bill_posts {

// A merge whose merged-away bill was posted but whose target could not take its lines: the merged-away bill
// (`postedAway`, as the server holds it after that post) is posted back as it was read (`restore`, the body), so
// that its lines and payments are on an open bill again. True when the server took it.
QCoro::Task<bool> putMergedAwayBack(SaleModel postedAway, QString restore);

// Settles every kept bill post of this station and tells the cashier; a call while one runs waits for it.
QCoro::Task<void> settleAll();
// Waits until a settleAll that runs has ended; at once when none runs.
QCoro::Task<void> whileSettling();
bool isSettling();

} // namespace kept_bill_posts
