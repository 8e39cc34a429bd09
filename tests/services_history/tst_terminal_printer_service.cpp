// The terminal-POS printer: the station gate, the "TerminalPOSPrintRequest" round trip, and the
// strips a rendered page is cut into, checked on generated images against the fake printer.

#include "back_office.h"
#include "fake_clock.h"
#include "fake_platform.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/services/terminal_printer_service/terminal_printer_service.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Horizontal bands of distinct colours, one per band height, top first.
QImage bands(int width, const QList<int> &heights, const QList<QColor> &colours)
{
    // Adding up the heights first makes the image exactly as tall as its bands, so {150, 150, 50}
    // gives 350 rows and the fills below leave no row unpainted.
    int total = 0;
    for (int h : heights)
        total += h;
    QImage image(width, total, QImage::Format_RGB32);
    QPainter p(&image);
    int top = 0;
    // Both lists are read with the same index, so colours needs at least as many entries as
    // heights.
    for (int i = 0; i < heights.size(); ++i) {
        p.fillRect(0, top, width, heights[i], colours[i]);
        top += heights[i];
    }
    // Painting is closed before the image is handed back, so no painter is still active on it when
    // the caller gets it.
    p.end();
    return image;
}

// Writes through a buffer laid over the byte array. With the default PNG the encoding is lossless,
// so a colour shift found in a printed strip comes from the service's scaling or its own encoding,
// not from the test input.
QByteArray encode(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// JPEG is lossy: a colour counts as seen when every channel is within a small distance.
bool near(QColor a, QColor b)
{
    // The limit is strict: a difference of 23 passes and 24 fails. Pure red and pure blue differ
    // by 255 in two channels, so the tolerance cannot mistake one test band for another.
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

// Runs one service against a local back office and a fake platform. The back office and the
// service live as long as the test object, while the platform is rebuilt for each test, so init()
// has to wipe whatever the previous test left in the shared parts.
class TstTerminalPrinterService : public QObject
{
    Q_OBJECT

private:
    BackOffice m_bo;
    FakeClock m_clock;
    // Declared after m_clock, whose address it is given, so it is also destroyed before the clock
    // if cleanupTestCase() has not dropped it already.
    std::unique_ptr<ScopedClock> m_scopedClock;
    std::unique_ptr<FakePlatform> m_platform;
    // Constructed before the first FakePlatform exists and kept across the tests, so any state
    // added to the service would carry over from one test to the next.
    TerminalPrinterService m_svc;

    // Points into the current platform, so it may be used between init() and cleanup() only; a
    // reference kept across tests would dangle.
    FakeBluetoothPrinter &printer() { return *m_platform->bluetooth; }

    // Sets both conditions of the station gate, since neither the terminal flag nor the operating
    // system is enough alone. It writes to m_platform, so it has to run after init().
    void makeTerminal()
    {
        App::currentStation.is_terminal_pos = true;
        m_platform->info->currentOs = IPlatformInfo::Os::Android;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A zero result fails here, and QTest then skips all the test functions instead of running
        // them without a server.
        QVERIFY(m_bo.listen() != 0);
        m_scopedClock = std::make_unique<ScopedClock>(&m_clock);
    }
    void init()
    {
        // The reset comes before the address is set; in the other order it could wipe the address
        // the requests need.
        App::resetForTests();
        App::localApi = m_bo.baseUrl();
        // A new platform brings a new printer, which is why the tests can compare cuts, new lines
        // and images with absolute numbers.
        m_platform = std::make_unique<FakePlatform>();
        m_bo.clear();
        m_bo.clearFaults();
        m_bo.clearFault(QStringLiteral("TerminalPOSPrintRequest"));
    }
    void cleanup() { m_platform.reset(); }
    void cleanupTestCase()
    {
        m_scopedClock.reset();
        App::resetForTests();
    }

    // Each row gives an image size and the strip heights expected from it. The height on paper is
    // height * 375 / width, cut to whole rows and then split into pieces of at most 75.
    void strips_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("100 rows: 75 and 25") << 375 << 100 << QList<int> { 75, 25 };
        QTest::newRow("150 rows: two full strips") << 375 << 150 << QList<int> { 75, 75 };
        QTest::newRow("scaled down twice: 200 -> 100 rows") << 750 << 200 << QList<int> { 75, 25 };
        // 41 * 375 / 100 is 153.75. Rounding up would give a last strip of 4 rows; cutting down
        // leaves 153, which is 75 + 75 + 3.
        QTest::newRow("scaled up, height cut to whole rows: 100x41 -> 153") << 100 << 41 << QList<int> { 75, 75, 3 };
        QTest::newRow("fewer rows than a strip") << 375 << 10 << QList<int> { 10 };
        // 2 * 375 / 1000 is 0.75, which cuts down to no rows, so the result is an empty list
        // rather than a strip of height zero.
        QTest::newRow("too flat to keep a row") << 1000 << 2 << QList<int> {};
    }
    // Calls the static cutting function directly, without printer or back office. Comparing the
    // whole list of heights checks number, order and size of the strips at once.
    void strips()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<int>, rows);
        QImage image(width, height, QImage::Format_RGB32);
        // A new QImage of a given size holds uninitialised pixels, so it is filled before use.
        image.fill(Qt::white);
        const QList<QImage> strips = TerminalPrinterService::printStrips(image);
        QList<int> got;
        for (const QImage &s : strips) {
            QCOMPARE(s.width(), TerminalPrinterService::kPaperWidth);
            got << s.height();
        }
        QCOMPARE(got, rows);
    }

    // A generated page of three bands reaches the printer as strips in order, top first, each a
    // JPEG of the paper width, followed by two new lines and one cut.
    void printsStripsInOrder()
    {
        printer().connected = true;
        const QList<QColor> colours { Qt::red, Qt::blue, Qt::green };
        const QImage page = bands(750, { 150, 150, 50 }, colours); // 375 x 175 on paper: 75, 75, 25
        QCoro::waitFor(m_svc.onPrintProcess(encode(page)));
        // The cut is waited for separately from the task. Since it comes last, the images and new
        // lines are complete once it has been counted.
        QVERIFY(waitUntil([&] { return printer().cuts == 1; }, 10000));
        QCOMPARE(printer().printedImages.size(), 3);
        const QList<int> heights { 75, 75, 25 };
        for (int i = 0; i < 3; ++i) {
            const QImage &strip = printer().printedImages[i];
            QCOMPARE(strip.width(), 375);
            QCOMPARE(strip.height(), heights[i]);
            // Samples the middle of the strip: column 187 of 375 and, for the 25-row strip, row
            // 12. Near an edge, scaling and JPEG could blend two bands. At half size each band
            // fills exactly one strip, so strip i must show colour i.
            QVERIFY2(near(strip.pixelColor(187, strip.height() / 2), colours[i]), qPrintable(QString::number(i)));
        }
        QCOMPARE(printer().newLines, 2);
    }

    // Each row has one reason to print nothing: the first pairs a good image with a missing
    // connection, the others pair a live connection with unusable bytes.
    void nothingPrinted_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("printer not connected") << false << encode(bands(375, { 80 }, { Qt::black }));
        QTest::newRow("not an image") << true << QByteArray("not an image");
        QTest::newRow("empty") << true << QByteArray();
    }
    void nothingPrinted()
    {
        QFETCH(bool, connected);
        QFETCH(QByteArray, bytes);
        printer().connected = connected;
        QCoro::waitFor(m_svc.onPrintProcess(bytes));
        // Lets pending events run, so that printing queued behind the finished task would show up
        // in the checks below.
        QTest::qWait(0);
        QVERIFY(printer().printedImages.isEmpty());
        QCOMPARE(printer().cuts, 0);
        QCOMPARE(printer().newLines, 0);
    }

    void gate_data()
    {
        QTest::addColumn<bool>("terminalPos");
        // The system travels as an int, which QTest can store without the enum being registered as
        // a metatype; gate() casts it back.
        QTest::addColumn<int>("os");
        QTest::addColumn<bool>("prints");
        QTest::newRow("terminal on Android") << true << int(IPlatformInfo::Os::Android) << true;
        QTest::newRow("terminal on iOS") << true << int(IPlatformInfo::Os::IOS) << true;
        QTest::newRow("terminal on macOS") << true << int(IPlatformInfo::Os::MacOS) << true;
        QTest::newRow("terminal on Windows") << true << int(IPlatformInfo::Os::Windows) << false;
        QTest::newRow("terminal on Linux") << true << int(IPlatformInfo::Os::Linux) << false;
        QTest::newRow("ordinary station on Android") << false << int(IPlatformInfo::Os::Android) << false;
    }
    // Only a terminal POS on Android, iOS or macOS posts the request and prints the returned page.
    void gate()
    {
        QFETCH(bool, terminalPos);
        QFETCH(int, os);
        QFETCH(bool, prints);
        App::currentStation.is_terminal_pos = terminalPos;
        m_platform->info->currentOs = IPlatformInfo::Os(os);
        printer().connected = true;
        const QString text = QStringLiteral("{\"action\":\"print_park\",\"default_printer_name\":\"NONE\"}");
        QCoro::waitFor(m_svc.onPrint(text));
        if (prints) {
            const auto request = m_bo.lastRequest(QStringLiteral("TerminalPOSPrintRequest"));
            QVERIFY(request);
            QCOMPARE(request->methodName, QStringLiteral("POST"));
            // Compares bytes, so the text has to be sent on unchanged. Parsing it and writing it
            // out again with another key order or spacing would fail here.
            QCOMPARE(request->body, text.toUtf8());
            QVERIFY(waitUntil([&] { return printer().cuts == 1; }, 10000));
            QVERIFY(!printer().printedImages.isEmpty());
            for (const QImage &strip : printer().printedImages)
                QCOMPARE(strip.width(), 375);
        } else {
            // Relies on init() having emptied the request log. A closed gate must stop the call
            // before the network, not just before the printer.
            QVERIFY(m_bo.requests().isEmpty());
            QVERIFY(printer().printedImages.isEmpty());
        }
    }

    // The first row fails by its status. The others answer 200, so it is the body that has to be
    // rejected: a missing, null, empty or undecodable page, JSON of the wrong shape, or no JSON at
    // all.
    void repliesWithoutAPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("{\"message\":\"boom\"}");
        QTest::newRow("no file_data") << 200 << QByteArray("{}");
        QTest::newRow("null file_data") << 200 << QByteArray("{\"file_data\":null}");
        QTest::newRow("empty file_data") << 200 << QByteArray("{\"file_data\":\"\"}");
        QTest::newRow("not Base64") << 200 << QByteArray("{\"file_data\":\"%%%\"}");
        QTest::newRow("not an object") << 200 << QByteArray("[1,2]");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    }
    void repliesWithoutAPage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        makeTerminal();
        printer().connected = true;
        m_bo.setFault(QStringLiteral("TerminalPOSPrintRequest"), BackOffice::Fault::withStatus(status, body));
        QCoro::waitFor(m_svc.onPrint(QStringLiteral("{\"action\":\"print_park\"}")));
        // One request shows that the gate was open and that the bad reply was not followed by a
        // second try.
        QCOMPARE(m_bo.requestsTo(QStringLiteral("TerminalPOSPrintRequest")).size(), 1);
        QTest::qWait(0);
        QVERIFY(printer().printedImages.isEmpty());
        QCOMPARE(printer().cuts, 0);
    }

    void initReadsDevicesAndConnectsWhenIdle_data()
    {
        QTest::addColumn<bool>("alreadyConnected");
        QTest::newRow("idle printer") << false;
        QTest::newRow("already connected") << true;
    }
    void initReadsDevicesAndConnectsWhenIdle()
    {
        QFETCH(bool, alreadyConnected);
        makeTerminal();
        printer().devices = { { QStringLiteral("PT-210"), QStringLiteral("00:11:22:33:44:55") },
            { QStringLiteral("MTP-II"), QStringLiteral("66:77:88:99:AA:BB") } };
        printer().connected = alreadyConnected;
        // The stale entry tells replacing from appending: onInit() must leave 2 devices, not 3.
        App::bluetoothDevices = { { QStringLiteral("stale"), QStringLiteral("00:00:00:00:00:00") } };
        QCoro::waitFor(m_svc.onInit());
        QCOMPARE(App::bluetoothDevices.size(), 2);
        QCOMPARE(App::bluetoothDevices[0].name, QStringLiteral("PT-210"));
        if (alreadyConnected) {
            QVERIFY(printer().connectedTo.isEmpty());
        } else {
            QVERIFY(waitUntil([&] { return printer().connectedTo.size() == 1; }, 10000));
            QCOMPARE(printer().connectedTo[0].address, QStringLiteral("00:11:22:33:44:55"));
        }
        // The paired device is the first in the list while the printer is connected. In the idle
        // row that connection is the one onInit() has just made.
        const auto paired = QCoro::waitFor(m_svc.devicePaired());
        QVERIFY(paired);
        QCOMPARE(paired->name, QStringLiteral("PT-210"));
    }

    // makeTerminal() is not called, so the gate stays closed: the device list keeps its old entry
    // and no connection is tried, although the printer has a device to offer.
    void initOutsideATerminalDoesNothing()
    {
        printer().devices = { { QStringLiteral("PT-210"), QStringLiteral("00:11:22:33:44:55") } };
        App::bluetoothDevices = { { QStringLiteral("kept"), QStringLiteral("00:00:00:00:00:00") } };
        QCoro::waitFor(m_svc.onInit());
        QCOMPARE(App::bluetoothDevices.size(), 1);
        QCOMPARE(App::bluetoothDevices[0].name, QStringLiteral("kept"));
        QVERIFY(printer().connectedTo.isEmpty());
    }

    // A paired device needs both a connection and a known device. The first half has a device
    // without a connection, the second a connection with an empty list.
    void noPairedDeviceWhenDisconnected()
    {
        App::bluetoothDevices = { { QStringLiteral("PT-210"), QStringLiteral("00:11:22:33:44:55") } };
        printer().connected = false;
        QVERIFY(!QCoro::waitFor(m_svc.devicePaired()));
        App::bluetoothDevices.clear();
        printer().connected = true;
        QVERIFY(!QCoro::waitFor(m_svc.devicePaired()));
    }
};

ORLIX_REGISTER_TEST(TstTerminalPrinterService)
#include "tst_terminal_printer_service.moc"
