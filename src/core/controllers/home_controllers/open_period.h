#pragma once

#include "core/models/organisation_models/station_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <optional>

// The working day a station works in where shifts are managed, as the home screen reads it: the newest open
// day of the station's cash drawer (of any drawer for an order station) with its open cashier shifts.
namespace open_period {

// The open day, "not there" when none is open, unreadable when the read failed. It is also the check of a
// day start whose outcome is not known: a day found is adopted and its opening cash not posted again.
QCoro::Task<save_check::Answer<WorkingDayModel>> openWorkingDay(StationModel station);
// The check of a shift start whose outcome is not known: the open shift of the open day.
QCoro::Task<save_check::Answer<CashierShiftModel>> openCashierShift(StationModel station);

// A day or shift start posted with an outcome that is not known is kept under the station's drawer until it is
// settled; the start page settles it before it posts again. The station is kept with it, for its check.
inline constexpr char16_t kDayKind[] = u"working_day";
inline constexpr char16_t kShiftKind[] = u"cashier_shift";
QString keyOf(const StationModel &station);
unsettled::Post postOf(const char16_t *kind, const StationModel &station, const QString &body);
QCoro::Task<save_check::Answer<WorkingDayModel>> findKeptDay(unsettled::Post post);
QCoro::Task<save_check::Answer<CashierShiftModel>> findKeptShift(unsettled::Post post);

// The first open shift of a day, when it has one.
std::optional<CashierShiftModel> openShiftOf(const WorkingDayModel &day);

} // namespace open_period
