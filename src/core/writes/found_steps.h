#pragma once

// What follows a save of each record kind that went through, wherever it ends: on its own page after its answer or its
// check, on the page that finds it kept by another form of its kind, at a close that settles the saves of its period,
// at the opening of the home screen. One step per kind, so that the roads cannot drift apart: each writes the kind's
// one history entry from what the post carried (its body, and what was kept with it: the copy an edit was made from,
// who made it where the body does not say), never from a page or a signed-in user as they are when it is found.
//
// Each step takes the post (unsettled_posts.h) and the record the server holds (the answer, or what its check found).

#include "core/models/expense_models/expense_model.h"
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QString>

namespace found_steps {

// Kept with a movement's delete: the reason given for it.
inline constexpr char kReason[] = "reason";
// Kept with a movement's delete: the shift and the day it was deleted in.
inline constexpr char kShiftId[] = "cashier_shift_id";
inline constexpr char kDayId[] = "working_day_id";

// The post a write of `kind` ended with: what it posted and what was kept with it.
template <class T> unsettled::Post postOf(const QString &kind, const writes::Outcome<T> &written)
{
    return unsettled::Post { kind, QString(), written.body, written.context };
}

void expense(const unsettled::Post &post, const ExpenseModel &found);
void movement(const unsettled::Post &post, const CashDrawerAmountInfoModel &found);
void movementDeleted(const unsettled::Post &post, const CashDrawerAmountInfoModel &found);
void dayStarted(const unsettled::Post &post, const WorkingDayModel &found);
void shiftStarted(const unsettled::Post &post, const CashierShiftModel &found);
// A close's step says whether it was a close of the period's work: a start withdrawn for one made elsewhere at the
// same moment (closed and marked deleted) is not, and takes neither an entry nor close reports.
bool dayClosed(const unsettled::Post &post, const WorkingDayModel &found);
bool shiftClosed(const unsettled::Post &post, const CashierShiftModel &found);

} // namespace found_steps
