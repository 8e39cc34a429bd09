#pragma once

#include "core/app/ui_port.h"

#include <QCoroTask>
#include <QString>
#include <functional>

// The note picker as every opener reaches it through the Ui port: a full page pushed by name.
//
// Arguments: "categoryNoteId" (int), "noteText" (QString, the earlier choices joined by ","; may be
// absent), "onAccept" (a UiValueCallback given the chosen texts, trimmed and joined by ",", as a
// QString), "productId" (int, 0 or absent for none) and "isRequired" (bool, false when absent).
// The page never closes itself on accept: the opener pops it (IUi::back) once it has used the text.
namespace note_screen {
inline const QString route = QStringLiteral("NoteScreen");
inline const QString argCategoryNoteId = QStringLiteral("categoryNoteId");
inline const QString argNoteText = QStringLiteral("noteText");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argProductId = QStringLiteral("productId");
inline const QString argIsRequired = QStringLiteral("isRequired");

// Pushes the page, once every dialog and sheet left open over the screen has closed (the page would lie under
// them); completes when it is popped.
QCoro::Task<QVariant> open(int categoryNoteId, QString noteText, std::function<void(const QString &)> onAccept,
    int productId = 0, bool isRequired = false);
} // namespace note_screen

// The dialog in which a new note is typed. Arguments: "title" (translated), "onAccept" and "onSave"
// (UiValueCallbacks given the typed text as a QString). Its cancel closes it.
namespace new_note_dialog {
inline const QString name = QStringLiteral("createNewNote");
inline const QString argTitle = QStringLiteral("title");
inline const QString argOnAccept = QStringLiteral("onAccept");
inline const QString argOnSave = QStringLiteral("onSave");
} // namespace new_note_dialog
