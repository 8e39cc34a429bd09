// Kitchen messages of a saved bill: the choice of message and printers, the request as it is written
// or posted, and the bill recording the message only once it went out.

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/sale_controllers/sale_kitchen_message_controller.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace guarded_fixture;

namespace {

// Places in the reference printer list.
constexpr int kCashier = 0;
// Indexes handed to onPrinterPressed, not printer ids: with the reference list, 1 reaches "Kitchen
// Printer" and 2 "Bar Printer", the names the request must carry. Reordering that list breaks the
// expected names below.
constexpr int kKitchen = 1;
constexpr int kBar = 2;

// Builds a message by hand in category 10, the one the page lists. Each call gives the same id, so
// two messages built here differ by their text alone.
NoteModel message(const QString &text)
{
    NoteModel n;
    n.id = QStringLiteral("0e0000ff-0000-4000-8000-0000000000ff");
    n.category_note_id = 10;
    n.note = text;
    return n;
}

} // namespace

// Each test opens the page through openPage, chooses printers and a message on the controller,
// then either reads the request it would send or presses accept through pressAccept. The outcome
// is checked in the places it can show: the watcher folder, the requests the server received, the
// bill's message text, the snackbar and the current route.
class TstSaleKitchenMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before every test and every data row, so each row gets a newly opened
    // station and an empty folder, and counting files starts from zero. Printing goes to the
    // folder by default; tests of the server road switch isPrintOnLocal off themselves.
    void init()
    {
        QVERIFY(s.open());
        Language::setCurrent(QStringLiteral("en"));
        folder = std::make_unique<QTemporaryDir>();
        App::isPrintOnLocal = true;
        App::localPath = folder->path();
        s.station->bo->clear();
    }
    void cleanup()
    {
        s.close();
        // Destroying the QTemporaryDir deletes the directory with the request files written into
        // it.
        folder.reset();
    }

    void thePageListsTheMessagesOfCategory10()
    {
        SaleKitchenMessageController *k = openPage();
        QVERIFY(k->noteController);
        QCOMPARE(k->noteController->categoryNoteId(), 10);
        QStringList texts;
        for (const NoteModel &n : k->noteController->notes())
            texts << n.note.value_or(QString());
        // Compares the whole list, so an extra message, a missing one or another order fails too.
        QCOMPARE(texts, QStringList({ QStringLiteral("Hurry please"), QStringLiteral("Serve starters first") }));
        QVERIFY(k->selectedPrinters().empty());
        QVERIFY(!k->selectedNote());
    }

    void printersGoOutInTheOrderChosen_data()
    {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<QString>("names");
        QTest::newRow("bar, kitchen") << QList<int> { kBar, kKitchen } << QStringLiteral("Bar Printer,Kitchen Printer");
        // Pressing a printer toggles it: kitchen goes in, bar goes in after it, the third press
        // takes kitchen out, and the fourth puts it back behind bar. The names come out as bar,
        // kitchen, though kitchen was pressed first.
        QTest::newRow("kitchen out and back at the end")
            << QList<int> { kKitchen, kBar, kKitchen, kKitchen } << QStringLiteral("Bar Printer,Kitchen Printer");
        QTest::newRow("one printer") << QList<int> { kCashier } << QStringLiteral("Cashier Printer");
    }
    void printersGoOutInTheOrderChosen()
    {
        QFETCH(QList<int>, presses);
        QFETCH(QString, names);
        SaleKitchenMessageController *k = openPage();
        for (int p : presses)
            k->onPrinterPressed(p);
        k->onNotePressed(message(QStringLiteral("Rush")));
        // The request holds its data as JSON text inside JSON, so it has to be parsed a second
        // time before a field can be read.
        const Json data = json::parse(str(k->kitchenMessageRequest()["data"]));
        QCOMPARE(str(data["printer_names"]), names);
        // In each row the last press leaves its printer chosen, so that printer must show the
        // chosen colour.
        QCOMPARE(k->printerColorSeleted(presses.last()), primaryColor());
    }

    void theRequestCarriesTheMessageAsJsonText()
    {
        SaleKitchenMessageController *k = openPage();
        k->onPrinterPressed(kBar);
        k->onPrinterPressed(kKitchen);
        k->onNotePressed(message(QStringLiteral("Rush")));
        // Compared as exact text, which pins the order of the keys and the escaping of the inner
        // JSON as well as the values. Bar is named before kitchen because it was pressed first,
        // although its index is higher.
        QCOMPARE(json::dump(k->kitchenMessageRequest()),
            QStringLiteral("{\"action\":\"kitchen_message\",\"data\":\"{\\\"sale_number\\\":\\\"S-000001\\\","
                           "\\\"table_name\\\":\\\"T1\\\",\\\"message_text\\\":\\\"Rush\\\","
                           "\\\"printer_names\\\":\\\"Bar Printer,Kitchen Printer\\\"}\"}"));

        // A bill without a table, and a message without a text.
        s.c->sale.raw().table_name.reset();
        NoteModel blank = message(QString());
        blank.note.reset();
        k->onNotePressed(blank);
        const Json data = json::parse(str(k->kitchenMessageRequest()["data"]));
        QVERIFY(data["table_name"].is_null());
        QCOMPARE(str(data["message_text"]), QString());
    }

    void pressingAMessageChoosesItAndNeverUnchoosesIt()
    {
        SaleKitchenMessageController *k = openPage();
        const NoteModel rush = message(QStringLiteral("Rush"));
        k->onNotePressed(rush);
        // Unlike a printer, a message pressed twice stays chosen. Only pressing another message
        // replaces it.
        k->onNotePressed(rush);
        QCOMPARE(k->selectedNote()->note, QStringLiteral("Rush"));
        QCOMPARE(k->noteColorSeleted(rush), primaryColor());
        const NoteModel other = k->noteController->notes().front();
        k->onNotePressed(other);
        QCOMPARE(k->selectedNote()->note, other.note);
        QCOMPARE(k->noteColorSeleted(rush), QColor(Qt::transparent));
    }

    void aMessageWrittenOrPostedIsRecordedOnTheBill_data()
    {
        QTest::addColumn<bool>("local");
        QTest::newRow("watcher folder") << true;
        QTest::newRow("server") << false;
    }
    void aMessageWrittenOrPostedIsRecordedOnTheBill()
    {
        QFETCH(bool, local);
        App::isPrintOnLocal = local;
        // The bill already holds a message, so the test can tell appending from overwriting: after
        // the accept the text must be "Hurry please,Rush".
        s.c->sale.raw().kitchen_message_text = QStringLiteral("Hurry please");
        SaleKitchenMessageController *k = openPage();
        k->onPrinterPressed(kKitchen);
        k->onNotePressed(message(QStringLiteral("Rush")));
        // Taken before the accept, so what goes out is compared with the request as it stood when
        // the button was pressed.
        const QString expected = json::dump(k->kitchenMessageRequest());

        QVERIFY(pressAccept(k));
        QVERIFY(s.settle());
        const QStringList files = QDir(folder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files);
        if (local) {
            // QCOMPARE leaves the test on a mismatch, so files.front() below is reached only when
            // there is a file.
            QCOMPARE(files.size(), 1);
            QFile f(QDir(folder->path()).filePath(files.front()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), expected);
        } else {
            QVERIFY(files.isEmpty());
            const auto posted = s.station->bo->lastRequest(QStringLiteral("PrintRequest"));
            QVERIFY(posted);
            QCOMPARE(QString::fromUtf8(posted->body), expected);
        }
        QCOMPARE(s.c->sale().kitchen_message_text, QStringLiteral("Hurry please,Rush"));
        QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Print Success"));
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
    }

    void aMessageThatDidNotGoOutIsNotRecorded_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("watcher folder missing") << QStringLiteral("folder");
        QTest::newRow("server refuses") << QStringLiteral("server");
    }
    void aMessageThatDidNotGoOutIsNotRecorded()
    {
        QFETCH(QString, failure);
        if (failure == QLatin1String("folder")) {
            // Points at a subfolder that is never created, so there is nowhere to write the
            // request.
            App::localPath = folder->filePath(QStringLiteral("missing"));
        } else {
            App::isPrintOnLocal = false;
            s.station->bo->setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        }
        SaleKitchenMessageController *k = openPage();
        k->onPrinterPressed(kKitchen);
        k->onNotePressed(message(QStringLiteral("Rush")));
        QVERIFY(!pressAccept(k));
        // Looks for the new text only, so whatever the bill already held does not matter.
        QVERIFY(!s.c->sale().kitchen_message_text.value_or(QString()).contains(QStringLiteral("Rush")));
        QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Print error"));
        // The page stays open after a failure, with the sale screen not yet back.
        QCOMPARE(s.ui().currentRoute(), sale_kitchen_message_screen::route);
        QVERIFY(QDir(folder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files).isEmpty());
    }

    // Another snackbar comes up while the request is on its way: the message went out all the same, so the page
    // closes with the success in its place, and a second press cannot send it and store it twice.
    void aMessageHandedOverWhileASnackbarWaitsClosesThePage()
    {
        App::isPrintOnLocal = false;
        s.c->sale.raw().kitchen_message_text = QString();
        SaleKitchenMessageController *k = openPage();
        k->onPrinterPressed(kKitchen);
        k->onNotePressed(message(QStringLiteral("Rush")));
        // Raises the snackbar state from the moment the server receives the print request, which
        // is before the controller has handled the reply. This needs the server road, since a file
        // written to the folder passes no such point.
        const QMetaObject::Connection queued
            = connect(s.station->bo.get(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                  if (r.path == QStringLiteral("PrintRequest"))
                      s.ui().setSnackbarState(true, 0);
              });
        QVERIFY(pressAccept(k));
        disconnect(queued);
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
        QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Print Success"));
        QCOMPARE(s.station->bo->requestsTo(QStringLiteral("PrintRequest")).size(), 1);
        // One "Rush" shows it was recorded once; a second recording would be joined on after a
        // comma.
        QCOMPARE(s.c->sale().kitchen_message_text, QStringLiteral("Rush"));
    }

    void aMissingChoiceIsRefusedPrintersFirst_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QString>("warning");
        // With both choices missing, only the printer warning may appear, which is what proves
        // printers are checked first.
        QTest::newRow("neither") << false << false << QStringLiteral("please_select_printer");
        QTest::newRow("no printer") << false << true << QStringLiteral("please_select_printer");
        QTest::newRow("no message") << true << false << QStringLiteral("please_select_a_message");
    }
    void aMissingChoiceIsRefusedPrintersFirst()
    {
        QFETCH(bool, printer);
        QFETCH(bool, note);
        QFETCH(QString, warning);
        SaleKitchenMessageController *k = openPage();
        if (printer)
            k->onPrinterPressed(kKitchen);
        if (note)
            k->onNotePressed(message(QStringLiteral("Rush")));
        QVERIFY(!pressAccept(k));
        // The count is exact because openPage clears the snackbars raised while the page was
        // opening.
        QCOMPARE(s.ui().snackbars.size(), 1);
        QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(s.ui().lastSnackbar().message, translate(warning));
        QVERIFY(QDir(folder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files).isEmpty());
        QVERIFY(!s.c->sale().kitchen_message_text.value_or(QString()).contains(QStringLiteral("Rush")));
    }

    void eachAcceptedMessageIsAFileOfItsOwn()
    {
        SaleKitchenMessageController *k = openPage();
        k->onPrinterPressed(kKitchen);
        k->onNotePressed(message(QStringLiteral("A")));
        QVERIFY(pressAccept(k));
        // The second page gets a fresh controller with no printer chosen. On the old one, pressing
        // kitchen again would take it out.
        k = openPage();
        k->onPrinterPressed(kKitchen);
        k->onNotePressed(message(QStringLiteral("B")));
        QVERIFY(pressAccept(k));
        // Two files remain only if the second accept picks a new file name instead of overwriting
        // the first.
        QCOMPARE(QDir(folder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files).size(), 2);
        QCOMPARE(s.c->sale().kitchen_message_text, QStringLiteral("A,B"));
    }

private:
    // Opens the page from the sale screen, as its entry does, with a fresh controller.
    SaleKitchenMessageController *openPage()
    {
        // Both controllers leave the registry first, so no printer, message or loaded note list
        // carries over from an earlier page of the same test.
        Registry::instance().remove<SaleKitchenMessageController>();
        Registry::instance().remove<NoteController>();
        run(s.c->onKitchenMessagePressed());
        const FakeUi::Opened *page = s.ui().lastOpened(sale_kitchen_message_screen::route);
        if (!page)
            return nullptr;
        // Kept for pressAccept, which needs the callback the sale screen passed when it opened the
        // page.
        m_pageArgs = page->args;
        SaleKitchenMessageController *k = Registry::instance().put<SaleKitchenMessageController>();
        // The notes load asynchronously; tests read them straight after this returns, so it waits
        // up to 10 seconds and gives back null if loading has not ended.
        if (!QTest::qWaitFor([k] { return !k->isLoading(); }, 10000))
            return nullptr;
        s.ui().snackbars.clear();
        s.ui().finishSnackbars();
        return k;
    }

    // The page's accept: the message joins the bill only when the controller says it went out.
    bool pressAccept(SaleKitchenMessageController *k)
    {
        // The controller only sends and reports the result; writing the text on the bill is left
        // to the callback passed in the page's arguments. Calling it without looking at the result
        // would record messages that never went out. A true result also means a message was
        // chosen, as accept is refused without one, so selectedNote can be dereferenced.
        const bool sent = run(k->onAcceptPressed());
        if (sent) {
            const auto record = m_pageArgs.value(sale_kitchen_message_screen::argOnAccept).value<UiValueCallback>();
            record(k->selectedNote()->note.value_or(QString()));
        }
        return sent;
    }

    GuardedStation s;
    std::unique_ptr<QTemporaryDir> folder;
    QVariantMap m_pageArgs;
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it, at
// the end of this file.
ORLIX_REGISTER_TEST(TstSaleKitchenMessage)
#include "tst_sale_kitchen_message.moc"
