#pragma once

#include "core/models/organisation_models/station_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/reads/read_answer.h"

#include <QCoroTask>
#include <optional>
#include <vector>

// The working day a station works in where shifts are managed, as the home screen reads it: the newest open
// day of the station's cash drawer (of any drawer for an order station) with its open cashier shifts.
namespace open_period {

// The open day, "not there" when none is open, unreadable when the read failed. It is also the check of a
// day start whose outcome is not known: a day found is adopted and its opening cash not posted again.
QCoro::Task<server_read::Answer<WorkingDayModel>> openWorkingDay(StationModel station);
// The check of a shift start whose outcome is not known: the open shift of the open day.
QCoro::Task<server_read::Answer<CashierShiftModel>> openCashierShift(StationModel station);

// Every day and every shift open on the station's drawer (of any drawer for an order station), as the server lists
// them; nothing when the read failed. Read after a start's answer: two stations may have started one each.
QCoro::Task<std::optional<std::vector<WorkingDayModel>>> openWorkingDays(StationModel station);
QCoro::Task<std::optional<std::vector<CashierShiftModel>>> openCashierShifts(StationModel station);

// A shift read by its id, open or closed; an id that is not one is never sent (not read).
QCoro::Task<server_read::Answer<CashierShiftModel>> cashierShift(QString cashierShiftId);

// The first open shift of a day, when it has one.
std::optional<CashierShiftModel> openShiftOf(const WorkingDayModel &day);

} // namespace open_period
