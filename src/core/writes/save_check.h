#pragma once

// A post whose outcome is not known (a time-out, a dropped connection, a 5xx: the server may have committed
// it) is never simply posted again. The page reads back whether its record is there before anything else
// of that record is posted: each record kind has one small check that answers "found" (the record as the
// server holds it), "not there", or that it could not read, with what its read answered. The checks' answers
// and what the pages say while they run live here; unsettled_posts.h keeps such a post and runs its check.

#include "core/reads/read_answer.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace save_check {

// What the cashier is told when a check read the server and the post is not there: after a fault the server
// answered (5xx, its message translated in `reply`) it did not keep the save; after no answer, or an answer that was
// not the record, the save did not reach the server. Either way it may be pressed again.
QString notThere(int statusCode, const QString &reply);

// "The save may have gone through. Checking with the server..." under the page's title.
void sayChecking(const QString &title);
// Takes the text of sayChecking off the screen, so that what follows the check shows.
QCoro::Task<void> clearChecking();
// The end of a check that found nothing: not there gives the save's own failure (it may be made again); a
// check that could not read says that nothing was sent again.
void sayNotFound(const QString &title, bool read, const QString &failureMessage);
// The end of a check whose read failed: what that read answered (`failure`), that `what` may have gone
// through, and that nothing was sent again. Without a failure it is sayNotFound's.
void sayNotRead(const QString &title, const QString &failure, const QString &what);

template <class T> using Check = std::function<QCoro::Task<server_read::Answer<T>>()>;

} // namespace save_check
