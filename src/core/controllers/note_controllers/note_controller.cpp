/*
 * Loads a category's notes, filters them by keyword and keeps the chosen texts. selectedTexts is
 * the source of truth: each change to it is followed by syncSelection, which derives the notes'
 * flags and selectedNotes from it. A load ends in a search, so the filtered list follows the
 * notes. Loads and searches each carry a ticket, and one that wakes to find a newer ticket stops
 * without touching the lists. Texts are compared trimmed, but with their case.
 */
#include "core/controllers/note_controllers/note_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/sale_service/i_sale_service.h"

#include <QPointer>
#include <algorithm>
#include <chrono>

namespace {
QString trimmedText(const NoteModel &note)
{
    return note.note.value_or(QString()).trimmed();
}
} // namespace

void NoteController::onInit()
{
    // Set before the base class runs, so the picker starts out as loading until onInitState has
    // read the notes.
    isLoading = true;
    Controller::onInit();
}

QCoro::Task<void> NoteController::onInitState(int category, std::optional<QString> text, int product)
{
    QPointer<NoteController> self(this);
    categoryNoteId = category;
    productId = product;
    noteText = text.value_or(QString());
    isLoading = true;

    initialTexts.clear();
    // "Less ice, no sugar" gives "Less ice" and " no sugar"; the blank does no harm, as texts are
    // trimmed when compared and when joined. An empty start text skips the split, which would give
    // one empty piece and so a chosen text.
    if (!noteText().isEmpty())
        initialTexts = noteText().split(u','); // pieces keep their blanks; empty pieces stay
    selectedTexts = initialTexts;

    for (const CategoryNoteModel &c : App::categoryNoteList) {
        if (c.category_note_id == category) {
            categoryNote = c;
            break;
        }
    }

    // The texts are chosen before the load, because the load marks the notes from them.
    co_await onLoadNote(true);
    if (!self)
        co_return;
    isLoading = false;
}

QCoro::Task<void> NoteController::onLoadNote(bool isInit)
{
    QPointer<NoteController> self(this);
    // Without isInit nothing is read: the notes already held are sorted, marked and filtered
    // again, as after a change to the list.
    if (isInit) {
        const quint64 ticket = ++m_loadTicket;
        std::vector<NoteModel> read;
        // With no sale service registered the read stays empty and the notes are cleared.
        if (locator().isRegistered<ISaleService>()) {
            // The picker lists every note of the category, whatever its product.
            auto reading = locator().get<ISaleService>().onGetNote(categoryNoteId());
            read = co_await reading;
        }
        // If load 2 starts while load 1 waits, load 1 finds 1 != 2 and leaves the notes to load 2,
        // whichever reply comes first.
        if (!self || ticket != m_loadTicket)
            co_return; // a later read has the last word
        notes.raw() = std::move(read);
    }
    // The order ignores case and puts notes without a text first; notes with equal texts keep the
    // order they had.
    std::stable_sort(notes.raw().begin(), notes.raw().end(), [](const NoteModel &a, const NoteModel &b) {
        return a.note.value_or(QString()).toLower() < b.note.value_or(QString()).toLower();
    });
    syncSelection();
    notes.refresh();
    // Run without the wait, under the current keyword, so a reload keeps the user's filter.
    co_await onSearchChanged(keyword(), false);
}

std::vector<NoteModel> NoteController::search(const QString &text) const
{
    const QString wanted = text.toLower();
    std::vector<NoteModel> found;
    for (const NoteModel &n : notes()) {
        // An empty keyword is contained in every text, so it lists all notes.
        if (n.note.value_or(QString()).toLower().contains(wanted))
            found.push_back(n);
    }
    return found;
}

QCoro::Task<void> NoteController::onSearchChanged(QString text, bool wait)
{
    QPointer<NoteController> self(this);
    // Typing "i" and then "ic" within 200 ms gives tickets 1 and 2: the first wakes, finds 1 != 2
    // and stops, so only "ic" is searched.
    const quint64 ticket = ++m_searchTicket;
    keyword = text;
    if (wait) {
        // Tells a search without a wait that the overlay is on because of a waiting one and has to
        // be cleared.
        m_searchWaiting = true;
        isLoading = true;
        co_await clock_source::current().sleep(std::chrono::milliseconds(searchWaitMs));
        if (!self || ticket != m_searchTicket)
            co_return; // a newer search shows its own result
        m_searchWaiting = false;
        isLoading = false;
    } else if (m_searchWaiting) {
        // this search overtakes one still waiting, which will not clear the overlay itself
        m_searchWaiting = false;
        isLoading = false;
    }
    filteredNotes = search(keyword());
    // The filtered list holds fresh copies of the notes, so their flags are set again.
    syncSelection();
}

void NoteController::onNotePressed(const NoteModel &note)
{
    const QString text = trimmedText(note);
    QStringList chosen = selectedTexts();
    // A press toggles: a text already chosen is taken out, otherwise it is added. Only the first
    // match goes, so a text chosen twice stays chosen after one press.
    const auto at = std::find_if(chosen.begin(), chosen.end(), [&](const QString &t) { return t.trimmed() == text; });
    if (at != chosen.end())
        chosen.erase(at);
    else
        chosen.append(text);

    const auto &shown = filteredNotes();
    const bool listed
        = std::any_of(shown.begin(), shown.end(), [&](const NoteModel &n) { return trimmedText(n) == text; });
    // The note joins only the filtered list here; the next search builds that list from notes
    // again.
    if (!listed)
        filteredNotes.raw().push_back(note); // a typed note shows at once
    selectedTexts = chosen;
    syncSelection();
}

void NoteController::onRemoveSelectedText(int index)
{
    // Guards removeAt, which needs an index within the list.
    if (index < 0 || index >= selectedTexts().size())
        return;
    selectedTexts.update([index](QStringList &l) { l.removeAt(index); });
    syncSelection();
}

void NoteController::onRemoveNotePressed()
{
    selectedTexts = QStringList();
    syncSelection();
}

void NoteController::syncSelection()
{
    // The two lists hold separate copies of a note, so both are marked; one left out would draw a
    // card with an old flag.
    for (auto *list : { &notes.raw(), &filteredNotes.raw() }) {
        for (NoteModel &n : *list)
            n.is_selected = isNoteChosen(n);
    }
    std::vector<NoteModel> flagged;
    // Collected from the whole list, not the filtered one, so a chosen note hidden by the keyword
    // still counts for a delete.
    for (const NoteModel &n : notes()) {
        if (n.is_selected)
            flagged.push_back(n);
    }
    filteredNotes.refresh();
    selectedNotes.raw() = std::move(flagged);
    selectedNotes.refresh();
}

bool NoteController::isNoteChosen(const NoteModel &note) const
{
    const QString text = trimmedText(note);
    const QStringList &chosen = selectedTexts();
    return std::any_of(chosen.begin(), chosen.end(), [&](const QString &t) { return t.trimmed() == text; });
}

bool NoteController::isDeleteVisible() const
{
    return !deletableIds().isEmpty();
}

QString NoteController::deletableIds() const
{
    QStringList ids;
    for (const NoteModel &n : selectedNotes()) {
        // Predefined notes belong to the back office, and a typed note that was never saved has
        // nothing to delete.
        if (n.is_predefine_note == true || uuid::isEmpty(n.id.value_or(QString())))
            continue;
        ids.append(*n.id);
    }
    return ids.join(u',');
}

QString NoteController::getSelectedNote() const
{
    QStringList out;
    // The trimmed pieces are joined without a blank: "Less ice" and " no sugar" become "Less
    // ice,no sugar", which onInitState can split again.
    for (const QString &t : selectedTexts())
        out.append(t.trimmed());
    return out.join(u',');
}

QString NoteController::getPrductName() const
{
    for (const ProductModel &p : App::productList) {
        if (p.id == productId())
            return p.productNameEn();
    }
    return {};
}

void NoteController::onSearchKeyboardShow()
{
    if (!locator().isRegistered<IAppService>())
        return;
    QPointer<NoteController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self](const QString &text) {
            // Without the wait the search reaches no suspension, so the list is filtered before
            // this call returns and the task need not be awaited.
            if (self)
                self->onSearchChanged(text, false);
        },
        keyword());
}

QCoro::Task<void> NoteController::onCancelPressed()
{
    QPointer<NoteController> self(this);
    co_await App::onCloseSnackBar();
    // The picker or the Ui may have gone while the snackbar was closing, so both are checked
    // before going back.
    if (!self || !ui_port::isInstalled())
        co_return;
    ui_port::get().back();
}

bool NoteController::onAcceptPressed(const std::function<void(const QString &)> &onAccept, bool isRequired)
{
    const QString text = getSelectedNote();
    // A single chosen text of blanks only joins to an empty string and so counts as missing.
    if (isRequired && text.isEmpty()) {
        // "Require Note": the two words apart, as the other "require" warnings join theirs.
        App::warning(translate(QStringLiteral("require")) + u' ' + translate(QStringLiteral("note")),
            translate(QStringLiteral("please_enter_note_to_continue")));
        return false;
    }
    // The callback is optional; without one the accept still succeeds. An empty text is passed on
    // when no note is required, which lets the user clear a note.
    if (onAccept)
        onAccept(text);
    return true;
}
