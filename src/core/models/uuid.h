#pragma once

#include <QString>
#include <functional>

namespace uuid {

// The id of a record not yet saved.
inline const QString kEmpty = QStringLiteral("00000000-0000-0000-0000-000000000000");

// A random version-4 UUID in lower case without braces, from the current source.
QString v4();
// A missing id counts as the all-zero id.
inline bool isEmpty(const QString &id) { return id.isEmpty() || id == kEmpty; }
bool isUuid(const QString &text);

// Tests fix ids with their own source; an empty function restores the random one.
void setSource(std::function<QString()> source);

} // namespace uuid
