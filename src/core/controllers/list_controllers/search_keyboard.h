#pragma once

#include <QString>
#include <functional>

class QObject;

namespace search_keyboard {

// Opens the keyboard sheet of a list's search on its keyword; the typed text reaches `onText` only while
// `owner`, the list's controller, is still there.
void show(QObject *owner, const QString &keyword, std::function<void(const QString &)> onText);

} // namespace search_keyboard
