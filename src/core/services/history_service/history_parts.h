#pragma once

#include "core/app/app.h"

#include <QString>
#include <functional>
#include <optional>

// What every entry of the history service shares.
namespace history_parts {

// The station an entry names.
QString station();
// Who a record names as its maker (who created, changed, closed or deleted it), as the users list writes that name;
// `otherwise` when it names nobody. Whoever is signed in when the record is found later has nothing to do with it.
QString namedIn(const std::optional<QString> &by, const QString &otherwise);
// Runs `write` with the name of the shift `shiftId` (none: the station's): `kept` (the name kept with a post as it
// went), else the station's shift while it is that one, else the shift read by its id (a save of an earlier shift
// found later, kept without its name, is never named after the station's; nothing when it cannot be read). The read is
// started, not awaited, as the entries are.
void withShiftName(const std::optional<QString> &shiftId, const std::optional<QString> &kept,
    std::function<void(const std::optional<QString> &name)> write);
// The record's own period, else the station's.
std::optional<QString> orCurrent(const std::optional<QString> &id, const std::optional<QString> &current);
// Posts the entry; started and not awaited: the action goes on while the entry is in flight.
void post(const std::optional<QString> &user, const QString &sentence, const QString &title,
    std::optional<DateTime> date, App::SaveHistoryOptions options = {});

} // namespace history_parts
