#pragma once

#include "core/app/app.h"

#include <QString>
#include <optional>

// What every entry of the history service shares.
namespace history_parts {

// The station an entry names.
QString station();
// Who a record names as its maker (who created, changed, closed or deleted it), as the users list writes that name;
// `otherwise` when it names nobody. Whoever is signed in when the record is found later has nothing to do with it.
QString namedIn(const std::optional<QString> &by, const QString &otherwise);
// The name of the station's shift for a record of `shiftId`, only while it is that shift: a record saved in an
// earlier shift and found now is not named after this one.
std::optional<QString> shiftNameOf(const std::optional<QString> &shiftId);
// The record's own period, else the station's.
std::optional<QString> orCurrent(const std::optional<QString> &id, const std::optional<QString> &current);
// Posts the entry; started and not awaited: the action goes on while the entry is in flight.
void post(const std::optional<QString> &user, const QString &sentence, const QString &title,
    std::optional<DateTime> date, App::SaveHistoryOptions options = {});

} // namespace history_parts
