#pragma once

#include <QString>

// The note picker, opened full screen by name through the Ui port (navigate). Arguments:
// "noteCategoryId" (int), "text" (the starting text), "productId" (int, 0 for none), "isRequired" (bool)
// and "onSelected" (a UiValueCallback given the chosen note as a QString). Accepting calls onSelected
// and leaves the page open: the caller closes it (Ui back) when it is done with the note; closing the
// page without a choice calls nothing.
namespace note_screen {
inline const QString route = QStringLiteral("NoteScreen");
inline const QString argNoteCategoryId = QStringLiteral("noteCategoryId");
inline const QString argText = QStringLiteral("text");
inline const QString argProductId = QStringLiteral("productId");
inline const QString argIsRequired = QStringLiteral("isRequired");
inline const QString argOnSelected = QStringLiteral("onSelected");
} // namespace note_screen
