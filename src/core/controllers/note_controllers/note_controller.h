#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/note_models/category_note_model.h"
#include "core/models/note_models/note_model.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The note picker: the notes of one category, the texts chosen from them or typed, and the notes the
// user adds or deletes. The chosen texts are the answer; a note's selection flag mirrors whether its
// trimmed text is chosen, and the flagged notes are what a delete removes.
class NoteController : public Controller
{
    Q_OBJECT
public:
    static constexpr int searchWaitMs = 200;

    Observable<bool> isLoading { true };
    Observable<int> productId { 0 };
    Observable<QString> noteText;
    Observable<int> categoryNoteId { 0 };
    Observable<QString> keyword;
    Observable<CategoryNoteModel> categoryNote;
    Observable<QStringList> selectedTexts;
    Observable<std::vector<NoteModel>> filteredNotes;
    Observable<std::vector<NoteModel>> notes;
    Observable<std::vector<NoteModel>> selectedNotes;
    // The start text cut at every ",".
    QStringList initialTexts;

    void onInit() override;

    // --- list (note_controller.cpp)
    QCoro::Task<void> onInitState(int categoryNoteId, std::optional<QString> noteText, int productId = 0);
    QCoro::Task<void> onLoadNote(bool isInit = false);
    QCoro::Task<void> onSearchChanged(QString keyword, bool wait = false);
    void onNotePressed(const NoteModel &note);
    // A chip's close icon: takes the chosen text at that place out.
    void onRemoveSelectedText(int index);
    void onRemoveNotePressed();
    void onSearchKeyboardShow();
    QCoro::Task<void> onCancelPressed();
    // The page's accept: hands getSelectedNote to the callback, unless a required note is missing
    // (then a warning, and false).
    bool onAcceptPressed(const std::function<void(const QString &)> &onAccept, bool isRequired);

    QString getSelectedNote() const;
    QString getPrductName() const;
    // Whether a card is drawn chosen: its trimmed text is one of the chosen texts, trimmed.
    bool isNoteChosen(const NoteModel &note) const;
    // The delete icon shows while a flagged note is one the user may delete.
    bool isDeleteVisible() const;

    // --- typed notes and deleting (note_controller_edit.cpp)
    void onCreateNewNotePressed(std::optional<QString> title = std::nullopt);
    // The typed note without saving it, or nothing when it is blank.
    QCoro::Task<std::optional<NoteModel>> onCreateNewNoteAcceptPressed(QString text);
    // The typed note saved on the server, or nothing when it is blank or the save failed.
    QCoro::Task<std::optional<NoteModel>> onCreateNoteAndSavePressed(QString text);
    // The new-note dialog's "accept" and "accept_and_save": the note above, listed and chosen.
    QCoro::Task<void> onNewNoteAccepted(QString text);
    QCoro::Task<void> onNewNoteSaved(QString text);
    void onDeleteNotePressed();
    // The confirmed delete: posts the ids of the flagged notes the user may delete.
    QCoro::Task<void> deleteSelectedNotes();

    // Ids a delete would send: the flagged notes that are saved and not predefined, joined by ",".
    QString deletableIds() const;

private:
    // Re-marks every note from the chosen texts and recomputes selectedNotes.
    void syncSelection();
    std::vector<NoteModel> search(const QString &keyword) const;

    quint64 m_loadTicket = 0;
    quint64 m_searchTicket = 0;
    bool m_searchWaiting = false;
    // The dialogs whose typed note is being handled: a second press of the same dialog meanwhile is ignored, another
    // dialog's goes on.
    QSet<QString> m_busyForms;
    bool m_isDeleting = false; // one delete post at a time
    // The key of the new note's dialog, given when it opened: its post is kept under it.
    QString m_formKey;
    // The note this dialog's save made, found on the server after the text was changed: the next press saves the
    // text typed now over it.
    std::optional<NoteModel> m_savedNote;
};
