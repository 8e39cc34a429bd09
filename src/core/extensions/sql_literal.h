#pragma once

#include <QString>

namespace sql_literal {

// A text argument of a stored procedure as the procedures without the N prefix take it: in single
// quotes, each quote inside doubled ("O'Hara" gives 'O''Hara').
inline QString quoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

} // namespace sql_literal
