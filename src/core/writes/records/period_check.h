#pragma once

#include "core/models/organisation_models/station_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/record_write.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>

// The writes of the working day and the cashier shift: their start and their close, what is read before each, what
// its answer must carry, and the checks of a post whose outcome is not known.
namespace period_check {

// A day or shift start is kept under the station's drawer (keyOf), which holds one open day and one open shift; the
// form that made it is kept with it (unsettled::kFormKey). Found, it stands for a press of that form, or of any form
// while its period is still the drawer's open one; one another form made whose period has closed since ends as the
// opening ends it (its one entry, named for its maker), told as the earlier save it was, and the press posts the new
// start.
inline constexpr char16_t kDayKind[] = u"working_day";
inline constexpr char16_t kShiftKind[] = u"cashier_shift";
// A close is kept under the day or shift it closes.
inline constexpr char16_t kDayCloseKind[] = u"close_working_day";
inline constexpr char16_t kShiftCloseKind[] = u"close_cashier_shift";

QString keyOf(const StationModel &station);

// A start refused because the drawer already holds an open day or shift: the verdict's message. A day's start tells it
// itself (the verdict is Told): started on another device, this station's own of the same date (taken), or this
// station's own left open from an earlier date (to be closed first).
inline constexpr char16_t kShiftOpenOnDrawer[] = u"cashier_shift_open_on_drawer_taken";
inline constexpr char16_t kDayOpenOnDrawer[] = u"working_day_open_on_drawer_taken";
inline constexpr char16_t kDayOpenHere[] = u"working_day_open_here_taken";
inline constexpr char16_t kDayLeftOpenHere[] = u"working_day_left_open_here";

// The start of `day` (its JSON is the body) at `station`, made on the form `formKey` (record_write::formKey, given as
// the page opened), told with its amount: the drawer's open days read first, one open there refuses it (nothing
// posted; the cashier is told whose it is).
record_write::Write<WorkingDayModel> dayStartWrite(const QString &title, const WorkingDayModel &day,
    const StationModel &station, const QString &amount, const QString &formKey);
// The start of `shift` at `station`, made on the form `formKey`: the drawer's open shifts read first, one open there
// refuses it (nothing posted).
record_write::Write<CashierShiftModel> shiftStartWrite(
    const QString &title, const CashierShiftModel &shift, const StationModel &station, const QString &formKey);
// The close of `day` (`body`, what is posted of it): the day read first, closed elsewhere nothing is posted.
record_write::Write<WorkingDayModel> dayCloseWrite(
    const QString &title, const WorkingDayModel &day, const QString &body);
// The close of `shift`: the shift read first, closed elsewhere nothing is posted.
record_write::Write<CashierShiftModel> shiftCloseWrite(const QString &title, const CashierShiftModel &shift);

// The read of a shift just before it is counted or closed: closed or deleted elsewhere refuses the post.
record_write::Read shiftStillOpen(QString cashierShiftId);

// The read of a started day or shift just before its edit: closed or deleted elsewhere refuses it (the period's words),
// and so does a field a person types that another station changed since `read`.
record_write::Read dayStillAsRead(WorkingDayModel read);
record_write::Read shiftStillAsRead(CashierShiftModel read);

// The checks of a kept start: the day or shift it made (this station's drawer and station, its creator, its moment),
// looked for among those its creator made on the days around it, closed since or not, and whatever else is open on
// the drawer now.
QCoro::Task<server_read::Answer<WorkingDayModel>> findKeptDay(unsettled::Post post);
QCoro::Task<server_read::Answer<CashierShiftModel>> findKeptShift(unsettled::Post post);

// The checks of a day's or a shift's close whose outcome is not known: the record read again by its id is found
// when the server holds it closed; open, or gone, it is not there.
QCoro::Task<server_read::Answer<WorkingDayModel>> closedWorkingDay(QString workingDayId);
QCoro::Task<server_read::Answer<CashierShiftModel>> closedCashierShift(QString cashierShiftId);

} // namespace period_check
