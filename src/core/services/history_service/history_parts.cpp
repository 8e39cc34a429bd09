/*
 * Settles the user, shift and period that a history entry names, then hands the finished entry to
 * App::saveHistory. Values kept with a record win over the station's current ones, which serve
 * only as a fallback.
 */
#include "core/services/history_service/history_parts.h"

#include "core/models/optional_values.h"
#include "core/reads/open_period.h"

namespace history_parts {

using optional_values::text;

QString station()
{
    return text(App::currentStation.station_name_en);
}

QString namedIn(const std::optional<QString> &by, const QString &otherwise)
{
    const QString named = text(by).trimmed();
    if (named.isEmpty())
        return otherwise;
    // A record may hold a username or a numeric id: both "ANN" and "7" give "Ann" when user 7 is
    // Ann. A name not in the list is returned trimmed.
    for (const UserModel &u : App::userList) {
        const QString username = text(u.username);
        if (username.compare(named, Qt::CaseInsensitive) == 0 || (u.id && QString::number(*u.id) == named))
            return username.isEmpty() ? named : username;
    }
    return named;
}

namespace {

bool isCurrentShift(const std::optional<QString> &shiftId)
{
    const QString id = text(shiftId);
    return id.isEmpty() || id.compare(text(App::currentCashierShift.id), Qt::CaseInsensitive) == 0;
}

// Both parameters are taken by value because the caller does not await this and returns while the
// read is still running.
QCoro::Task<void> readThenWrite(QString shiftId, std::function<void(const std::optional<QString> &)> write)
{
    auto reading = open_period::cashierShift(std::move(shiftId));
    const server_read::Answer<CashierShiftModel> shift = co_await reading;
    write(shift.found ? shift.found->shift_name : std::nullopt);
}

} // namespace

void withShiftName(const std::optional<QString> &shiftId, const std::optional<QString> &kept,
    std::function<void(const std::optional<QString> &name)> write)
{
    // Presence decides, not content, so a kept but empty name is written as it is. In this branch
    // and the next, write runs before the method returns.
    if (kept) {
        write(kept);
        return;
    }
    if (isCurrentShift(shiftId)) {
        write(App::currentCashierShift.shift_name);
        return;
    }
    readThenWrite(text(shiftId), std::move(write));
}

std::optional<QString> orCurrent(const std::optional<QString> &id, const std::optional<QString> &current)
{
    return text(id).isEmpty() ? current : id;
}

void post(const std::optional<QString> &user, const QString &sentence, const QString &title,
    std::optional<DateTime> date, App::SaveHistoryOptions options)
{
    App::saveHistory(user, sentence, title, date, std::move(options));
}

} // namespace history_parts
