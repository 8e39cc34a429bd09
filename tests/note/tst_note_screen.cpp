// The note picker on screen, opened by name as every reason step opens it: both layouts with chips and
// twenty notes in English and Khmer, choosing by tapping, the chips, the search field, accept and the
// required warning, and the new-note dialog.

#include "core/app/setup_locator.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "home/home_fixture.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/note_screens/new_note_dialog_widget.h"
#include "ui/screens/note_screens/note_chip_widget.h"
#include "ui/screens/note_screens/note_screen.h"
#include "ui/screens/note_screens/note_screens.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

using namespace home_fixture;

namespace {
// Seventeen more line notes, so the line-note category holds twenty.
void addLineNotes(BackOffice &bo)
{
    // The texts double as search data. Together with "No ice" and "No onion", which the category
    // already has, the three that begin with "No " make the five cards
    // typingInTheSearchFieldFilters expects for "NO ", and "Extra rice" is its single hit for
    // "rice". Adding, dropping or rewording a text shifts those counts and the total of twenty.
    const char *const extra[] = { "Extra chilli", "No sugar", "Less salt", "Well done", "Medium rare", "No garlic",
        "Sauce on the side", "Gluten free", "No peanuts", "Take away box", "Extra rice", "Less oil",
        "\u1782\u17d2\u1798\u17b6\u1793\u1781\u17d2\u1791\u17b9\u1798",
        "\u17a0\u17b9\u179a\u1794\u1793\u17d2\u178f\u17b7\u1785",
        "\u1780\u17bb\u17c6\u178a\u17b6\u1780\u17cb\u1794\u1793\u17d2\u179b\u17c2", "Cut in half", "Serve first" };
    int n = 0;
    for (const char *text : extra) {
        Json note = Json::object();
        // n goes up here, before the fields below use it, so the first text gets the id ending in
        // 000000000001 and note_id 101, the seventeenth note_id 117. Width 12 with '0' as filler
        // keeps the last group of the UUID at full length.
        note["id"] = QStringLiteral("6b000000-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0')).toStdString();
        note["note_id"] = 100 + n;
        // Must stay the category that open() passes to note_screen::open.
        note["category_note_id"] = 4;
        note["note"] = text;
        // With product 0 these notes show in the picker opened for product 104 as well as in one
        // opened for no product; the count of twenty in bothLayoutsShowThePicker rests on that.
        note["product_id"] = 0;
        note["is_predefine_note"] = n > 3; // the first three are the users' own
        note["status"] = true;
        note["created_date"] = "2025-05-01T10:00:00.000";
        bo.collection(QStringLiteral("Note")).push_back(note);
    }
}
} // namespace

// Drives the real widgets over a fresh back office for each test. open() builds a host window with
// a WidgetUi of its own and waits until the picker shows cards; the tests then click, type and
// compare. screen(), view(), controller() and card() look up the topmost page at every call, so a
// test calls them again after anything that may rebuild the page instead of holding on to an old
// pointer.
class TstNoteScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first window exists. The fonts must be registered by then: the
    // typeface comparison in aRequiredPickerWarnsAndStaysUntilCancelled and the screenshots depend
    // on them.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    // A new station for every test and data row, so notes and requests of one do not reach the
    // next. If a check fails here, Qt Test skips the test function itself.
    void init()
    {
        station = std::make_unique<Station>();
        QVERIFY(station->start());
        addLineNotes(*station->bo);
    }
    void cleanup()
    {
        // The port still points at the WidgetUi of the test. It goes back to the fake one before
        // the host is deleted, or it would be left pointing at a destroyed object. station is null
        // when init() did not get as far as building it.
        if (station)
            ui_port::install(&station->fakeUi());
        // Takes the WidgetUi and its pages along, since open() made them children of the host.
        delete host;
        host = nullptr;
        // Lets posted events and deferred deletions run while the station still exists; the
        // station goes last.
        QTest::qWait(0);
        station.reset();
    }

    void bothLayoutsShowThePicker_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void bothLayoutsShowThePicker()
    {
        QFETCH(QString, language);
        // Two predefined notes, a user's own and a text of no note.
        QVERIFY(open(language, QStringLiteral("No ice, Less spicy,Extra chilli,Table by the window"), 104));
        // Good for the large layout only: after the resize below, the test asks view() again.
        NoteScreenView *v = view();
        QVERIFY(v->objectName() == QStringLiteral("noteLargeView"));
        QCOMPARE(v->cards().size(), 20);
        // The text is split at its commas and not trimmed, which is why the second chip keeps its
        // leading space.
        QCOMPARE(v->chips().size(), 4);
        QCOMPARE(v->chips()[0]->text(), QStringLiteral("No ice"));
        QCOMPARE(v->chips()[1]->text(), QStringLiteral(" Less spicy"));
        QVERIFY(v->clearButton());
        // Counts the cards marked as chosen. Four chips give three framed cards: " Less spicy"
        // finds its card in spite of the space, while "Table by the window" belongs to no note.
        int framed = 0;
        for (NoteBoxItemWidget *card : v->cards())
            framed += card->frameColor() == primaryColor() ? 1 : 0;
        QCOMPARE(framed, 3);

        NoteAppBarWidget *bar = v->appBar();
        QCOMPARE(bar->title()->text(), translate(QStringLiteral("note")));
        QCOMPARE(bar->productName()->text(), QStringLiteral("N01 - Khmer Noodle Soup"));
        QCOMPARE(bar->searchField()->size(), QSize(180, 40));
        // The field is centred in the bar whatever the title and icons take: in a bar 1280 wide, x
        // would be 550, and 550 + 90 is the middle, 640.
        QCOMPARE(bar->searchField()->x() + bar->searchField()->width() / 2, bar->width() / 2);
        QVERIFY(bar->searchField()->iconWidget());
        QCOMPARE(bar->searchField()->lineEdit()->placeholderText(),
            translate(QStringLiteral("search")) + QStringLiteral(" ") + translate(QStringLiteral("note"))
                + QStringLiteral("..."));
        QVERIFY(bar->deleteButton()->isVisible()); // "Extra chilli" is a user's own note
        QCOMPARE(bar->deleteButton()->toolTip(),
            translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("note")));
        QCOMPARE(bar->addButton()->toolTip(), translate(QStringLiteral("create_new_note")));
        QCOMPARE(v->cancelButton()->text(), translate(QStringLiteral("cancel")));
        QCOMPARE(v->acceptButton()->text(), translate(QStringLiteral("accept")));
        const QWidget *panel = v->findChild<QWidget *>(QStringLiteral("notePage"));
        QVERIFY(panel);

        host->resize(400, 800);
        // The layout changes on a later turn of the event loop, and view() may be null in between,
        // hence the null check inside the wait.
        QVERIFY(QTest::qWaitFor([&] { return view() && view()->objectName() == QStringLiteral("notePhoneView"); }));
        NoteAppBarWidget *phone = view()->appBar();
        QVERIFY(!phone->title());
        QCOMPARE(phone->searchField()->x(), 60);
        // 250 pixels: 60 are kept on the left and 90 on the right while the delete icon is
        // visible.
        QCOMPARE(phone->searchField()->width(), 400 - 60 - 90); // the delete icon shows
        QCOMPARE(view()->cards().size(), 20);
        host->resize(1280, 800);

        QVERIFY(saveScreenshots(host, QStringLiteral("note_picker_") + language));
    }

    void tappingCardsAndChipsChangesTheAnswer()
    {
        // A marker that no picker hands back. It tells "accept was not called" from "accept handed
        // an empty text", which the end of this test needs.
        QString handed = QStringLiteral("<none>");
        QVERIFY(open(QStringLiteral("en"), QStringLiteral("No ice"), 0, false, &handed));
        NoteScreenView *v = view();
        QVERIFY(!v->appBar()->productName());
        // "No ice" is a predefined note, so there is nothing of the user's own to delete yet.
        QVERIFY(!v->appBar()->deleteButton()->isVisible());
        NoteBoxItemWidget *onion = card(QStringLiteral("No onion"));
        QVERIFY(onion);
        QTest::mouseClick(onion, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return view()->chips().size() == 2; }));
        QCOMPARE(view()->chips()[1]->text(), QStringLiteral("No onion"));
        QCOMPARE(card(QStringLiteral("No onion"))->frameColor(), primaryColor());
        QTest::mouseClick(card(QStringLiteral("Extra chilli")), Qt::LeftButton); // a user's own
        QVERIFY(QTest::qWaitFor([&] { return view()->chips().size() == 3; }));
        QVERIFY(view()->appBar()->deleteButton()->isVisible());

        view()->acceptButton()->tap();
        // The answer joins the chips with bare commas, in the order they were chosen.
        QCOMPARE(handed, QStringLiteral("No ice,No onion,Extra chilli"));
        QCOMPARE(widgetUi->currentRoute(), note_screen::route); // the opener closes it

        QTest::mouseClick(view()->chips()[0]->removeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return view()->chips().size() == 2; }));
        QCOMPARE(view()->chips()[0]->text(), QStringLiteral("No onion"));
        view()->clearButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return view()->chips().isEmpty(); }));
        // The strip is hidden, not destroyed, when the last chip goes, so findChild still finds
        // it.
        QVERIFY(!view()->findChild<QWidget *>(QStringLiteral("noteChips"))->isVisible());
        QVERIFY(!view()->appBar()->deleteButton()->isVisible());
        view()->acceptButton()->tap();
        // An optional picker accepts an empty choice: the callback runs and replaces the earlier
        // text with an empty one.
        QCOMPARE(handed, QString());
    }

    void typingInTheSearchFieldFilters()
    {
        QVERIFY(open(QStringLiteral("en"), QString()));
        // Capitals and a trailing space on purpose: the five matches are spelt "No ", so the
        // search ignores case, yet keyword() below keeps the text as typed.
        QTest::keyClicks(view()->appBar()->searchField()->lineEdit(), QStringLiteral("NO "));
        QVERIFY(QTest::qWaitFor([&] { return view()->cards().size() == 5; }));
        QVERIFY(QTest::qWaitFor([&] { return !view()->overlay()->isBusy(); }));
        QCOMPARE(controller()->keyword(), QStringLiteral("NO "));
        // The keyboard icon opens the on-screen keyboard on the keyword.
        QTest::mouseClick(
            qobject_cast<QAbstractButton *>(view()->appBar()->searchField()->iconWidget()), Qt::LeftButton);
        QVERIFY(widgetUi->isBottomSheetOpen());
        // Escape closes the keyboard, its field holding the keys.
        pressKeyThroughWindow(host, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }));
        // What the keyboard hands back shows in the field.
        QCoro::waitFor(controller()->onSearchChanged(QStringLiteral("rice")));
        QCOMPARE(view()->appBar()->searchField()->text(), QStringLiteral("rice"));
        QVERIFY(QTest::qWaitFor([&] { return view()->cards().size() == 1; }));
    }

    void aRequiredPickerWarnsAndStaysUntilCancelled()
    {
        QString handed = QStringLiteral("<none>");
        QVERIFY(open(QStringLiteral("en"), QString(), 0, true, &handed));
        view()->acceptButton()->tap();
        QCOMPARE(handed, QStringLiteral("<none>"));
        QVERIFY(widgetUi->currentSnackbar());
        QCOMPARE(widgetUi->currentRoute(), note_screen::route);
        // "Require Note", in the typeface of every other text of the terminal.
        auto *title = widgetUi->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Require Note"));
        // QFontInfo gives the family really used to draw, after any substitution, where QFont
        // would just repeat the name asked for.
        QCOMPARE(QFontInfo(title->font()).family(), QFontInfo(appFont(14)).family());
        QCOMPARE(QFontInfo(widgetUi->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"))->font())
                     .family(),
            QFontInfo(appFont(14)).family());
        QVERIFY(saveScreenshots(host, QStringLiteral("note_required_warning")));
        view()->cancelButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }));
        // Closing the page also takes its controller out of the registry, on a later turn of the
        // loop.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<NoteController>(); }));
    }

    // A picker opened over another (a second press before the first showed) has a controller of its own: leaving
    // the second leaves the first whole, its cards and accept working.
    void aPickerOpenedTwiceLeavesTheFirstWhole()
    {
        QString first = QStringLiteral("<none>");
        QVERIFY(open(QStringLiteral("en"), QString(), 0, false, &first));
        // A QPointer turns null if the lower page is destroyed, so the comparisons below cannot
        // match a stale address.
        QPointer<NoteScreen> lower = screen();
        QString second = QStringLiteral("<none>");
        // Called directly, because open() would build a second host and WidgetUi instead of
        // stacking a page on the first.
        note_screen::open(
            4, QString(), [&second](const QString &t) { second = t; }, 0, false);
        QVERIFY(QTest::qWaitFor([&] { return screen() != lower && view() && !view()->cards().isEmpty(); }, 5000));
        QVERIFY(screen()->controller());
        view()->cancelButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return screen() == lower; }, 3000));
        QTest::qWait(50); // the second page and its controller are gone
        QVERIFY(controller());
        NoteBoxItemWidget *card = view()->cards().front();
        const QString text = card->text();
        card->tap();
        QVERIFY(QTest::qWaitFor([&] { return controller()->getSelectedNote() == text; }, 3000));
        view()->acceptButton()->tap();
        QCOMPARE(first, text);
        // Cancelling ran no callback, and the accept of the lower picker did not reach the upper
        // one's.
        QCOMPARE(second, QStringLiteral("<none>"));
        view()->cancelButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 3000));
    }

    void theAddIconTypesANewNote()
    {
        QVERIFY(open(QStringLiteral("en"), QString()));
        view()->appBar()->addButton()->tap();
        auto *dialog = qobject_cast<NewNoteDialogWidget *>(widgetUi->currentDialog());
        QVERIFY(dialog);
        QCOMPARE(
            dialog->findChild<TextWidget *>(QStringLiteral("newNoteTitle"))->text(), QStringLiteral("Create new note"));
        QVERIFY(dialog->field()->width() >= 450);
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Save"));
        QTest::keyClicks(dialog->field()->lineEdit(), QStringLiteral("Birthday cake"));
        QVERIFY(saveScreenshots(host, QStringLiteral("note_picker_new_note")));
        dialog->acceptButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }));
        QVERIFY(QTest::qWaitFor([&] { return view()->chips().size() == 1; }));
        QCOMPARE(view()->chips()[0]->text(), QStringLiteral("Birthday cake"));
        QVERIFY(card(QStringLiteral("Birthday cake")));
        // The new note is chosen and shown as a card without having been sent to the server.
        QVERIFY(station->bo->requestsTo(QStringLiteral("Note/Save")).isEmpty());
    }

    // The page's search field holds the focus; "+" opens the dialog, which takes the keys typed next: the dialog's
    // field fills, the search behind it does not filter. Cancelled, the search field has the focus again.
    void theNewNoteDialogTakesTheTyping_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("large") << 1280;
        QTest::newRow("phone") << 400;
    }
    void theNewNoteDialogTakesTheTyping()
    {
        QFETCH(int, width);
        QVERIFY(open(QStringLiteral("en"), QString()));
        host->resize(width, 800);
        // Without an active window QApplication::focusWidget() is null, and the focus checks below
        // could not hold.
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host));
        const QString shape = width < 800 ? QStringLiteral("notePhoneView") : QStringLiteral("noteLargeView");
        QVERIFY(QTest::qWaitFor([&] { return view() && view()->objectName() == shape; }));
        QTest::qWait(0);
        QLineEdit *search = view()->appBar()->searchField()->lineEdit();
        search->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == search; }));
        const int cards = int(view()->cards().size());

        view()->appBar()->addButton()->tap();
        auto *dialog = qobject_cast<NewNoteDialogWidget *>(widgetUi->currentDialog());
        QVERIFY(dialog);
        QCOMPARE(QApplication::focusWidget(), dialog->field()->lineEdit());
        // The keys go to the window, not to a widget, so Qt delivers them to whichever field has
        // the focus. Typed straight into the dialog's field, they would prove nothing about focus.
        for (const char key : QByteArrayLiteral("Cake"))
            QTest::keyClick(host->windowHandle(), key);
        QCOMPARE(dialog->field()->lineEdit()->text(), QStringLiteral("Cake"));
        QCOMPARE(search->text(), QString());
        QTest::qWait(600); // a search would have read by now
        QCOMPARE(int(view()->cards().size()), cards);
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("note_picker_new_note_typed_") + QString::number(width), QSize(width, 800)));

        dialog->cancelButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }));
        QCOMPARE(QApplication::focusWidget(), view()->appBar()->searchField()->lineEdit());
    }

private:
    // Builds the window, opens the picker by its route and waits until it is usable. The string
    // behind handed must outlive each accept the test presses; null means the answer is not
    // wanted.
    bool open(const QString &language, const QString &text, int product = 0, bool isRequired = false,
        QString *handed = nullptr)
    {
        // The language is set before any widget is built, as the texts are translated while
        // building.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        widgetUi->setParent(host);
        // A minute, so a snackbar is still up when the screenshots are taken.
        widgetUi->setSnackbarDuration(60000);
        ui_port::install(widgetUi);
        // Both registrations come before note_screen::open, which finds the page by name.
        registerTextInputSheets(*widgetUi);
        registerNoteScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        note_screen::open(
            4, text,
            [handed](const QString &t) {
                if (handed)
                    *handed = t;
            },
            product, isRequired);
        host->show();
        // The order matters: the later conditions use view() and controller() without a null
        // check, and && reaches them just when the window is exposed and a view exists. Loading
        // ends first, then the cards may take another turn to appear.
        return QTest::qWaitForWindowExposed(host) && view()
            && QTest::qWaitFor([this] { return !controller()->isLoading() && !view()->overlay()->isBusy(); }, 5000)
            && QTest::qWaitFor([this] { return !view()->cards().isEmpty(); }, 5000);
    }

    // Null when the top page is of another type or there is none; view() and controller() pass
    // that null on.
    NoteScreen *screen() const { return qobject_cast<NoteScreen *>(widgetUi->topScreen()); }
    NoteScreenView *view() const { return screen() ? screen()->view() : nullptr; }
    NoteController *controller() const { return screen() ? screen()->controller() : nullptr; }
    // Compares the whole text exactly and gives the first match, or null if no card shows it.
    // Needs an open view.
    NoteBoxItemWidget *card(const QString &text) const
    {
        for (NoteBoxItemWidget *c : view()->cards()) {
            if (c->text() == text)
                return c;
        }
        return nullptr;
    }

    std::unique_ptr<Station> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstNoteScreen)
#include "tst_note_screen.moc"
