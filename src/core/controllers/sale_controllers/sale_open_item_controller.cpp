/*
 * Keeps the names for an open item: it reads them for a product, filters and marks them as text is
 * typed or a name is pressed, saves and deletes them, and builds a price from key presses. `notes`
 * holds the full list and `filteredNotes` holds copies of the part shown, so a mark has to be set
 * in both. Typing and pressing both end in updateNameExist, which compares `name` with the shown
 * list.
 */
#include "core/controllers/sale_controllers/sale_open_item_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_save.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/record_write.h"
#include "core/writes/records/note_check.h"

#include <QPointer>
#include <algorithm>

namespace {
QString lowerText(const NoteModel &note)
{
    return note.note.value_or(QString()).toLower();
}
} // namespace

SaleOpenItemController::SaleOpenItemController() : nameTextController(new TextEditingController(QString(), this))
{
}

void SaleOpenItemController::onInit()
{
    isLoading = true;
    Controller::onInit();
}

QCoro::Task<void> SaleOpenItemController::onInitState(int productId)
{
    QPointer<SaleOpenItemController> self(this);
    // Numbers the starts: when a second one begins during the first one's read, the first finds
    // its ticket outdated and leaves the lists and the loading mark to the second.
    const quint64 ticket = ++m_loadTicket;
    categoryNote = std::nullopt;
    const auto &categories = App::categoryNoteList;
    const auto found = std::find_if(categories.begin(), categories.end(),
        [](const CategoryNoteModel &c) { return c.category_note_id == openItemCategory; });
    if (found != categories.end()) {
        categoryNote = *found;
        // Stays empty when no sale service is registered, and `notes` is then emptied too.
        std::vector<NoteModel> read;
        if (locator().isRegistered<ISaleService>()) {
            auto reading = locator().get<ISaleService>().onGetNote(openItemCategory, productId);
            read = co_await reading;
        }
        if (!self || ticket != m_loadTicket)
            co_return; // a later start has the last word
        // Newest first; a name without a date counts as made now, and equal dates keep the server's order.
        const DateTime now = clock_source::now();
        // All comparisons share one `now`. Reading the clock in each would give undated names
        // shifting values, and the sort needs a consistent order.
        std::stable_sort(read.begin(), read.end(), [&now](const NoteModel &a, const NoteModel &b) {
            return a.created_date.value_or(now) > b.created_date.value_or(now);
        });
        notes = std::move(read);
    }
    // Filters by the name as it stands when the read ends, so text typed in the meantime is
    // respected.
    onInputValueChange(name());
    isLoading = false;
}

bool SaleOpenItemController::onInputValueChange(const QString &text)
{
    // Case is ignored. Typing "Tea" with "tea", "Iced Tea" and "Cola" in the list shows the first
    // two and marks only "tea". An empty text is contained in every name, so it shows the full
    // list.
    const QString wanted = text.toLower();
    // Marked before the filtering, because the shown notes are copies and take their marks along.
    for (NoteModel &n : notes.raw())
        n.is_selected = lowerText(n) == wanted;
    notes.refresh();
    std::vector<NoteModel> shown;
    for (const NoteModel &n : notes()) {
        if (lowerText(n).contains(wanted))
            shown.push_back(n);
    }
    filteredNotes = std::move(shown);
    name = text;
    // Has to follow the two assignments above, as it reads both the shown list and the name.
    updateNameExist();
    return isNameExist();
}

bool SaleOpenItemController::onNotePressed(const NoteModel &note)
{
    std::vector<NoteModel> &shown = filteredNotes.raw();
    // Both id and text must match, so notes that share just one of them are not taken for each
    // other.
    const auto pressed = std::find_if(
        shown.begin(), shown.end(), [&](const NoteModel &n) { return n.id == note.id && n.note == note.note; });
    // Read before the loop below clears the marks; `note` may itself refer to an entry of the
    // shown list and would lose its mark there.
    const bool wasMarked = pressed != shown.end() ? pressed->is_selected : note.is_selected;
    for (NoteModel &n : shown)
        n.is_selected = false;
    if (pressed != shown.end())
        pressed->is_selected = !wasMarked;
    // The full list follows, so the next filter starts from the same marks.
    for (NoteModel &n : notes.raw())
        n.is_selected = !wasMarked && n.id == note.id && n.note == note.note;
    notes.refresh();
    filteredNotes.refresh();
    // Pressing a marked name takes the mark off and empties the name. Unlike typing, a press does
    // not filter again, so the other shown names stay in place.
    name = wasMarked ? QString() : note.note.value_or(QString());
    updateNameExist();
    return isNameExist();
}

void SaleOpenItemController::updateNameExist()
{
    const QString wanted = name().toLower();
    const auto &shown = filteredNotes();
    // After typing, the shown names are enough to search: a name equal to the text also contains
    // it and so passed the filter.
    isNameExist = std::any_of(shown.begin(), shown.end(), [&](const NoteModel &n) { return lowerText(n) == wanted; });
}

void SaleOpenItemController::onInputPriceValueChange(const QString &key)
{
    // The first key replaces the price that was there and later keys are appended. With "5"
    // standing, the keys 2, ".", 5 give "2", "2." and "2.5"; another "." then changes nothing.
    QString next = isFirstPriceKey ? QString() : price();
    if (key == QStringLiteral(".") && next.contains(u'.')) {
        price = next;
        return;
    }
    price = next + key;
    isFirstPriceKey = false;
}

bool SaleOpenItemController::hasMarkedNote() const
{
    const auto &shown = filteredNotes();
    return std::any_of(shown.begin(), shown.end(), [](const NoteModel &n) { return n.is_selected; });
}

void SaleOpenItemController::onDeleteNotePressed(int productId)
{
    // The answer to the dialog may come after the page has closed, so the callback tests this
    // pointer before it deletes.
    QPointer<SaleOpenItemController> self(this);
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_want_to_delete")),
        [self, productId] {
            if (self)
                self->deleteMarkedNotes(productId);
        },
        translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("note")));
}

QCoro::Task<void> SaleOpenItemController::deleteMarkedNotes(int productId)
{
    if (m_isDeleting)
        co_return;
    QStringList ids;
    for (const NoteModel &n : filteredNotes()) {
        // A note without an id cannot be named to the server, so it is passed over even when
        // marked.
        if (n.is_selected && n.id)
            ids.append(*n.id);
    }
    if (ids.isEmpty())
        co_return;
    QPointer<SaleOpenItemController> self(this);
    m_isDeleting = true;
    QStringList texts;
    for (const NoteModel &n : filteredNotes()) {
        // The same test as for the ids, so that the message names exactly the notes being deleted.
        if (n.is_selected && n.id)
            texts.append(n.note.value_or(QString()));
    }
    // A delete of these names kept with its outcome unknown is read back before it is posted again.
    auto writing = record_write::write(note_check::deleteWrite(translate(QStringLiteral("note")), ids, openItemCategory,
                                           translate(QStringLiteral("note")) + u' ' + texts.join(QStringLiteral(", "))),
        this);
    const writes::Outcome<QStringList> written = co_await writing;
    if (!self)
        co_return;
    // Cleared before the outcome is looked at, so a delete that did not go through can be tried
    // again.
    m_isDeleting = false;
    if (!written.wentThrough()) {
        // A refusal is reported here unless the write has already told the user; other ends that
        // did not go through return without a message from this method.
        if (written.kind == writes::Ended::Refused && !written.told)
            App::error(translate(QStringLiteral("error")), translate(written.message));
        co_return;
    }
    onInitState(productId); // not awaited: the message shows while the names are read again
    name = QString();
    App::alert(translate(QStringLiteral("success")),
        translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("success")));
}

QCoro::Task<bool> SaleOpenItemController::saveName(int productId, QString name, QPointer<QObject> page)
{
    NoteModel note;
    note.id = uuid::kEmpty;
    note.category_note_id = openItemCategory;
    note.note = name;
    note.product_id = productId;
    // Nothing of the controller is used after this wait, so this task needs no QPointer to it. The
    // result is true just when the save hands back a note.
    auto saving = note_save::save(note, std::move(page));
    const note_save::Saved saved = co_await saving;
    co_return saved.note.has_value();
}

QCoro::Task<void> SaleOpenItemController::onCancelPressed()
{
    QPointer<SaleOpenItemController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // The controller may be gone after the wait, and then it must not send the user back from
    // another page.
    if (!self || !ui_port::isInstalled())
        co_return;
    ui_port::get().back();
}
