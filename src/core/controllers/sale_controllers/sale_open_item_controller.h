#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/note_models/category_note_model.h"
#include "core/models/note_models/note_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class TextEditingController;

// The entry of an open product's line: the names typed before for the product (notes of category 11),
// filtered as the name is typed, whether the name is one of them, the price built from keypad keys,
// and deleting saved names. The sale controller makes the line from what the entry hands over.
class SaleOpenItemController : public Controller
{
    Q_OBJECT
public:
    static constexpr int openItemCategory = 11;

    SaleOpenItemController();

    TextEditingController *nameTextController = nullptr;
    Observable<QString> price { QStringLiteral("0") };
    Observable<QString> name;
    Observable<bool> isLoading { true };
    Observable<bool> isNameExist { false };
    Observable<std::optional<CategoryNoteModel>> categoryNote;
    Observable<std::vector<NoteModel>> notes;
    Observable<std::vector<NoteModel>> filteredNotes;
    // The next keypad key replaces the price instead of extending it.
    bool isFirstPriceKey = true;

    void onInit() override;

    // Reads the product's saved names, newest first.
    QCoro::Task<void> onInitState(int productId);
    // Filters by the text and makes it the name; answers isNameExist.
    bool onInputValueChange(const QString &text);
    // Marks or unmarks a shown saved name and makes it the name (or "" once unmarked); answers isNameExist.
    bool onNotePressed(const NoteModel &note);
    // One of "0".."9", "00" and ".".
    void onInputPriceValueChange(const QString &key);
    // Deletes the marked shown names after a confirmation.
    void onDeleteNotePressed(int productId);
    // The confirmed delete.
    QCoro::Task<void> deleteMarkedNotes(int productId);
    QCoro::Task<void> onCancelPressed();

    // Saves a new name of the product, as the note page saves a note: an answer lost never saves it twice.
    // True when it is saved (or found saved); false leaves the entry open, what failed said.
    static QCoro::Task<bool> saveName(int productId, QString name, QPointer<QObject> page);

    // Some shown saved name is marked (the page's delete icon).
    bool hasMarkedNote() const;

private:
    void updateNameExist();

    quint64 m_loadTicket = 0;
    bool m_isDeleting = false; // one delete post at a time
};
