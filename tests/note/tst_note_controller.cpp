// The note picker's controller against the back office: what it reads, what it hands back, typed notes
// kept or saved, deleting the user's own notes, and how each failure leaves the picker.

#include "core/app/setup_locator.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/i_sale_service.h"
#include "home/home_fixture.h"
#include "models/test_registry.h"

#include <QCoroTask>

using namespace home_fixture;

namespace {
const QString kBirthday = QStringLiteral("0e000001-0000-4000-8000-000000000001");

// Builds a stored note of the user's own. The false is_predefine_note is what lets the controller
// delete it. Add such notes before calling start(), because that is when the picker reads its
// list.
Json userNote(const char *id, const char *text, int category = 1)
{
    Json n = Json::object();
    n["id"] = id;
    n["note_id"] = 0;
    n["category_note_id"] = category;
    n["note"] = text;
    n["product_id"] = 0;
    n["is_predefine_note"] = false;
    n["status"] = true;
    n["created_date"] = "2025-05-01T10:00:00.000";
    return n;
}

// Keeps the order of the list and gives an empty text for a note without one, so the result has as
// many entries as there are notes.
QStringList texts(const std::vector<NoteModel> &notes)
{
    QStringList out;
    for (const NoteModel &n : notes)
        out.append(n.note.value_or(QString()));
    return out;
}

// Reads the flags on the notes themselves. Comparing this with selectedNotes() shows that the
// flags and the list of chosen notes agree.
QStringList flagged(const std::vector<NoteModel> &notes)
{
    QStringList out;
    for (const NoteModel &n : notes) {
        if (n.is_selected)
            out.append(n.note.value_or(QString()));
    }
    return out;
}
} // namespace

// Each test prepares notes or faults on a fresh station, creates the controller through start(),
// then drives it as the page would and looks at its state, the recorded requests and the fake UI.
// The controller keeps two things that must stay in step: the chosen texts, which make up the
// answer, and the flags on listed notes that match them. A chosen text needs no listed note behind
// it.
class TstNoteController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each test function and each data row. The language is static state that outlives
    // a station, and many checks compare English texts, so both settings are put back here.
    void init()
    {
        station = std::make_unique<Station>();
        QVERIFY(station->start());
        App::currentLanguage = QStringLiteral("en");
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup() { station.reset(); }

    void readsEveryNoteOfTheCategorySortedByText()
    {
        station->bo->collection(QStringLiteral("Note"))
            .push_back(userNote("5a000000-0000-4000-8000-000000000001", "apple"));
        // Product 104 is passed so that its name can be checked below, while the request must not
        // mention it.
        NoteController *c = start(1, QString(), 104);
        // The product does not narrow the read: the picker lists the whole category.
        const auto read = station->bo->lastRequest(QStringLiteral("Note"));
        QVERIFY(read);
        // Compared as a whole, including the blank after the 1. The service read further down
        // appends its product condition after that blank, which is why its expected text has two
        // blanks before "and".
        QCOMPARE(read->target(),
            QStringLiteral("Note?$select=id,note,category_note_id,product_id,is_predefine_note&$filter=")
                + QStringLiteral("category_note_id eq 1 "));
        // The order ignores case: by character code the capital B would come before the small a,
        // and "apple" would be last.
        QCOMPARE(texts(c->notes()), QStringList({ "apple", "Birthday party", "Regular customer" }));
        QCOMPARE(texts(c->filteredNotes()), texts(c->notes()));
        QVERIFY(!c->isLoading());
        QCOMPARE(c->getPrductName(), QStringLiteral("N01 - Khmer Noodle Soup"));
        QCOMPARE(c->categoryNote().category_note_id, std::optional<int>(1));

        // The service read of one product's notes (open items) adds the product.
        station->bo->clear();
        // Goes to the service directly, past the controller, because the picker itself does not
        // ask for one product's notes.
        const auto notes = QCoro::waitFor(locator().get<ISaleService>().onGetNote(11, 55));
        QVERIFY(notes.empty());
        QCOMPARE(station->bo->lastRequest(QStringLiteral("Note"))->query,
            QStringLiteral("$select=id,note,category_note_id,product_id,is_predefine_note&$filter=")
                + QStringLiteral("category_note_id eq 11  and product_id eq 55"));
    }

    void theStartTextIsChosenAndHandedBackTrimmed_data()
    {
        // The start text is split at commas. The chips are the pieces as they came, marked holds
        // the listed notes whose text equals a trimmed piece, and the answer joins the trimmed
        // pieces with commas. So " a ,b" gives the chips " a " and "b" and the answer "a,b".
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("answer");
        QTest::newRow("two pieces with blanks") << " a ,b" << QStringList({ " a ", "b" }) << QStringList() << "a,b";
        QTest::newRow("both notes") << "Birthday party, Regular customer "
                                    << QStringList({ "Birthday party", " Regular customer " })
                                    << QStringList({ "Birthday party", "Regular customer" })
                                    << "Birthday party,Regular customer";
        // Window seat has no note in the list, yet it stays a chip and is part of the answer, so
        // opening and accepting the picker does not lose free text.
        QTest::newRow("a piece matching no note")
            << "Birthday party,Window seat" << QStringList({ "Birthday party", "Window seat" })
            << QStringList({ "Birthday party" }) << "Birthday party,Window seat";
        // An empty piece between two commas is kept, so the answer has as many pieces as the start
        // text.
        QTest::newRow("empty pieces stay") << "a,,b" << QStringList({ "a", "", "b" }) << QStringList() << "a,,b";
        // An empty start text means no chips at all. A plain split would give one empty piece,
        // which would show as an empty chip.
        QTest::newRow("nothing") << "" << QStringList() << QStringList() << "";
        // Unlike sorting and searching, matching a piece to a note is case-sensitive, so nothing
        // is marked here.
        QTest::newRow("case counts") << "birthday party" << QStringList({ "birthday party" }) << QStringList()
                                     << "birthday party";
    }
    void theStartTextIsChosenAndHandedBackTrimmed()
    {
        QFETCH(QString, startText);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, marked);
        QFETCH(QString, answer);
        NoteController *c = start(1, startText);
        QCOMPARE(c->selectedTexts(), chips);
        QCOMPARE(flagged(c->notes()), marked);
        // Both marked checks are needed: the one before reads the flags, this one reads the
        // controller's own list of chosen notes.
        QCOMPARE(texts(c->selectedNotes()), marked);
        QCOMPARE(c->getSelectedNote(), answer);
        // Starts with a text that no row answers, so a callback that was not called can be told
        // from one that was given an empty text.
        QString handed = QStringLiteral("<none>");
        // With false for the required flag an empty choice is accepted too, as the row with no
        // start text shows.
        QVERIFY(c->onAcceptPressed([&](const QString &t) { handed = t; }, false));
        QCOMPARE(handed, answer);
    }

    void tappingANoteChoosesAndUnchoosesItsTrimmedText()
    {
        station->bo->collection(QStringLiteral("Note"))
            .push_back(userNote("5a000000-0000-4000-8000-000000000001", "  Corner table "));
        // The stored note has blanks around its text and the start text has none. They match
        // because both sides are compared trimmed.
        NoteController *c = start(1, QStringLiteral("Corner table"));
        // A copy, taken while the note is chosen. It comes first because the stored text begins
        // with blanks, which sort before letters.
        const NoteModel corner = c->notes().front();
        QVERIFY(corner.is_selected);
        c->onNotePressed(corner); // chosen from the start text: the tap takes it out
        QVERIFY(c->selectedTexts().isEmpty());
        QVERIFY(c->selectedNotes().empty());
        // The same copy is pressed again, and its is_selected still says true. The note is chosen
        // all the same, so the toggle goes by the controller's current choice and not by the flag
        // it is handed.
        c->onNotePressed(corner);
        QCOMPARE(c->selectedTexts(), QStringList({ "Corner table" }));
        QCOMPARE(c->getSelectedNote(), QStringLiteral("Corner table"));
        // The listed note keeps its blanks; only the chosen text is trimmed.
        QCOMPARE(flagged(c->filteredNotes()), QStringList({ "  Corner table " }));

        // Now the texts are Corner table and Birthday party, in the order they were chosen.
        // Removing index 0 therefore leaves Birthday party, and its note has to stay flagged.
        c->onNotePressed(c->notes()[1]);
        c->onRemoveSelectedText(0); // a chip's close icon
        QCOMPARE(c->selectedTexts(), QStringList({ "Birthday party" }));
        QCOMPARE(texts(c->selectedNotes()), QStringList({ "Birthday party" }));
        // Takes no index and removes the last chip. Just one is left at this point, so both the
        // texts and the flagged notes end up empty.
        c->onRemoveNotePressed(); // the backspace at the end of the chips
        QVERIFY(c->selectedTexts().isEmpty());
        QVERIFY(c->selectedNotes().empty());
    }

    void searchIgnoresCaseAndTheLatestSearchWins()
    {
        NoteController *c = start(1);
        QCoro::waitFor(c->onSearchChanged(QStringLiteral("REGULAR")));
        QCOMPARE(texts(c->filteredNotes()), QStringList({ "Regular customer" }));
        // An empty keyword matches every note, so this brings back the whole list.
        QCoro::waitFor(c->onSearchChanged(QString()));
        QCOMPARE(texts(c->filteredNotes()), QStringList({ "Birthday party", "Regular customer" }));

        // The typed search waits 200 ms under the overlay; a search given meanwhile is what shows.
        const int sleeps = station->clock.sleeps();
        // Not awaited yet: the call runs up to its wait and returns, which leaves the search
        // pending with the overlay showing.
        auto typed = c->onSearchChanged(QStringLiteral("birth"), true);
        QVERIFY(c->isLoading());
        // The wait has to go through the station's clock, which counts it; a plain timer would
        // leave the count unchanged.
        QCOMPARE(station->clock.sleeps(), sleeps + 1);
        // Overtakes the pending search. It does not wait, and it also takes the overlay down.
        QCoro::waitFor(c->onSearchChanged(QStringLiteral("regular"), false));
        QVERIFY(!c->isLoading());
        // Lets the older search resume. It must notice that a newer one has run and leave keyword,
        // list and loading state alone; otherwise "birth" would replace "regular" in the checks
        // below.
        QCoro::waitFor(std::move(typed));
        QCOMPARE(c->keyword(), QStringLiteral("regular"));
        QCOMPARE(texts(c->filteredNotes()), QStringList({ "Regular customer" }));
        QVERIFY(!c->isLoading());

        // The same delayed search with nothing overtaking it, to show that it does apply its
        // result and clears the loading state by itself.
        QCoro::waitFor(c->onSearchChanged(QStringLiteral("party"), true));
        QVERIFY(!c->isLoading());
        QCOMPARE(texts(c->filteredNotes()), QStringList({ "Birthday party" }));

        // The on-screen keyboard starts from the keyword and its text searches at once.
        FakeUi &ui = station->fakeUi();
        QVariantMap asked;
        // Stands in for the keyboard: it keeps the arguments it was opened with and calls the
        // accept callback at once, as if the user had typed a text and confirmed it.
        ui.answer(keyboard_sheet::name, [&](const QVariantMap &args) {
            asked = args;
            args.value(keyboard_sheet::argOnAccept).value<UiValueCallback>()(QStringLiteral("CUSTOMER"));
            return QVariant();
        });
        // There is no task to wait for. The result can be checked on the next lines because the
        // callback runs inside this call and its search has no delay.
        c->onSearchKeyboardShow();
        QCOMPARE(asked.value(keyboard_sheet::argTitle).toString(), QStringLiteral("Search"));
        QCOMPARE(asked.value(keyboard_sheet::argText).toString(), QStringLiteral("party"));
        QCOMPARE(c->keyword(), QStringLiteral("CUSTOMER"));
        QCOMPARE(texts(c->filteredNotes()), QStringList({ "Regular customer" }));
        QVERIFY(!c->isLoading());
    }

    // Accepting a typed note keeps it for this picker alone, while saving also posts it. Both
    // choose the trimmed text and close the dialog.
    void aTypedNoteIsChosenWithoutBeingSaved()
    {
        NoteController *c = start(1, QStringLiteral("Birthday party"));
        FakeUi &ui = station->fakeUi();
        // Without an argument the dialog gets the default title; further down a title is passed
        // and must be used in its place.
        c->onCreateNewNotePressed();
        QCOMPARE(ui.lastOpened(new_note_dialog::name)->args.value(new_note_dialog::argTitle).toString(),
            QStringLiteral("Create new note"));
        QVERIFY(ui.isDialogOpen());

        QCoro::waitFor(c->onNewNoteAccepted(QStringLiteral("  Window seat ")));
        QVERIFY(!ui.isDialogOpen());
        QCOMPARE(ui.lastSnackbar().title, QStringLiteral("Note"));
        QCOMPARE(ui.lastSnackbar().message, QStringLiteral("Success"));
        QVERIFY(station->bo->requestsTo(QStringLiteral("Note/Save")).isEmpty());
        // The typed text is added after the one already chosen, and trimmed. The note shown in the
        // list keeps the blanks, as the next check expects.
        QCOMPARE(c->selectedTexts(), QStringList({ "Birthday party", "Window seat" }));
        QVERIFY(texts(c->filteredNotes()).contains(QStringLiteral("  Window seat ")));
        // The two notes read from the server plus the typed one.
        QCOMPARE(c->notes().size(), size_t(3));
        // Birthday party is flagged as well, but it is predefined, so neither chosen note can be
        // deleted.
        QVERIFY(!c->isDeleteVisible()); // never saved: nothing to delete
        QVERIFY(!c->isLoading());

        // Later typed notes share the unsaved id: chosen and shown, but not listed.
        ui.finishSnackbars();
        c->onCreateNewNotePressed(QStringLiteral("New Message"));
        QCOMPARE(ui.lastOpened(new_note_dialog::name)->args.value(new_note_dialog::argTitle).toString(),
            QStringLiteral("New Message"));
        QCoro::waitFor(c->onNewNoteAccepted(QStringLiteral("Near door")));
        QCOMPARE(c->notes().size(), size_t(3));
        QVERIFY(texts(c->filteredNotes()).contains(QStringLiteral("Near door")));
        // A search rebuilds the shown notes from the full list. Near door was added only to the
        // shown ones, so it disappears here, while its text stays part of the answer.
        QCoro::waitFor(c->onSearchChanged(QString()));
        QVERIFY(!texts(c->filteredNotes()).contains(QStringLiteral("Near door")));
        QVERIFY(texts(c->filteredNotes()).contains(QStringLiteral("  Window seat ")));
        QCOMPARE(c->getSelectedNote(), QStringLiteral("Birthday party,Window seat,Near door"));

        // Typing a text already chosen keeps it chosen.
        ui.finishSnackbars();
        // Differs from tapping a listed note: typing a chosen text again does not take it out, nor
        // does it add it twice. The trailing blank is trimmed before the comparison.
        QCoro::waitFor(c->onNewNoteAccepted(QStringLiteral("Birthday party ")));
        QCOMPARE(c->getSelectedNote(), QStringLiteral("Birthday party,Window seat,Near door"));
    }

    void aBlankTypedNoteWarnsAndTheDialogStays_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("accept") << false;
        QTest::newRow("save") << true;
    }
    // Runs once for each of the two dialog buttons, since both must check for blank text before
    // they close the dialog, choose a text or post anything.
    void aBlankTypedNoteWarnsAndTheDialogStays()
    {
        QFETCH(bool, save);
        NoteController *c = start(1);
        FakeUi &ui = station->fakeUi();
        c->onCreateNewNotePressed();
        // Only the chosen branch is evaluated, so each row makes a single call. Three blanks count
        // as empty because the text is trimmed first.
        QCoro::waitFor(save ? c->onNewNoteSaved(QStringLiteral("   ")) : c->onNewNoteAccepted(QStringLiteral("   ")));
        QVERIFY(ui.isDialogOpen());
        QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui.lastSnackbar().message, QStringLiteral("Field cannot be blank."));
        QVERIFY(c->selectedTexts().isEmpty());
        QVERIFY(station->bo->requestsTo(QStringLiteral("Note/Save")).isEmpty());
        QVERIFY(!c->isLoading());
    }

    void aSavedNotePostsItsKeysInOrderAndIsChosen()
    {
        NoteController *c = start(1);
        FakeUi &ui = station->fakeUi();
        c->onCreateNewNotePressed();
        // A second press while the save is on its way posts nothing more.
        auto first = c->onNewNoteSaved(QStringLiteral("Call before delivery "));
        auto second = c->onNewNoteSaved(QStringLiteral("Call before delivery "));
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));

        const auto posts = station->bo->requestsTo(QStringLiteral("Note/Save"));
        QCOMPARE(posts.size(), 1);
        // Keys in this order; the text as a server stores it (trimmed); dated by the station's clock.
        const QString expected = QStringLiteral("{\"id\":\"") + uuid::kEmpty
            + QStringLiteral("\",\"note_id\":0,\"category_note_id\":1,\"note\":\"Call before delivery\",")
            + QStringLiteral("\"product_id\":0,\"is_predefine_note\":false,\"status\":true,\"created_date\":\"")
            + station->clock.now().toIso8601() + QStringLiteral("\"}");
        // The body is compared as text, so the order of the keys counts. The time is read from the
        // station's clock after the post, and the two match only if that clock has not moved in
        // between.
        QCOMPARE(QString::fromUtf8(posts[0].body), expected);

        QVERIFY(!ui.isDialogOpen());
        QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(c->selectedTexts(), QStringList({ "Call before delivery" }));
        const auto &listed = c->notes();
        // Looks for the trimmed text. A note without a text does not equal it, so such notes are
        // passed over.
        const auto saved = std::find_if(listed.begin(), listed.end(),
            [](const NoteModel &n) { return n.note == QStringLiteral("Call before delivery"); });
        QVERIFY(saved != listed.end());
        // The post carried the empty id, but the listed note must have a real one: without it the
        // note would count as unsaved and could not be deleted.
        QVERIFY(!uuid::isEmpty(saved->id.value_or(QString())));
        QVERIFY(saved->is_selected);
        // The new note takes its sorted place between the other two and is not simply put at the
        // end.
        QCOMPARE(texts(c->notes()), QStringList({ "Birthday party", "Call before delivery", "Regular customer" }));
        QVERIFY(c->isDeleteVisible());
        QVERIFY(!c->isLoading());
    }

    void aFailedSaveShowsTheErrorAndKeepsTheDialog()
    {
        NoteController *c = start(1);
        FakeUi &ui = station->fakeUi();
        c->onCreateNewNotePressed();
        // The fault is used up by one request, so the second save in this test gets through
        // without further setup.
        station->bo->failNext(QStringLiteral("Note/Save"),
            BackOffice::Fault::withStatus(409, QByteArrayLiteral("{\"message\":\"conflict\"}")));
        QCoro::waitFor(c->onNewNoteSaved(QStringLiteral("Late")));
        QVERIFY(ui.isDialogOpen());
        QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui.lastSnackbar().title, QStringLiteral("Error"));
        // The server's message passes through translate() before it is shown, so the expected text
        // is built the same way.
        QCOMPARE(ui.lastSnackbar().message, translate(QStringLiteral("conflict")));
        // A note the server refused must be neither chosen nor listed. The dialog stays open, so
        // the user's text is not lost.
        QVERIFY(c->selectedTexts().isEmpty());
        QCOMPARE(c->notes().size(), size_t(2));
        QVERIFY(!c->isLoading());

        // The same text goes through once the server takes it.
        ui.finishSnackbars();
        QCoro::waitFor(c->onNewNoteSaved(QStringLiteral("Late")));
        QVERIFY(!ui.isDialogOpen());
        QCOMPARE(c->selectedTexts(), QStringList({ "Late" }));
    }

    void deleteSendsOnlyTheUsersOwnSavedNotes()
    {
        station->bo->collection(QStringLiteral("Note"))
            .push_back(userNote("5a000000-0000-4000-8000-000000000001", "Allergic to nuts"));
        station->bo->collection(QStringLiteral("Note"))
            .push_back(userNote("5a000000-0000-4000-8000-000000000002", "Cash only"));
        // Four pieces that cover the cases: a predefined note, two of the user's own, one of them
        // with a leading blank, and a text without a note.
        NoteController *c = start(1, QStringLiteral("Birthday party,Allergic to nuts, Cash only,Window seat"));
        // The chosen notes follow the sorted list, not the start text, and Window seat is missing
        // because no note stands behind it.
        QCOMPARE(texts(c->selectedNotes()), QStringList({ "Allergic to nuts", "Birthday party", "Cash only" }));
        // One saved note of the user's own among the chosen is enough to show the icon, even with
        // a predefined note chosen too.
        QVERIFY(c->isDeleteVisible());
        FakeUi &ui = station->fakeUi();

        // Cancel deletes nothing.
        c->onDeleteNotePressed();
        QCOMPARE(ui.confirms.size(), 1);
        QCOMPARE(ui.confirms[0].title, QStringLiteral("Delete Note"));
        QCOMPARE(ui.confirms[0].message, QStringLiteral("Are you want to delete?"));
        QVERIFY(station->bo->requestsTo(QStringLiteral("note/delete")).isEmpty());

        // From here on the fake UI answers the question with yes, so the next press goes through
        // to the post.
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        c->onDeleteNotePressed();
        c->onDeleteNotePressed(); // pressed again while the first is posting
        // The press returns nothing to wait on, so the test polls for the success message for up
        // to five seconds before it counts the posts.
        QVERIFY(QTest::qWaitFor([&] { return ui.count(SnackbarKind::Success) == 1; }, 5000));
        const auto posts = station->bo->requestsTo(QStringLiteral("note/delete"));
        QCOMPARE(posts.size(), 1);
        // The ids travel as one comma-separated string in the order of the list. Birthday party is
        // chosen too, but it is predefined and must not be sent.
        QCOMPARE(posts[0].body,
            QByteArrayLiteral(
                "{\"ids\":\"5a000000-0000-4000-8000-000000000001,5a000000-0000-4000-8000-000000000002\"}"));
        QCOMPARE(ui.lastSnackbar().title, QStringLiteral("Success"));
        QCOMPARE(ui.lastSnackbar().message, QStringLiteral("Delete Success"));
        // Read again; the deleted notes' texts stay chosen.
        QCOMPARE(texts(c->notes()), QStringList({ "Birthday party", "Regular customer" }));
        // Here the order of the start text counts again. The deleted notes lose their place in the
        // list but not in the answer.
        QCOMPARE(c->getSelectedNote(), QStringLiteral("Birthday party,Allergic to nuts,Cash only,Window seat"));
        QVERIFY(!c->isDeleteVisible());

        // Only predefined notes flagged: no icon, nothing posted.
        station->bo->clear();
        // Birthday party is still flagged after the re-read. The call finds no id to send and has
        // to stop before posting an empty list.
        QCoro::waitFor(c->deleteSelectedNotes());
        QVERIFY(station->bo->requestsTo(QStringLiteral("note/delete")).isEmpty());
    }

    void aFailedDeleteLeavesTheList()
    {
        station->bo->collection(QStringLiteral("Note"))
            .push_back(userNote("5a000000-0000-4000-8000-000000000001", "Allergic to nuts"));
        NoteController *c = start(1, QStringLiteral("Allergic to nuts"));
        // start() has already read the notes, so the recorded requests are dropped here; the last
        // check then sees only reads made after the delete.
        station->bo->clear();
        // Refused: a 5xx may have deleted them, and is read back (tst_plain_posts).
        station->bo->failNext(QStringLiteral("note/delete"), BackOffice::Fault::withStatus(400));
        // Calls the delete step directly, which skips the question and gives a task that can be
        // awaited.
        QCoro::waitFor(c->deleteSelectedNotes());
        FakeUi &ui = station->fakeUi();
        QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(ui.lastSnackbar().title, QStringLiteral("Error"));
        QCOMPARE(ui.lastSnackbar().message, translate(QStringLiteral("bad_request")));
        QCOMPARE(texts(c->notes()), QStringList({ "Allergic to nuts", "Birthday party", "Regular customer" }));
        // The note stays flagged after the failure, so the user can try again without choosing it
        // once more.
        QCOMPARE(texts(c->selectedNotes()), QStringList({ "Allergic to nuts" }));
        QVERIFY(station->bo->requestsTo(QStringLiteral("Note")).isEmpty()); // no re-read
    }

    void aFailedReadLeavesAnEmptyListThatStillTakesTypedNotes()
    {
        // Has to be set before start(), whose first request for the notes is the one that fails.
        station->bo->failNext(QStringLiteral("Note"), BackOffice::Fault::withStatus(500));
        NoteController *c = start(1, QStringLiteral("Birthday party"));
        QVERIFY(c->notes().empty());
        QVERIFY(c->filteredNotes().empty());
        QVERIFY(!c->isLoading());
        QCoro::waitFor(c->onNewNoteAccepted(QStringLiteral("Window seat")));
        // Birthday party came from the start text and is kept although no list was read, so a
        // failed read does not shorten the note that is handed back.
        QCOMPARE(c->getSelectedNote(), QStringLiteral("Birthday party,Window seat"));
        QCOMPARE(texts(c->filteredNotes()), QStringList({ "Window seat" }));
    }

    void aRequiredNoteWarnsWhenNothingIsChosen()
    {
        // No start text is given, so nothing is chosen and the required flag has something to
        // refuse.
        NoteController *c = start(6);
        bool called = false;
        // False tells the page to stay open, and the callback must not run, or the caller would
        // take an empty note as the answer.
        QVERIFY(!c->onAcceptPressed([&](const QString &) { called = true; }, true));
        QVERIFY(!called);
        const FakeUi::Snack warning = station->fakeUi().lastSnackbar();
        QCOMPARE(warning.kind, SnackbarKind::Warning);
        QCOMPARE(warning.title, QStringLiteral("Require Note"));
        QCOMPARE(warning.message, QStringLiteral("Please enter note to continue."));
        // Choosing one note is enough: the same call with the required flag now returns true and
        // hands over its text.
        c->onNotePressed(c->notes().front());
        QString handed;
        QVERIFY(c->onAcceptPressed([&](const QString &t) { handed = t; }, true));
        QCOMPARE(handed, QStringLiteral("Customer left"));
    }

    void openersReachThePageByNameAndCancelPopsIt()
    {
        FakeUi &ui = station->fakeUi();
        QString handed = QStringLiteral("<none>");
        // The returned task is kept and not awaited here, because it ends only once the page is
        // left. The arguments are category, text, callback, product and the required flag.
        auto page = note_screen::open(
            4, QStringLiteral("No ice"), [&](const QString &t) { handed = t; }, 101, true);
        const FakeUi::Opened *opened = ui.lastOpened(note_screen::route);
        QVERIFY(opened);
        QCOMPARE(opened->kind, QStringLiteral("route"));
        QCOMPARE(opened->args.value(note_screen::argCategoryNoteId).toInt(), 4);
        QCOMPARE(opened->args.value(note_screen::argNoteText).toString(), QStringLiteral("No ice"));
        QCOMPARE(opened->args.value(note_screen::argProductId).toInt(), 101);
        QCOMPARE(opened->args.value(note_screen::argIsRequired).toBool(), true);
        // Takes the callback out of the route's arguments and calls it as the page would, which
        // shows that the lambda given to open() survives being passed as a value.
        opened->args.value(note_screen::argOnAccept).value<UiValueCallback>()(QStringLiteral("No ice,Less spicy"));
        QCOMPARE(handed, QStringLiteral("No ice,Less spicy"));

        NoteController *c = start(4);
        // Cancelling has to take the route off the stack. That also ends the task from open(),
        // which is why it can be awaited at the end of the test without blocking.
        QCoro::waitFor(c->onCancelPressed());
        QVERIFY(ui.currentRoute().isEmpty());
        QCoro::waitFor(std::move(page));
    }

private:
    // Replaces the registered controller with a new one and returns it once its first read is
    // over, whether that succeeded or failed. A pointer from an earlier call must not be used
    // after this one.
    NoteController *start(int category, const QString &text = QString(), int product = 0)
    {
        Registry::instance().remove<NoteController>();
        // Gives events left over from the removed controller a chance to run before the new one is
        // registered.
        QTest::qWait(0);
        NoteController *c = Registry::instance().put<NoteController>();
        // Awaited so that tests can check the list and the loading state straight away; a fault
        // meant for this read must be set before.
        QCoro::waitFor(c->onInitState(category, text, product));
        return c;
    }

    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstNoteController)
#include "tst_note_controller.moc"
