#pragma once

#include "entity_store.h"

#include <QString>

// "sp_check_bill_closed" as the server answers it: the parameter is "'" + Base64 of a JSON list of
// {"sale_id", "last_modified_date" ("yyyy-MM-dd HH:mm:ss.zzz", local)} + "'". The answer is "0" when every
// bill is stored, open, not deleted and not modified since that date, else "1".
namespace bill_closed_check {

QString answer(const EntityStore &store, const QString &parameter);

} // namespace bill_closed_check
