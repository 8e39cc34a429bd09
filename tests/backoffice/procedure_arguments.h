#pragma once

#include <QString>
#include <QStringList>

// The arguments of a stored procedure's parameter text, as the server reads them: quoted texts ('a', N'a', with
// '' standing for one quote) and bare words (0, 1), in order, separated by commas.
namespace procedure_arguments {

QStringList split(const QString &parameter);

} // namespace procedure_arguments
