// Print requests: the exact request text of each report action, the watcher folder (temporary
// name, then "<uuid>.json"), the "PrintRequest" post, the receipt-layout gate, and that every
// failure reaches the caller as "print_error" instead of a success.

#undef QT_USE_QSTRINGBUILDER

#include "back_office.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "history_fixture.h"
#include "recording_terminal_printer.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/print_service/print_request.h"
#include "core/services/report_print_service/report_print_service.h"
#include "core/services/terminal_printer_service/terminal_printer_service.h"
#include "models/test_registry.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Json = BackOffice::Json;
using fixture::str;

namespace {

// The setting holds its list as JSON text. One entry is enough to open the gate for receipts and
// reports.
const QString kReceipts = QStringLiteral("[{\"receipt_name\":\"Receipt\",\"receipt_file_name\":\"receipt.frx\"}]");

// Replaces the whole setting list with setting 18 alone. With false the setting still exists but
// holds "[]", so the tests cover an empty list, not an absent setting. Call it after
// fixture::setUpApp, as init() does.
void setReceiptLayouts(bool any)
{
    App::settingList.clear();
    SettingModel s;
    s.id = 18;
    s.setting_value = any ? kReceipts : QStringLiteral("[]");
    App::settingList.push_back(s);
}

// The shift carries both its own id and that of its working day, because the history entry of a
// shift report must name both.
CashierShiftModel shift()
{
    CashierShiftModel s;
    s.id = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    s.cashier_shift_number = QStringLiteral("CS-010");
    s.working_day_id = QStringLiteral("wd-9");
    s.working_date = DateTime::local(2026, 1, 15);
    return s;
}

// The working day shares its date with the shift, so both kinds of report expect the same
// transaction date.
WorkingDayModel day()
{
    WorkingDayModel d;
    d.id = QStringLiteral("9b2f4c1a-1111-4a2b-8c3d-222233334444");
    d.working_day_number = QStringLiteral("WD-001");
    d.working_date = DateTime::local(2026, 1, 15);
    return d;
}

// What one report action must produce: "action" and "receipt" go into the request, "title" and
// "sentence" into the history entry. isShift tells which document was printed, and so which
// number, ids and url to expect.
struct Report
{
    const char *action;
    const char *receipt;
    const char *title;
    const char *sentence;
    bool isShift;
};

// The position in this table is the index that printReport() switches on, so both must keep the
// same order. Index 3, for example, is the working day summary in each. The sentences start with a
// space and end in "#" because the user name and the document number are joined directly to them.
const Report kReports[] = {
    { "print_close_cashier_shift_summary", "Close Cashier Shift Summary", "Print Cashier Shift Summary Report",
        " was printed close cashier shift summary report #", true },
    { "print_close_cashier_shift_sale_product", "Close Cashier Shift Sale Product",
        "Print Cashier Shift Sale Product Report", " was printed cashier shift sale product report #", true },
    { "print_close_cashier_shift_sale_transaction", "Close Cashier Shift Sale Transaction",
        "Print Cashier Shift Sale Transaction Report", " was printed cashier shift sale transaction report #", true },
    { "print_close_working_day_summary", "Close Working Day", "Print Working Day Summary Report",
        " was printed close working day summary report #", false },
    { "print_close_working_day_sale_product", "Close Working Day Sale Product", "Print Working Day Sale Product Report",
        " was printed working day sale product report #", false },
    { "print_close_working_day_sale_transaction", "Close Working Day Sale Transaction",
        "Print Working Day Sale Transaction Report", " was printed working day sale transaction report #", false },
};

// Not a coroutine itself: it hands on the service's task for the caller to wait on. Index 5 is
// served by the default branch, and so would be any index out of range.
QCoro::Task<PrintOutcome> printReport(ReportPrintService &svc, int index, QString language)
{
    switch (index) {
    case 0:
        return svc.printCloseCashierShiftSummary(language, shift());
    case 1:
        return svc.printCloseCashierShiftSaleProduct(language, shift());
    case 2:
        return svc.printCloseCashierShiftSaleTransaction(language, shift());
    case 3:
        return svc.printCloseWorkingDaySummary(language, day());
    case 4:
        return svc.printCloseWorkingDaySaleProduct(language, day());
    default:
        return svc.printCloseWorkingDaySaleTransaction(language, day());
    }
}

// Folders and hidden entries are listed too, so anything whose name ends in ".json" is seen,
// whatever it is. The result holds names, not paths.
QStringList jsonFiles(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.json") }, QDir::Files | QDir::Dirs | QDir::Hidden);
}

// Hidden entries matter here: the temporary name starts with a dot, and a plain listing could miss
// a leftover one.
QStringList allEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file that cannot be opened reads as empty, which then fails the comparison with the expected
// text.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records what reaches the terminal printer, without the network.
const QRegularExpression kUuidJson(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.json$"));

} // namespace

// The tests run the real print code between a local back office, a temporary watcher folder and a
// fake UI, then look at all three: what was posted, what lies in the folder and which snackbar
// showed. The returned PrintOutcome ties these together, since it decides the feedback. The
// history entry and the terminal print go their own way and may arrive later, so they are waited
// for. init() starts with local printing and one receipt layout; a test that needs another route
// changes App before it builds its request.
class TstPrintRequest : public QObject
{
    Q_OBJECT

private:
    // Listens once for the whole class; init() only empties its record of requests and its faults
    // between tests.
    BackOffice m_bo;
    // Declared before m_scopedClock, which is given its address, so it is destroyed after it.
    FakeClock m_clock;
    std::unique_ptr<ScopedClock> m_scopedClock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedFakeUi> m_ui;
    std::unique_ptr<FakePlatform> m_platform;
    ReportPrintService m_reports;

    // Valid only between init() and cleanup(), since m_ui is empty outside them.
    FakeUi &ui() { return m_ui->ui; }

    // Looked up at the time of the call, so it follows the language set in initTestCase().
    QString printTitle() const { return translate(QStringLiteral("print")); }

private Q_SLOTS:
    void initTestCase()
    {
        // If listening fails, Qt skips the test functions of this class, so none runs without a
        // back office.
        QVERIFY(m_bo.listen() != 0);
        m_scopedClock = std::make_unique<ScopedClock>(&m_clock);
        Language::setCurrent(QStringLiteral("en"));
    }
    void init()
    {
        // The history descriptions carry this time as "2026-01-15 09:30:00 AM", so changing it
        // changes their expected text.
        m_clock.set(DateTime::local(2026, 1, 15, 9, 30));
        // This comes before the lines that follow because they override parts of the App state for
        // printing, namely the settings, the folder and the printer.
        fixture::setUpApp(m_bo.baseUrl());
        setReceiptLayouts(true);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // A fresh folder for each test lets the tests compare complete listings without meeting
        // files of an earlier one.
        App::localPath = m_dir->path();
        App::isPrintOnLocal = true;
        App::defaultPrinterName = QStringLiteral("Bar Printer");
        // Tests count requests and take the last one, so requests recorded earlier must not
        // remain.
        m_bo.clear();
        m_bo.clearFaults();
        m_ui = std::make_unique<ScopedFakeUi>();
        m_platform = std::make_unique<FakePlatform>();
        // The real terminal printer service runs over the fake platform; terminalPrinterActions()
        // puts a recorder in its place.
        locator().registerInstance<ITerminalPrinterService>(std::make_shared<TerminalPrinterService>());
    }
    // Runs after a failed test as well. The hook and the uuid source are static and may hold
    // lambdas that refer to locals of the finished test, so they are cleared here and not at the
    // end of each test. The printer service is unregistered before the fake platform goes.
    void cleanup()
    {
        PrintRequest::setBeforeRenameHook({});
        uuid::setSource({});
        locator().unregister<ITerminalPrinterService>();
        m_platform.reset();
        m_ui.reset();
        m_dir.reset();
    }
    void cleanupTestCase()
    {
        // Ends the override while m_clock still exists.
        m_scopedClock.reset();
        App::resetForTests();
    }

    void requestText_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("common head, local")
            << true << "wifi" << QByteArray("{\"action\":\"print_wifi_password\",\"default_printer_name\":\"NONE\"}");
        QTest::newRow("common head, server")
            << false << "wifi"
            << QByteArray("{\"action\":\"print_wifi_password\",\"default_printer_name\":\"Bar Printer\"}");
        // The printer key is absent here, not empty, even though printing goes to the server and a
        // printer name is set.
        QTest::newRow("kitchen ticket has no printer")
            << false << "kitchen" << QByteArray("{\"action\":\"print_to_kitchen\"}");
        QTest::newRow("report, local")
            << true << "report"
            << QByteArray("{\"action\":\"print_close_working_day_summary\",\"default_printer_name\":\"NONE\","
                          "\"id\":\"d-1\",\"receipt_name\":\"Close Working Day\",\"printed_by\":\"manager\","
                          "\"language\":\"kh\"}");
        QTest::newRow("report, server, text escaped")
            << false << "escaped"
            << QByteArray("{\"action\":\"print_close_working_day_summary\",\"default_printer_name\":\"Bar Printer\","
                          "\"id\":\"d-1\",\"receipt_name\":\"Close Working Day\",\"printed_by\":\"Sok \\\"Dara\\\"\\\\"
                          "\\n\",\"language\":\"\xe1\x9e\x81\xe1\x9f\x92\xe1\x9e\x98\xe1\x9f\x82\xe1\x9e\x9a\"}");
    }
    // "action" first, "default_printer_name" second ("NONE" when printing locally), then the
    // action's own keys; every value a proper JSON string.
    void requestText()
    {
        QFETCH(bool, local);
        QFETCH(QString, kind);
        QFETCH(QByteArray, text);
        // Set before the request is made, because the printer name is put in by make() and not
        // when the request is sent.
        App::isPrintOnLocal = local;
        Json request;
        if (kind == QLatin1String("wifi"))
            request = PrintRequest::make(QStringLiteral("print_wifi_password"));
        else if (kind == QLatin1String("kitchen"))
            request = PrintRequest::makeWithoutPrinter(QStringLiteral("print_to_kitchen"));
        else if (kind == QLatin1String("report"))
            request = ReportPrintService::reportRequest(QStringLiteral("print_close_working_day_summary"),
                QStringLiteral("d-1"), QStringLiteral("kh"), QStringLiteral("manager"),
                QStringLiteral("Close Working Day"));
        else
            request = ReportPrintService::reportRequest(QStringLiteral("print_close_working_day_summary"),
                QStringLiteral("d-1"),
                QString::fromUtf8("\xe1\x9e\x81\xe1\x9f\x92\xe1\x9e\x98\xe1\x9f\x82\xe1\x9e\x9a"),
                QStringLiteral("Sok \"Dara\"\\\n"), QStringLiteral("Close Working Day"));
        // The bytes are compared, not the parsed objects, so a change in key order fails as well.
        QCOMPARE(json::dumpUtf8(request), text);
    }

    void reportPrints_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("local");
        // The bound is written out and must match kReports: a report added to the table alone
        // would not be tested. Six reports by two routes give twelve rows.
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("%s, watcher folder", kReports[i].action) << i << true;
            QTest::addRow("%s, server", kReports[i].action) << i << false;
        }
    }
    // Each report print: the exact request in the folder or in the post, the success snackbar only
    // once it got there, and its history entry.
    void reportPrints()
    {
        QFETCH(int, index);
        QFETCH(bool, local);
        const Report &r = kReports[index];
        App::isPrintOnLocal = local;
        // Both ids are optional in the models, and the fixtures above set them.
        const QString id = r.isShift ? *shift().id : *day().id;
        // Put together by hand and not with the JSON code under test, so that a fault there cannot
        // hide itself. Nothing needs escaping, as the values are plain ASCII without quotes.
        const QByteArray expected = QByteArray("{\"action\":\"") + r.action + "\",\"default_printer_name\":\""
            + (local ? "NONE" : "Bar Printer") + "\",\"id\":\"" + id.toUtf8() + "\",\"receipt_name\":\"" + r.receipt
            + "\",\"printed_by\":\"manager\",\"language\":\"en\"}";

        // The call ends once the request got there, and says so.
        const PrintOutcome outcome = QCoro::waitFor(printReport(m_reports, index, QStringLiteral("en")));
        QCOMPARE(outcome, local ? PrintOutcome::Written : PrintOutcome::Posted);
        if (local) {
            const QStringList files = jsonFiles(m_dir->path());
            QCOMPARE(files.size(), 1);
            QVERIFY2(kUuidJson.match(files[0]).hasMatch(), qPrintable(files[0]));
            QCOMPARE(allEntries(m_dir->path()), files); // no temporary file left behind
            QCOMPARE(readAll(m_dir->filePath(files[0])), expected);
            // The two routes exclude each other: a request written to the folder is not posted
            // too, and the branch below checks the reverse.
            QVERIFY(m_bo.requestsTo(QStringLiteral("PrintRequest")).isEmpty());
            // The file is there before the success shows.
            QCOMPARE(ui().snackbars.size(), 1);
        } else {
            QVERIFY(waitUntil([&] { return !ui().snackbars.isEmpty(); }, 10000));
            const auto post = m_bo.lastRequest(QStringLiteral("PrintRequest"));
            QVERIFY(post);
            QCOMPARE(post->body, expected);
            QVERIFY(allEntries(m_dir->path()).isEmpty());
        }
        QCOMPARE(ui().snackbars.size(), 1);
        QCOMPARE(ui().snackbars[0].kind, SnackbarKind::Success);
        QCOMPARE(ui().snackbars[0].title, printTitle());
        QCOMPARE(ui().snackbars[0].message, translate(QStringLiteral("print_success")));

        // The outcome does not cover the history post, so its arrival is awaited separately.
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        const Json entry = fixture::historyBodies(m_bo).last();
        QCOMPARE(str(entry["title"]), QString::fromUtf8(r.title));
        // For the first report this gives "User manager was printed close cashier shift summary
        // report #CS-010 on 2026-01-15 09:30:00 AM".
        QCOMPARE(str(entry["description"]),
            QStringLiteral("User manager") + QString::fromUtf8(r.sentence)
                + (r.isShift ? QStringLiteral("CS-010") : QStringLiteral("WD-001"))
                + QStringLiteral(" on 2026-01-15 09:30:00 AM"));
        QCOMPARE(str(entry["created_by"]), QStringLiteral("manager"));
        // This is the working date at midnight, not the 09:30 of the clock that the description
        // uses.
        QCOMPARE(str(entry["transaction_date"]), QStringLiteral("2026-01-15T00:00:00.000"));
        QCOMPARE(entry["amount"].get<double>(), 0.0);
        if (r.isShift) {
            QCOMPARE(str(entry["document_number"]), QStringLiteral("CS-010"));
            QCOMPARE(str(entry["cashier_shift_id"]), id);
            QCOMPARE(str(entry["working_day_id"]), QStringLiteral("wd-9"));
            QCOMPARE(str(entry["url"]), QStringLiteral("cashierShift/") + id);
        } else {
            QCOMPARE(str(entry["document_number"]), QStringLiteral("WD-001"));
            // A working day report belongs to no single shift, so the shift id must be null and
            // not an empty string.
            QVERIFY(entry["cashier_shift_id"].is_null());
            QCOMPARE(str(entry["working_day_id"]), id);
            QCOMPARE(str(entry["url"]), QStringLiteral("workingDay/") + id);
        }
    }

    void signedInUserPrintsWithoutActingUser()
    {
        // With the acting user's name empty, the signed-in user "alice" has to appear in the
        // request, in "created_by" and in the description. The other tests see "manager" in these
        // places.
        App::authUserName.clear();
        QCoro::waitFor(m_reports.printCloseWorkingDaySummary(QStringLiteral("kh"), day()));
        const QStringList files = jsonFiles(m_dir->path());
        QCOMPARE(files.size(), 1);
        QVERIFY(readAll(m_dir->filePath(files[0])).contains("\"printed_by\":\"alice\""));
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        const Json entry = fixture::historyBodies(m_bo).last();
        QCOMPARE(str(entry["created_by"]), QStringLiteral("alice"));
        QVERIFY(str(entry["description"]).startsWith(QStringLiteral("User alice was printed")));
    }

    // No receipt layout: nothing written or posted, no snackbar, yet the history entry is posted and
    // a terminal station still prints.
    void emptyReceiptListSendsNothing_data()
    {
        QTest::addColumn<bool>("local");
        QTest::newRow("watcher folder") << true;
        QTest::newRow("server") << false;
    }
    void emptyReceiptListSendsNothing()
    {
        QFETCH(bool, local);
        App::isPrintOnLocal = local;
        setReceiptLayouts(false);
        // A terminal station on Android with a connected Bluetooth printer is the setup in which
        // the terminal print is expected to go all the way to the paper.
        App::currentStation.is_terminal_pos = true;
        m_platform->info->currentOs = IPlatformInfo::Os::Android;
        m_platform->bluetooth->connected = true;

        QCOMPARE(QCoro::waitFor(m_reports.printCloseCashierShiftSummary(QStringLiteral("en"), shift())),
            PrintOutcome::Skipped);
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        // The terminal print is not finished when the task returns Skipped, so the printed image
        // is waited for before the requests are examined.
        QVERIFY(waitUntil([&] { return !m_platform->bluetooth->printedImages.isEmpty(); }, 10000));
        const auto terminal = m_bo.lastRequest(QStringLiteral("TerminalPOSPrintRequest"));
        QVERIFY(terminal);
        QVERIFY(terminal->body.startsWith("{\"action\":\"print_close_cashier_shift_summary\""));
        // The terminal has its own endpoint, so its post must not be mistaken for a print request
        // to the server.
        QVERIFY(m_bo.requestsTo(QStringLiteral("PrintRequest")).isEmpty());
        QVERIFY(allEntries(m_dir->path()).isEmpty());
        // Skipped is neither a success nor a failure to the user, so no snackbar of either kind
        // may show.
        QVERIFY(ui().snackbars.isEmpty());
    }

    // The gate holds only for receipts and reports.
    void receiptGateByAction()
    {
        setReceiptLayouts(false);
        // The bill request passes although the layout list is empty, while the receipt request
        // after it is skipped. That leaves the one file counted at the end.
        const auto bill = QCoro::waitFor(PrintRequest::send(PrintRequest::make(QStringLiteral("print_request_bill"))));
        QCOMPARE(bill, PrintOutcome::Written);
        const auto receipt = QCoro::waitFor(PrintRequest::send(PrintRequest::make(QStringLiteral("print_receipt"))));
        QCOMPARE(receipt, PrintOutcome::Skipped);
        QCOMPARE(jsonFiles(m_dir->path()).size(), 1);
    }

    void missingFolderIsReported_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("no such folder") << "missing";
        QTest::newRow("a file, not a folder") << "file";
        QTest::newRow("no folder set") << "";
    }
    // Dropping the request silently would let the caller report success: the error shows instead,
    // and the history entry is still posted.
    void missingFolderIsReported()
    {
        QFETCH(QString, folder);
        if (folder == QLatin1String("missing")) {
            App::localPath = m_dir->filePath(QStringLiteral("watcher"));
        } else if (folder == QLatin1String("file")) {
            // The path exists but is a file, so a check for mere existence would let it through.
            App::localPath = m_dir->filePath(QStringLiteral("watcher"));
            QFile f(App::localPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            // QDir takes an empty path as the current directory, so an unset folder must be caught
            // explicitly or requests would land wherever the program was started.
            App::localPath.clear();
        }
        // The shared print step is called directly first, which checks the outcome and its
        // snackbar without a history entry. The public method that adds the entry follows below.
        const PrintOutcome outcome = QCoro::waitFor(ReportPrintService::_workingPeroidPrintProcess(
            QStringLiteral("print_close_working_day_summary"), QStringLiteral("d-1"), QStringLiteral("en"),
            QStringLiteral("manager"), QStringLiteral("Close Working Day")));
        QCOMPARE(outcome, PrintOutcome::FolderMissing);
        // Only ".json" names are checked, because the "file" row has itself put an entry named
        // "watcher" into this folder.
        QVERIFY(jsonFiles(m_dir->path()).isEmpty());
        QCOMPARE(ui().snackbars.size(), 1);
        QCOMPARE(ui().snackbars[0].kind, SnackbarKind::Error);
        QCOMPARE(ui().snackbars[0].message, translate(QStringLiteral("print_error")));

        // Clears the snackbar of the first call, so the counts below belong to the second one
        // alone.
        ui().reset();
        QCOMPARE(QCoro::waitFor(m_reports.printCloseWorkingDaySummary(QStringLiteral("en"), day())),
            PrintOutcome::FolderMissing);
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        QCOMPARE(ui().count(SnackbarKind::Error), 1);
        QCOMPARE(ui().count(SnackbarKind::Success), 0);
    }

    void failedWriteIsReported_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("temporary name taken") << "temporary";
        QTest::newRow("final name taken") << "final";
    }
    // A write that cannot complete leaves no file behind under any name and is reported.
    void failedWriteIsReported()
    {
        QFETCH(QString, blocked);
        const QString id = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
        // A fixed id makes both names predictable: a dot, the id and ".part" while writing, then
        // the id and ".json". That lets a folder be placed in the way beforehand.
        uuid::setSource([id] { return id; });
        QDir dir(m_dir->path());
        if (blocked == QLatin1String("temporary")) {
            // Whatever the temporary name is, a folder in its place makes the write fail.
            PrintRequest::setBeforeRenameHook([](const QString &) { QFAIL("reached the rename"); });
            QVERIFY(dir.mkdir(QStringLiteral(".") + id + QStringLiteral(".part")));
        } else {
            // Here the temporary file can be written and only the rename fails, so this row checks
            // that the temporary file is removed again.
            QVERIFY(dir.mkdir(id + QStringLiteral(".json")));
        }
        const QStringList before = allEntries(m_dir->path());

        const PrintOutcome outcome
            = QCoro::waitFor(PrintRequest::send(PrintRequest::make(QStringLiteral("print_wifi_password"))));
        QCOMPARE(outcome, PrintOutcome::WriteFailed);
        QVERIFY(PrintRequest::failed(outcome));
        // Equal listings prove two things: no partial file remains, and the folder that blocked
        // the name was not deleted to make room.
        QCOMPARE(allEntries(m_dir->path()), before);
        // The error count must be one over send() and showFeedback() together, so the failure is
        // not shown twice.
        PrintRequest::showFeedback(outcome);
        QCOMPARE(ui().count(SnackbarKind::Error), 1);
    }

    // While the bytes are being written nothing in the folder carries ".json"; the final name
    // appears only with the whole text.
    void noHalfWrittenJsonIsVisible()
    {
        QStringList atRename;
        QByteArray temporaryContent;
        QString temporaryName;
        // The hook is called with the temporary path once the bytes are written and before the
        // final name exists, the one moment at which the folder can be observed in between. It
        // captures locals by reference, so it must not be called after this test.
        PrintRequest::setBeforeRenameHook([&](const QString &path) {
            atRename = jsonFiles(m_dir->path());
            temporaryContent = readAll(path);
            temporaryName = QFileInfo(path).fileName();
        });
        QString written;
        const QByteArray text(64 * 1024, 'x');
        // Called directly, so the receipt gate and the terminal printer play no part. The text is
        // 65,536 bytes and not JSON, which is fine because this step writes bytes as they are.
        QCOMPARE(PrintRequest::writeToFolder(m_dir->path(), text, &written), PrintOutcome::Written);
        QVERIFY(atRename.isEmpty());
        QVERIFY(!temporaryName.endsWith(QLatin1String(".json")));
        // This also proves that the hook ran: otherwise the content would be empty, while the
        // check on atRename above would pass unnoticed.
        QCOMPARE(temporaryContent, text);
        QCOMPARE(readAll(written), text);
        QCOMPARE(allEntries(m_dir->path()), QStringList { QFileInfo(written).fileName() });
    }

    // Both requests are identical and the clock stands still, so only the random uuid can keep the
    // second file from replacing the first.
    void twoRequestsGetTwoNames()
    {
        QCOMPARE(QCoro::waitFor(PrintRequest::send(PrintRequest::make(QStringLiteral("print_wifi_password")))),
            PrintOutcome::Written);
        QCOMPARE(QCoro::waitFor(PrintRequest::send(PrintRequest::make(QStringLiteral("print_wifi_password")))),
            PrintOutcome::Written);
        const QStringList files = jsonFiles(m_dir->path());
        QCOMPARE(files.size(), 2);
        for (const QString &f : files)
            QVERIFY2(kUuidJson.match(f).hasMatch(), qPrintable(f));
    }

    void failedPostIsReported_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("server error") << "status";
        QTest::newRow("no server") << "socket";
    }
    void failedPostIsReported()
    {
        QFETCH(QString, failure);
        App::isPrintOnLocal = false;
        // The first row gets an answer with status 500, the second finds no server to connect to.
        // Both must end in the same PostFailed outcome.
        if (failure == QLatin1String("status"))
            m_bo.setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        else
            App::localApi = QStringLiteral("http://127.0.0.1:1/api/");
        const PrintOutcome outcome = QCoro::waitFor(ReportPrintService::_workingPeroidPrintProcess(
            QStringLiteral("print_close_cashier_shift_summary"), QStringLiteral("s-1"), QStringLiteral("en"),
            QStringLiteral("manager"), QStringLiteral("Close Cashier Shift Summary")));
        QCOMPARE(outcome, PrintOutcome::PostFailed);
        QCOMPARE(ui().snackbars.size(), 1);
        QCOMPARE(ui().snackbars[0].kind, SnackbarKind::Error);
        QCOMPARE(ui().snackbars[0].title, printTitle());
        QCOMPARE(ui().snackbars[0].message, translate(QStringLiteral("print_error")));
        // A failed post does not fall back to the watcher folder.
        QVERIFY(allEntries(m_dir->path()).isEmpty());
    }

    // A success waiting behind another snackbar is not stacked on it.
    void successNotShownOverAQueuedSnackbar()
    {
        ui().setSnackbarState(true, 0);
        // The outcome is still Written: a snackbar that is held back does not change what happened
        // to the request.
        QCOMPARE(QCoro::waitFor(ReportPrintService::_workingPeroidPrintProcess(
                     QStringLiteral("print_close_working_day_summary"), QStringLiteral("d-1"), QStringLiteral("en"),
                     QStringLiteral("manager"), QStringLiteral("Close Working Day"))),
            PrintOutcome::Written);
        QVERIFY(ui().snackbars.isEmpty());
    }

    void terminalPrinterActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("printed");
        for (const char *a : { "print_receipt", "reprint_receipt", "print_request_bill", "print_park",
                 "print_deleted_sale_order", "print_waiting_order", "print_coupon_voucher_receipt",
                 "print_wifi_password", "print_close_working_day_sale_transaction" })
            QTest::newRow(a) << QString::fromUtf8(a) << true;
        // Cash drawer and kitchen actions print no slip for the customer at the terminal, so the
        // recorder must stay empty for them.
        for (const char *a : { "open_cashdrawer", "print_to_kitchen", "kitchen_message" })
            QTest::newRow(a) << QString::fromUtf8(a) << false;
    }
    // Only the actions of the table are handed to the terminal printer, and they are handed over
    // whatever becomes of the request afterwards.
    void terminalPrinterActions()
    {
        QFETCH(QString, action);
        QFETCH(bool, printed);
        auto recorder = std::make_shared<RecordingTerminalPrinter>();
        locator().registerInstance<ITerminalPrinterService>(recorder);
        // Together these two lines stop every action: those behind the receipt gate are skipped,
        // the others fail on the missing folder. What the recorder gets therefore does not depend
        // on a request that got through.
        setReceiptLayouts(false);
        App::localPath = m_dir->filePath(QStringLiteral("missing"));
        const Json request = PrintRequest::make(action);
        QCoro::waitFor(PrintRequest::send(request));
        // Comparing whole lists checks that the request was handed over exactly once and
        // unchanged.
        QCOMPARE(recorder->printed, printed ? QStringList { json::dump(request) } : QStringList {});
    }
};

ORLIX_REGISTER_TEST(TstPrintRequest)
#include "tst_print_request.moc"
