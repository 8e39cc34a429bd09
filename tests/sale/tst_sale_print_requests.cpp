// The sale service's print requests: the exact text of each, in the watcher folder and in the post,
// the terminal-POS hand-off, the receipt layout of a payment, the history entries and the re-print's
// own message.

#undef QT_USE_QSTRINGBUILDER

#include "core/app/locator.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "recording_terminal_printer.h"
#include "sale_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace sale_fixture;

namespace {

// Fixed ids let the expected texts be spelled out in full: this one comes back as sale_id in each
// text built by billHead, kTransactionId as the id of the coupon voucher request.
const QString kBillId = QStringLiteral("5b000009-0000-4000-8000-000000000009");
const QString kTransactionId = QStringLiteral("7a000001-0000-4000-8000-000000000001");

// The pos_invoice text carries, as JSON, the layout a bill was printed with. Called without an
// argument it stays empty, which stands for a bill that was never printed.
SaleModel bill(const QString &posInvoice = QString())
{
    SaleModel b;
    b.id = kBillId;
    b.sale_number = QStringLiteral("S-0042");
    b.pos_invoice = posInvoice;
    return b;
}

// Callers give the two copy counts different values so that a test can tell which one was used:
// with 3 and 2, a bill request must say 3 copies and a payment receipt 2.
ReceiptModel layout(const QString &name, int invoiceCopies, int receiptCopies)
{
    ReceiptModel r;
    r.receipt_name = name;
    r.description = name + QStringLiteral(" layout");
    r.number_of_invoice_copies = invoiceCopies;
    r.number_of_receipt_copies = receiptCopies;
    return r;
}

// Runs the named writer the way its callers do.
PrintOutcome write(ISaleService &service, const QString &writer)
{
    // The names compared here are those in the writer column of eachRequestIsExact_data, so a
    // renamed row must be renamed in both places.
    if (writer == QLatin1String("drawer"))
        return run(service.onOpenCashDrawer());
    if (writer == QLatin1String("kitchen"))
        return run(service.onPrintToKitchen(kBillId));
    if (writer == QLatin1String("receipt"))
        return run(service.onPaymentPrint(bill()));
    // The layout travels inside the bill as JSON text, and the service has to parse it back to
    // find the name "Chosen" and its 2 receipt copies.
    if (writer == QLatin1String("receipt of the printed bill"))
        return run(service.onPaymentPrint(bill(json::dump(layout(QStringLiteral("Chosen"), 3, 2).toJson()))));
    // The last argument, true, becomes is_reprint in the request. The next writer leaves it out
    // and expects false.
    if (writer == QLatin1String("park"))
        return run(service.onParkSlipPrint(QStringLiteral("lost slip"), bill(), true));
    if (writer == QLatin1String("park with payment"))
        return run(service.onParkSlipPrint(QString(), bill()));
    if (writer == QLatin1String("request bill"))
        return run(service.onRequestPrintBill(layout(QStringLiteral("Bill"), 3, 2), bill()));
    // The quotes in the layout name are there to check escaping: in the request they must appear
    // as \"A\", or the JSON would end the string too early.
    if (writer == QLatin1String("reprint"))
        return run(service.onRePrintReceipt(QStringLiteral("guest asked"), QStringLiteral("Big \"A\""), bill()));
    if (writer == QLatin1String("deleted"))
        return run(service.onPrintDeletedBill(QStringLiteral("wrong table"), bill()));
    if (writer == QLatin1String("waiting"))
        return run(service.onPrintWaitingOrder(kBillId));
    // Reached by "voucher" and by any name not matched above, so a new writer needs its own branch
    // before this point.
    CouponVoucherTransactionModel t;
    t.id = kTransactionId;
    return run(service.onPrintCouponVoucherReceipt(t));
}

// Builds the start of a request and leaves the brace open, so that each row can append its own
// fields and close it. For the folder the printer is the word NONE, for the server the default
// printer name set in init. Thus head("open_cashdrawer", true) plus "}" gives
// {"action":"open_cashdrawer","default_printer_name":"NONE"}.
QByteArray head(const char *action, bool local)
{
    return QByteArray("{\"action\":\"") + action + "\",\"default_printer_name\":\""
        + (local ? QByteArray("NONE") : QByteArray("Bar Printer")) + "\"";
}

// Field order matters here because the texts are compared as bytes: sale_id has to follow
// default_printer_name directly.
QByteArray billHead(const char *action, bool local)
{
    return head(action, local) + ",\"sale_id\":\"" + kBillId.toLatin1() + "\"";
}

} // namespace

// Each test gets its own station, watcher folder and recording terminal printer from init. A print
// call can leave traces in four places: the returned outcome, files in the folder, posts to the
// back office and texts on the terminal. The helpers below read the folder and the posts, and the
// tests check that a request went where it should and nowhere else.
class TstSalePrintRequests : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;
    // App::localPath points into this folder, and the directory is deleted with the object, so no
    // request file survives into the next test.
    std::unique_ptr<QTemporaryDir> folder;
    // Shared between the locator, which hands it to the code under test as
    // ITerminalPrinterService, and the tests, which read what it recorded.
    std::shared_ptr<RecordingTerminalPrinter> terminal;

    // Hidden files are listed too, so a stray dot file next to the request would also break the
    // count of one.
    QStringList watcherFiles() const
    {
        return QDir(folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QList<QByteArray> posted() const
    {
        QList<QByteArray> out;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("PrintRequest")))
            out.append(r.body);
        return out;
    }
    // History entries reach the back office on their own, after the print call has returned its
    // outcome. Call settle() on the station before reading the titles.
    QStringList historyTitles() const
    {
        QStringList out;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("History/Save")))
            out.append(str(r.json()["title"]));
        return out;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // The App fields are global and outlive a test, so the folder and the printer name are set
    // again each time, also after a test that pointed localPath at a missing folder.
    // isPrintOnLocal is not set here: each test that prints chooses it itself.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        App::localPath = folder->path();
        App::defaultPrinterName = QStringLiteral("Bar Printer");
        terminal = std::make_shared<RecordingTerminalPrinter>();
        locator().registerInstance<ITerminalPrinterService>(terminal);
    }
    // The locator lives on between tests, so the terminal registered by init is taken out again
    // before the station and the folder go.
    void cleanup()
    {
        locator().unregister<ITerminalPrinterService>();
        station.reset();
        folder.reset();
    }

    // Eleven kinds of request, each once for the folder and once for the server, make 22 rows. An
    // empty history column means that no entry may be written.
    void eachRequestIsExact_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QByteArray>("text");
        // False just for the cash drawer and the kitchen; the other requests are handed to the
        // terminal as well.
        QTest::addColumn<bool>("toTerminal");
        QTest::addColumn<QString>("history");
        for (const bool local : { true, false }) {
            const char *where = local ? "watcher folder" : "server";
            QTest::addRow("open_cashdrawer, %s", where)
                << "drawer" << local << head("open_cashdrawer", local) + "}" << false << "";
            // This text has no default_printer_name, so it is written out without head() and is
            // the same for both targets.
            QTest::addRow("print_to_kitchen, %s", where)
                << "kitchen" << local
                << QByteArray("{\"action\":\"print_to_kitchen\",\"sale_id\":\"" + kBillId.toLatin1() + "\"}") << false
                << "";
            // The bill carries no layout, so name and count come from the site's list. Note that
            // copies is a quoted string, while is_reprint further down is a bare boolean.
            QTest::addRow("print_receipt with the site's first layout, %s", where)
                << "receipt" << local
                << billHead("print_receipt", local) + ",\"receipt_name\":\"default\",\"copies\":\"1\"}" << true << "";
            // The layout has 3 invoice copies and 2 receipt copies; a payment receipt takes the
            // second number.
            QTest::addRow("print_receipt with the layout the bill was printed with, %s", where)
                << "receipt of the printed bill" << local
                << billHead("print_receipt", local) + ",\"receipt_name\":\"Chosen\",\"copies\":\"2\"}" << true << "";
            QTest::addRow("print_park re-printed, %s", where)
                << "park" << local
                << billHead("print_park", local) + ",\"receipt_name\":\"Park Item Receipt\",\"is_reprint\":true}"
                << true << "Re-Print Park Item";
            // Both park rows share one history title, whatever is_reprint says.
            QTest::addRow("print_park with a payment, %s", where)
                << "park with payment" << local
                << billHead("print_park", local) + ",\"receipt_name\":\"Park Item Receipt\",\"is_reprint\":false}"
                << true << "Re-Print Park Item";
            // Same counts as the chosen layout above, 3 and 2, but a bill request takes the
            // invoice copies.
            QTest::addRow("print_request_bill, %s", where)
                << "request bill" << local
                << billHead("print_request_bill", local) + ",\"receipt_name\":\"Bill\",\"copies\":\"3\"}" << true
                << "Print Request Bill";
            // The reason "guest asked" is passed to the service but is not part of the request
            // text.
            QTest::addRow("reprint_receipt, %s", where)
                << "reprint" << local
                << billHead("reprint_receipt", local) + ",\"receipt_name\":\"Big \\\"A\\\"\",\"copies\":\"1\"}" << true
                << "Re-Print Bill";
            QTest::addRow("print_deleted_sale_order, %s", where)
                << "deleted" << local
                << billHead("print_deleted_sale_order", local) + ",\"receipt_name\":\"Deleted Sale Order\"}" << true
                << "Deleted Sale Order";
            QTest::addRow("print_waiting_order, %s", where)
                << "waiting" << local << billHead("print_waiting_order", local) + ",\"receipt_name\":\"Waiting Order\"}"
                << true << "";
            // This request belongs to a transaction and not to a bill, so it starts from head()
            // and has an id in place of sale_id.
            QTest::addRow("print_coupon_voucher_receipt, %s", where) << "voucher" << local
                                                                     << head("print_coupon_voucher_receipt", local)
                    + ",\"id\":\"" + kTransactionId.toLatin1() + "\",\"receipt_name\":\"Coupon Voucher Receipt\"}"
                                                                     << true << "";
        }
    }
    // One request per call, byte for byte, as one "<uuid>.json" file or as the body of "PrintRequest";
    // the same text to the terminal-POS printer where the action goes there; its history entry after.
    void eachRequestIsExact()
    {
        QFETCH(QString, writer);
        QFETCH(bool, local);
        QFETCH(QByteArray, text);
        QFETCH(bool, toTerminal);
        QFETCH(QString, history);
        // Must be set before the writer runs, since it decides between the folder and the server.
        App::isPrintOnLocal = local;
        const PrintOutcome outcome = write(station->service(), writer);
        QCOMPARE(outcome, local ? PrintOutcome::Written : PrintOutcome::Posted);

        if (local) {
            const QStringList files = watcherFiles();
            QCOMPARE(files.size(), 1);
            // A random (version 4) uuid in lower case without braces: the third group starts with
            // 4 and the fourth with 8, 9, a or b.
            static const QRegularExpression name(
                QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.json$"));
            QVERIFY2(name.match(files[0]).hasMatch(), qPrintable(files[0]));
            QFile file(QDir(folder->path()).filePath(files[0]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), text);
            // The two targets exclude each other: a request written to the folder must not be
            // posted too, and the other branch checks the reverse.
            QVERIFY(posted().isEmpty());
        } else {
            // Comparing whole lists checks the number of posts along with the text, so a request
            // sent twice fails.
            QCOMPARE(posted(), QList<QByteArray> { text });
            QVERIFY(watcherFiles().isEmpty());
        }
        QCOMPARE(terminal->printed, toTerminal ? QStringList { QString::fromUtf8(text) } : QStringList {});
        // The outcome comes back before the history entry has necessarily arrived, so the pending
        // work is waited for first.
        QVERIFY(station->settle());
        QCOMPARE(historyTitles(), history.isEmpty() ? QStringList {} : QStringList { history });
    }

    void theReceiptOfAPaymentNeedsALayout_data()
    {
        QTest::addColumn<bool>("printedWithLayout");
        QTest::addColumn<int>("terminalTexts");
        QTest::newRow("never printed, no layouts: nothing at all") << false << 0;
        // One text is expected even though the layout asks for 2 receipt copies: the count is a
        // field of the request, not a number of hand-offs.
        QTest::newRow("printed with a layout, none listed now: the terminal only") << true << 1;
    }
    void theReceiptOfAPaymentNeedsALayout()
    {
        QFETCH(bool, printedWithLayout);
        QFETCH(int, terminalTexts);
        // An empty JSON list leaves the site without layouts, so the fallback of the "default"
        // rows above has nothing to offer.
        setSetting(18, QStringLiteral("[]"));
        App::isPrintOnLocal = true;
        const SaleModel b
            = printedWithLayout ? bill(json::dump(layout(QStringLiteral("Chosen"), 1, 2).toJson())) : bill();
        // The outcome speaks of the folder or server request alone, so it is Skipped in both rows,
        // even when the terminal got its text.
        QCOMPARE(run(station->service().onPaymentPrint(b)), PrintOutcome::Skipped);
        QCOMPARE(terminal->printed.size(), terminalTexts);
        QVERIFY(watcherFiles().isEmpty());
    }

    // A missing watcher folder is reported to the caller; the terminal-POS printer and the history
    // entry still get the request.
    void aMissingFolderIsReportedNotDropped()
    {
        App::isPrintOnLocal = true;
        // filePath() only joins the names and creates nothing, so this folder does not exist when
        // the service tries to write.
        App::localPath = folder->filePath(QStringLiteral("missing"));
        QCOMPARE(run(station->service().onPrintDeletedBill(QStringLiteral("x"), bill())), PrintOutcome::FolderMissing);
        QCOMPARE(run(station->service().onOpenCashDrawer()), PrintOutcome::FolderMissing);
        // Two calls but one text, because the drawer request does not go to the terminal. The
        // single history title below has the same reason.
        QCOMPARE(terminal->printed.size(), 1);
        QVERIFY(station->settle());
        QCOMPARE(historyTitles(), QStringList { QStringLiteral("Deleted Sale Order") });
    }

    void aReprintSaysWhatBecameOfIt_data()
    {
        QTest::addColumn<QString>("target"); // "folder", "missing folder", "server", "refused"
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        // A list of language keys with blanks between them: "reprint success" is two keys,
        // "print_error" is one.
        QTest::addColumn<QString>("message");
        const QString reprint = QStringLiteral("reprint");
        QTest::newRow("written") << "folder" << int(SnackbarKind::Success) << reprint << "reprint success";
        QTest::newRow("posted") << "server" << int(SnackbarKind::Success) << reprint << "reprint success";
        // Here the title is "print" and not "reprint", unlike in the other rows.
        QTest::newRow("folder missing") << "missing folder" << int(SnackbarKind::Error) << "print"
                                        << "print_error";
        // The message expected is the one in the server's reply, not a general error text.
        QTest::newRow("server refused") << "refused" << int(SnackbarKind::Error) << reprint << "printer_offline";
    }
    void aReprintSaysWhatBecameOfIt()
    {
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Matches both "folder" and "missing folder"; the next step then moves the path for the
        // second.
        App::isPrintOnLocal = target.contains(QLatin1String("folder"));
        if (target == QLatin1String("missing folder"))
            App::localPath = folder->filePath(QStringLiteral("missing"));
        // The fault is meant for the next print request, so it has to be queued before the
        // re-print is called.
        if (target == QLatin1String("refused"))
            station->bo->failNext(QStringLiteral("PrintRequest"),
                BackOffice::Fault::withStatus(500, "{\"message\":\"printer_offline\"}"));
        run(station->service().onRePrintReceipt(QString(), QStringLiteral("default"), bill()));
        QCOMPARE(station->fakeUi().snackbars.size(), 1);
        const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
        QCOMPARE(int(shown.kind), kind);
        QCOMPARE(shown.title, translate(title));
        QStringList words;
        // Keys are translated one at a time and joined again, just as the expected message is put
        // together.
        for (const QString &w : message.split(u' '))
            words.append(translate(w));
        QCOMPARE(shown.message, words.join(u' '));
    }

    // The quick-pay payment: the balance in cash of the main currency, by the acting user.
    void theQuickPayPaymentIsTheBalanceInMainCash()
    {
        SaleController *c
            = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        // Set before the payment is built, because created_by is taken from it.
        App::authUserName = QStringLiteral("sokha");
        const SaleModel b = c->sale();
        const Json p = station->service().onAddSalePaymentQuickPay(b).toJson();
        // The empty uuid marks a record that has not been saved yet.
        QCOMPARE(str(p["id"]), uuid::kEmpty);
        QCOMPARE(str(p["sale_id"]), kOpenBill);
        QCOMPARE(str(p["outlet_id"]), App::currentOutlet.id.value_or(QString()));
        // The balance as the bill shows it, in cents.
        QCOMPARE(p["payment_amount"].get<double>(), money_precision::shownInMain(b.get_balance()));
        JCOMPARE(p["payment_type_id"], Json(1));
        JCOMPARE(p["currency_id"], Json(1));
        JCOMPARE(p["exchange_rate"], Json(1.0));
        QCOMPARE(str(p["payment_type_name_en"]), QStringLiteral("Cash USD"));
        QCOMPARE(str(p["currency_name_en"]), QStringLiteral("US Dollar"));
        QCOMPARE(str(p["payment_type_group"]), QStringLiteral("Cash"));
        QCOMPARE(str(p["created_by"]), QStringLiteral("sokha"));
        JCOMPARE(p["payment_type"]["id"], Json(1));
        JCOMPARE(p["change_amount"], Json(0.0));

        // Takes the first payment type out of the global list. The service then answers with a
        // payment that has no id at all, which differs from the empty uuid of a usable one.
        App::paymentTypeList.erase(App::paymentTypeList.begin()); // no cash in the main currency left
        QVERIFY(!station->service().onAddSalePaymentQuickPay(b).id.has_value());
    }
};

ORLIX_REGISTER_TEST(TstSalePrintRequests)
#include "tst_sale_print_requests.moc"
