#pragma once

// The kept posts of a working period (unsettled_posts.h), settled where their own page cannot:
//
//   - a close of a shift or a day settles first the posts this station kept for that shift or day that move its cash
//     (kept_cash_posts.h: expenses, drawer movements and their deletes, bills that hold a payment, top-ups paid in
//     cash, refunds), each by its own check: found, the drawer holds it and the count is compared with it (a bill
//     found ends as after its success: its receipt, the drawer); not there, it is dropped. Those that stay unknown are
//     named, and the cashier decides whether to close anyway. The drawer's kept starts are settled there too (its own
//     period's among them), and do not hold the close.
//   - the opening of the home screen settles the posts whose page can no longer open: a day's or a shift's start (its
//     page opens only while nothing is open), a close (its page opens only on the open period), a shift's counted
//     cash and an edit of a started period. What became of each is told; a close found ends with its close reports
//     as its page ends (close_reports.h).
//
// Whatever is found ends as its page ends it: its kind's found step (found_steps.h) writes its one history entry,
// named for who made it.
//
// Each goes through the one settle of every kept post (record_write::settleOthers).

#include "core/app/ui_port.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace kept_period_posts {

// The body field that names the period a cash post went into.
inline constexpr char kShiftField[] = "cashier_shift_id";
inline constexpr char kDayField[] = "working_day_id";

// Settles the cash posts kept for the period whose id is `periodId` in `periodField` (kShiftField or kDayField; those
// that name no period too), telling each under `title`. True when none stays unknown: the close goes on now. Else those
// still unknown are named and the cashier decides: "close anyway" runs `closeAnyway`, "wait" closes the question and
// nothing else.
QCoro::Task<bool> settleBeforeClose(QString periodField, QString periodId, QString title, UiCallback closeAnyway);

// Settles, at the home screen's opening, the kept posts of the working period whose page can no longer open.
QCoro::Task<void> settleAtOpening();

} // namespace kept_period_posts
