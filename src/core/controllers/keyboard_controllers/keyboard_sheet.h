#pragma once

#include <QString>
#include <functional>

// Opening the on-screen keyboard as a bottom sheet through the Ui port. The sheet's arguments:
// "title" (already translated; the hint of its text row), "text" (initial text), "isNumeric",
// "readOnly" and "onAccept" (a UiValueCallback that receives the final text as a QString).
namespace keyboard_sheet {
inline const QString name = QStringLiteral("keyboard");
inline const QString argTitle = QStringLiteral("title");
inline const QString argText = QStringLiteral("text");
inline const QString argIsNumeric = QStringLiteral("isNumeric");
inline const QString argReadOnly = QStringLiteral("readOnly");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace keyboard_sheet

// Opens the keyboard sheet and returns at once; onAccept runs, after the sheet closed, only when the
// user accepts. Does nothing when no Ui is installed.
void showKeyboardSheet(const QString &title, std::function<void(const QString &)> onAccept, const QString &text = {},
    bool isNumeric = false, bool readOnly = false);
