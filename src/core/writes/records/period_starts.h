#pragma once

#include "core/models/organisation_models/station_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/record_write.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// What follows a day's or a shift's start on the page that started it.
//
// A drawer holds one open day and one open shift. Two stations that start one at the same moment both read the drawer
// empty before either posts; so after a start's answer the drawer is read again, and of two open the later made (the
// server's number, given in the order it took them) gives way to the earlier: the station that made it withdraws it,
// as the close does (closed, and marked deleted, so that no list shows it as a period that was worked in).
//
// A start kept with its outcome unknown and found later, while the page holds what was typed since (a recount, a
// note), leaves that on the page, unsaved: the next press is an edit of the started day or shift, read first (closed
// or changed elsewhere refuses it), never a second start.
namespace period_starts {

inline constexpr char16_t kDayEditKind[] = u"working_day_edit";
inline constexpr char16_t kShiftEditKind[] = u"cashier_shift_edit";

// Whether `a` was made before `b` on the server: by the number the server gave each (in the order it took them), then
// by the moment each was made, then by id, so that every station puts two periods in the same order.
bool madeBefore(const WorkingDayModel &a, const WorkingDayModel &b);
bool madeBefore(const CashierShiftModel &a, const CashierShiftModel &b);

// The drawer read again after `mine` was started: the period open there that was made before it, which `mine` gives
// way to; nothing when `mine` is the first open (or the read failed: nothing is withdrawn on a guess).
QCoro::Task<std::optional<WorkingDayModel>> earlierDay(StationModel station, WorkingDayModel mine);
QCoro::Task<std::optional<CashierShiftModel>> earlierShift(StationModel station, CashierShiftModel mine);

// The write that withdraws a start that gave way: the period closed by `by` at `station` and marked deleted, read first
// as a close is (closed elsewhere, nothing is posted).
record_write::Write<WorkingDayModel> dayWithdrawWrite(
    const QString &title, const WorkingDayModel &day, const QString &by, const StationModel &station);
record_write::Write<CashierShiftModel> shiftWithdrawWrite(
    const QString &title, const CashierShiftModel &shift, const QString &by, const StationModel &station);

// The edit of a started day (its opening count and note, nothing else of it is posted) or shift, made over the copy
// `read` (the server's, with what this station posted): read first, closed, deleted or changed elsewhere refuses it.
record_write::Write<WorkingDayModel> dayEditWrite(
    const QString &title, const WorkingDayModel &day, const WorkingDayModel &read, const QString &amount);
record_write::Write<CashierShiftModel> shiftEditWrite(
    const QString &title, const CashierShiftModel &shift, const CashierShiftModel &read);

// A started day (with its movements) or shift read by its id, as the server holds it now.
QCoro::Task<server_read::Answer<WorkingDayModel>> startedDay(QString workingDayId);
QCoro::Task<server_read::Answer<CashierShiftModel>> startedShift(QString cashierShiftId);

// The checks of a kept edit: the period read by its id holds what the edit typed (a day's opening count too).
QCoro::Task<server_read::Answer<WorkingDayModel>> findKeptDayEdit(unsettled::Post post);
QCoro::Task<server_read::Answer<CashierShiftModel>> findKeptShiftEdit(unsettled::Post post);

} // namespace period_starts
