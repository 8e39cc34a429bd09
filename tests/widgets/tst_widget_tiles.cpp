/*
 * Checks the small display tiles (figures, cash movements, notes, sale totals) and the loading of
 * pictures, the latter against an HTTP server run inside the test. initTestCase() starts that
 * server once and points App::localApi at it, so a picture widget builds its address from there,
 * fetches through the shared NetworkImageCache, and the route handler notes the name in requested.
 * Server and widgets share one thread, so an answer arrives only while the event loop runs, as it
 * does in the QTRY checks and waits. init() empties the cache and the noted names before every
 * test, as a picture kept from an earlier one would cause no request.
 */
#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/upload_controllers/upload_controller.h"
#include "core/languages/language.h"
#include "fake_platform.h"
#include "models/test_registry.h"
#include "ui/widgets/cash_drawer_list_tile_widget.h"
#include "ui/widgets/footer_sale_summary_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/kpi_currency_widget.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"

#include "../../bench/thread_cpu_time.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Encodes an 8 by 8 picture of one colour in memory. The buffer writes straight into bytes, so the
// array is complete when save() returns.
QByteArray pngOf(const QColor &color)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A large picture that packs small (so reading it costs little) but takes long to decode, as a photo does.
QImage largePicture()
{
    QImage img(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // Red changes every 4 columns, green every 4 lines and blue every 16 steps of x + y, so
        // neighbouring pixels are mostly equal and pack well. The mask wraps the ramps: x = 1023
        // gives red 255 and x = 1024 gives 0 again.
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x / 4) & 0xff, (y / 4) & 0xff, ((x + y) / 16) & 0xff);
    }
    return img;
}

// PNG loses nothing, so a decoded copy can be compared with the source pixel by pixel.
QByteArray pngOf(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The base record for the row tests: editable, with no creator. Tests change single fields of it
// to reach the other cases.
CashDrawerAmountInfoModel movement()
{
    CashDrawerAmountInfoModel m;
    m.title = QStringLiteral("Cash Out");
    m.amount = 25.5;
    m.currency_id = 1;
    m.currency_symbol = QStringLiteral("$");
    m.allow_edit = true;
    m.created_by = std::nullopt;
    return m;
}
} // namespace

class TstWidgetTiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(registerWidgetFonts());
        // The expected texts below, such as "More", "Edit" and "Delete", are the English ones.
        Language::setCurrent(QStringLiteral("en"));
        // the picture server: two pictures and nothing else
        server.route(QStringLiteral("/api/image/<arg>"), [this](const QString &name) {
            // Noted before the answer is chosen, so names that end in a 404 are listed too.
            requested.append(name);
            if (name == QStringLiteral("placeholder.png"))
                return QHttpServerResponse("image/png", pngOf(Qt::gray));
            if (name == QStringLiteral("ann smith.png"))
                return QHttpServerResponse("image/png", pngOf(Qt::red));
            // Sent from bytes encoded once beforehand, so a request for the large picture does not
            // include the cost of packing it.
            if (name == QStringLiteral("background.png"))
                return QHttpServerResponse("image/png", QByteArray(bigPng));
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
        // The route above reads bigPng only when a request comes, so filling it after the route is
        // set but before any request is early enough.
        bigPicture = largePicture();
        bigPng = pngOf(bigPicture);
        // Port 0 lets the system pick a free one, and a returned 0 means that listening failed.
        port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        // The closing slash matters, as paths such as "image/background.png" are joined on
        // directly.
        App::localApi = QStringLiteral("http://127.0.0.1:%1/api/").arg(port);
    }
    void init()
    {
        NetworkImageCache::instance().clear();
        requested.clear();
    }

    void kpiTileShowsTitleAndValueInWhite()
    {
        KPIWidget::Params p;
        p.title = QStringLiteral("Total Amount");
        p.value = QStringLiteral("1,200.00 $");
        p.color = QColor(0x00, 0x7e, 0x34);
        p.titleSize = 13;
        p.valueSize = 15;
        p.height = 70;
        KPIWidget tile(p);
        QCOMPARE(tile.height(), 70);
        QCOMPARE(tile.titleText()->text(), p.title);
        QCOMPARE(tile.titleText()->font().pixelSize(), 13);
        QCOMPARE(tile.titleText()->font().weight(), QFont::ExtraBold);
        QCOMPARE(tile.valueText()->font().pixelSize(), 15);
        QCOMPARE(tile.valueText()->color(), QColor(Qt::white));

        // With nothing set, the title falls back to 14 pixels and the value to 20.
        KPIWidget::Params d;
        KPIWidget defaults(d);
        QCOMPARE(defaults.titleText()->font().pixelSize(), 14);
        QCOMPARE(defaults.valueText()->font().pixelSize(), 20);
    }

    // An empty symbol and an absent one both have to end as "$". The small tile is not asked for a
    // symbol, so its expected text is left empty and not compared.
    void currencyTileLayouts_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<std::optional<QString>>("symbol");
        QTest::addColumn<QString>("shown");
        QTest::newRow("large with symbol")
            << false << std::optional<QString>(QStringLiteral("៛")) << QStringLiteral("៛");
        QTest::newRow("large empty symbol") << false << std::optional<QString>(QString()) << QStringLiteral("$");
        QTest::newRow("large no symbol") << false << std::optional<QString>() << QStringLiteral("$");
        QTest::newRow("small") << true << std::optional<QString>(QStringLiteral("៛")) << QString();
    }
    void currencyTileLayouts()
    {
        QFETCH(bool, small);
        QFETCH(std::optional<QString>, symbol);
        QFETCH(QString, shown);
        KpiCurrencyWidget::Params p;
        p.title = QStringLiteral("Cash In");
        p.symbol = symbol;
        p.value = QStringLiteral("10.00");
        p.color = cashInColor();
        p.isSmall = small;
        KpiCurrencyWidget w(p);
        if (small) {
            // The cast doubles as the check of the layout: it gives null if the tile is of the
            // other class.
            auto *tile = qobject_cast<KpiSmallWidget *>(w.tile());
            QVERIFY(tile);
            QCOMPARE(tile->valueText()->font().pixelSize(), 18);
        } else {
            auto *tile = qobject_cast<KpiLargeWidget *>(w.tile());
            QVERIFY(tile);
            QCOMPARE(tile->symbolText()->text(), shown);
            QCOMPARE(tile->symbolText()->color(), cashInColor());
            QCOMPARE(tile->titleText()->font().weight(), QFont::Bold);
        }
    }

    void movementRowTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("depositTo");
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QStringList>("lines");
        // Formatted by the app's own function, so the expected lines follow its date format
        // instead of repeating it.
        const QString date = App::dateTimeFormat(DateTime::parse(QStringLiteral("2024-03-05T14:30:00")));
        // The date is set on this record as well, but without a creator no line shows it.
        QTest::newRow("title only") << "Cash Out"
                                    << ""
                                    << ""
                                    << "" << true << QStringList { QStringLiteral("Cash Out") };
        // A deposit with a target adds a line naming it, and the note comes before the creator
        // line.
        QTest::newRow("all, wide") << "Cash Deposit"
                                   << "bank run"
                                   << "ABA"
                                   << "ann" << true
                                   << QStringList { translate(QStringLiteral("cash_deposit")),
                                          QStringLiteral("Cash Deposit To ABA"), QStringLiteral("bank run"),
                                          QStringLiteral("By ann On ") + date };
        // The narrow row shortens "By ann On" to " ann / ", leading blank included.
        QTest::newRow("by, narrow") << "Cash In"
                                    << ""
                                    << ""
                                    << "ann" << false
                                    << QStringList { QStringLiteral("Cash In"), QStringLiteral(" ann / ") + date };
    }
    void movementRowTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, note);
        QFETCH(QString, depositTo);
        QFETCH(QString, by);
        QFETCH(bool, wide);
        QFETCH(QStringList, lines);
        CashDrawerAmountInfoModel m = movement();
        m.title = title;
        m.note = note;
        m.cash_deposit_to = depositTo;
        // An empty column leaves created_by unset, which is not the same as an empty name.
        if (!by.isEmpty())
            m.created_by = by;
        m.created_date = DateTime::parse(QStringLiteral("2024-03-05T14:30:00"));
        CashDrawerListTileWidget row(cashOutColor(), m, wide, {}, m.allow_edit);
        QCOMPARE(row.lines(), lines);
        QCOMPARE(row.amountText(), QStringLiteral("25.50"));
        // The currency symbol is a child of its own in the wide row and is absent in the narrow
        // one.
        QCOMPARE(row.findChild<TextWidget *>(QStringLiteral("currencySymbol")) != nullptr, wide);
    }

    void movementMenuReportsTheChoiceUnlessEditIsBarred()
    {
        CashDrawerAmountInfoModel m = movement();
        QStringList chosen;
        // Made on the heap so that the row and its menu can be deleted before the barred and open
        // rows are built.
        auto *row = new CashDrawerListTileWidget(
            cashOutColor(), m, true, [&](const QString &v) { chosen.append(v); }, m.allow_edit);
        row->resize(600, 80);
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row));
        QCOMPARE(row->menuButton()->toolTip(), QStringLiteral("More"));
        // The next lines run with the menu open, so the click has to show it without blocking
        // until a choice is made.
        QTest::mouseClick(row->menuButton(), Qt::LeftButton);
        QMenu *menu = row->findChild<QMenu *>(QStringLiteral("movementMenuPopup"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Edit"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Delete"));
        // Triggering the action stands for a click on the entry. The handler gets the key
        // "delete", not the shown text "Delete".
        menu->actions().at(1)->trigger();
        QCOMPARE(chosen, QStringList { QStringLiteral("delete") });
        menu->close();
        delete row;

        // allow_edit has three states. True was tried above; false and unset follow.
        m.allow_edit = false;
        CashDrawerListTileWidget barred(cashOutColor(), m, true, {}, m.allow_edit);
        QVERIFY(barred.menuButton() == nullptr);
        m.allow_edit = std::nullopt; // only an explicit false hides the menu
        CashDrawerListTileWidget open(cashOutColor(), m, true, {}, m.allow_edit);
        QVERIFY(open.menuButton() != nullptr);
    }

    void noteCardFramesTheSelectedNoteAndHandsItBack()
    {
        NoteModel note;
        note.note = QStringLiteral("No ice");
        note.is_selected = true;
        std::optional<QString> tapped;
        // The handler keeps the text of the note it is given, which shows that the card hands back
        // its own note.
        auto *card = new NoteBoxItemWidget(note, [&](const NoteModel &n) { tapped = n.note; });
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QCOMPARE(card->text(), QStringLiteral("No ice"));
        QCOMPARE(card->frameColor(), primaryColor());
        QVERIFY(card->width() >= 100 && card->height() >= 70);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(tapped, std::optional<QString>(QStringLiteral("No ice")));
        delete card;

        // A note that is not selected still has a frame colour, but one with alpha 0, so no frame
        // is seen.
        NoteModel blank;
        NoteBoxItemWidget plain(blank, {});
        QCOMPARE(plain.text(), QString());
        QCOMPARE(plain.frameColor().alpha(), 0);
    }

    void footerSummaryFormatsCountAndTotal()
    {
        // the total is in the main currency, whichever comes first
        CurrencyModel riel;
        // The first currency is deliberately not the main one and differs in symbol and decimals,
        // so picking it by mistake could not give "56.50 $".
        riel.id = 1;
        riel.symbol = QStringLiteral("R");
        riel.currency_format = QStringLiteral("#,##0");
        riel.is_prefix_symbol = false;
        CurrencyModel dollar;
        dollar.id = 2;
        dollar.is_main = true;
        dollar.symbol = QStringLiteral("$");
        dollar.currency_format = QStringLiteral("#,##0.00");
        dollar.is_prefix_symbol = false;
        App::currencyList = { riel, dollar };
        FooterSaleSummaryWidget footer(1234, 56.5);
        // The list is shared by the whole process. It is emptied before the checks, because a
        // failing QCOMPARE returns at once and would leave these currencies to later tests.
        App::currencyList.clear();
        QCOMPARE(footer.countText(), QStringLiteral("1,234"));
        QCOMPARE(footer.totalText(), QStringLiteral("56.50 $"));
    }

    void imageAddresses_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("url");
        QTest::newRow("name") << std::optional<QString>(QStringLiteral("a.png"))
                              << QStringLiteral("http://h/api/image/a.png");
        QTest::newRow("empty") << std::optional<QString>(QString())
                               << QStringLiteral("http://h/api/image/placeholder.png");
        // An absent name and an empty one lead to the same placeholder address.
        QTest::newRow("absent") << std::optional<QString>() << QStringLiteral("http://h/api/image/placeholder.png");
        QTest::newRow("blank encoded") << std::optional<QString>(QStringLiteral("ann smith.png"))
                                       << QStringLiteral("http://h/api/image/ann%20smith.png");
        // The slash, question mark and equals sign are encoded, so the whole name stays one path
        // segment and cannot turn into a parent folder or a query.
        QTest::newRow("cannot leave image/") << std::optional<QString>(QStringLiteral("../config?x=1"))
                                             << QStringLiteral("http://h/api/image/..%2Fconfig%3Fx%3D1");
    }
    void imageAddresses()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, url);
        // Compared fully encoded, as the default text form of a QUrl would show %20 as a blank.
        QCOMPARE(serverImageUrl(QStringLiteral("http://h/api/"), name).toString(QUrl::FullyEncoded), url);
    }

    void imageLoadsFromTheServerWithProgressThenShows()
    {
        ImageWidget w(QStringLiteral("ann smith.png"));
        w.show();
        NetworkImageWidget *img = w.image();
        QCOMPARE(img->size(), QSize(150, 150));
        // No event loop has run since the request, so the answer cannot have arrived and the state
        // is still Loading.
        QCOMPARE(img->state(), NetworkImageWidget::State::Loading);
        // isVisibleTo() asks about the circle relative to the tile, so the result does not depend
        // on the window being exposed.
        QVERIFY(img->progressCircle()->isVisibleTo(&w));
        QTRY_COMPARE(img->state(), NetworkImageWidget::State::Loaded);
        QVERIFY(!img->progressCircle()->isVisibleTo(&w));
        QCOMPARE(requested, QStringList { QStringLiteral("ann smith.png") });

        // a second photo of the same name comes from memory
        ImageWidget again(QStringLiteral("ann smith.png"));
        // Loaded straight after construction, with no turn of the event loop in between, so no
        // fetch can have taken place.
        QCOMPARE(again.image()->state(), NetworkImageWidget::State::Loaded);
        QCOMPARE(requested.size(), 1);
    }

    // A large picture is decoded on a worker: no turn of this thread's event loop costs anything like its
    // decoding, and what arrives is the picture itself. Clearing the cache while it is decoded drops it.
    void largePictureIsDecodedOffTheScreensThread()
    {
        // The measure for this machine: the processor time this thread needs for one decoding.
        // Unlike wall-clock time, it does not grow when other programs are busy.
        const double before = threadCpuMs();
        QVERIFY(!QImage::fromData(bigPng).isNull());
        const double decodeMs = threadCpuMs() - before;

        auto &cache = NetworkImageCache::instance();
        const QUrl url(App::localApi + QStringLiteral("image/background.png"));
        QSignalSpy loaded(&cache, &NetworkImageCache::loaded);
        QSignalSpy failed(&cache, &NetworkImageCache::failed);
        cache.load(url);
        double longestTurnMs = 0;
        QElapsedTimer clock;
        clock.start();
        // A failure ends the loop too, so a broken load shows up in the check below instead of
        // using up the 20 seconds.
        while (loaded.isEmpty() && failed.isEmpty() && clock.elapsed() < 20000) {
            // Only this thread's time is counted, so decoding on a worker does not show, while
            // decoding here would make one turn long.
            const double turnStart = threadCpuMs();
            QCoreApplication::processEvents();
            longestTurnMs = std::max(longestTurnMs, threadCpuMs() - turnStart);
        }
        QCOMPARE(loaded.size(), 1);
        // The limit scales with the machine: if decoding takes 120 ms, no single turn may reach 60
        // ms.
        QVERIFY2(longestTurnMs < decodeMs / 2,
            qPrintable(QStringLiteral("a turn took %1 ms, decoding %2 ms").arg(longestTurnMs).arg(decodeMs)));
        const auto pixmap = cache.cached(url);
        QVERIFY(pixmap);
        // A pixmap may hold its pixels in another format, so both sides are brought to RGB32
        // before they are compared.
        QCOMPARE(pixmap->toImage().convertToFormat(QImage::Format_RGB32), bigPicture);
        QVERIFY(!cache.isLoading(url));

        // cleared once the server has answered (mostly while the picture is decoded, at times while it is
        // still read): reported as failed either way, and not kept when the decoding ends. A load that ended
        // before the clear (a quick machine) is tried again, so that the clear meets one in flight.
        bool caught = false;
        for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
            cache.clear();
            // The spies and the request list run on from the first half and from earlier attempts,
            // so the checks below compare with these counts and not with fixed numbers.
            const int asked = int(requested.size());
            const int loadedBefore = int(loaded.size());
            const int failedBefore = int(failed.size());
            cache.load(url);
            // Looked at every millisecond: a coarser wait lets a quick machine read and decode it all meanwhile.
            QElapsedTimer asking;
            asking.start();
            // Waits for the server's own note of the request, so that the clear comes after the
            // server was reached. The waiting also runs the event loop that serves it.
            while (requested.size() == asked && asking.elapsed() < 20000)
                QTest::qWait(1);
            QCOMPARE(int(requested.size()), asked + 1);
            // Gives the answer time to be read and the decoding time to begin.
            QTest::qWait(20);
            // The load has already ended, so there is nothing in flight to drop; the next attempt
            // starts from an empty cache.
            if (!cache.isLoading(url))
                continue;
            caught = true;
            cache.clear();
            // The failure is reported from within clear(), as no event loop has run in between.
            QCOMPARE(failed.size(), failedBefore + 1);
            QVERIFY(!cache.isLoading(url));
            // Outlasts the dropped decoding: with 50 ms measured it waits 400 ms. A late result
            // would then show as a cached picture or a further signal.
            QTest::qWait(int(decodeMs * 4) + 200);
            QVERIFY(!cache.cached(url));
            QCOMPARE(loaded.size(), loadedBefore);
            QCOMPARE(failed.size(), failedBefore + 1);
        }
        // Without this, twenty loads that all ended too early would pass with the clear never
        // tried.
        QVERIFY(caught);
    }

    void missingPictureShowsTheServerPlaceholder()
    {
        ImageWidget w(QStringLiteral("gone.png"));
        QTRY_COMPARE(w.image()->state(), NetworkImageWidget::State::Fallback);
        // The order counts: the picture itself is asked for first, and its 404 leads to the
        // placeholder.
        QTRY_COMPARE(requested, (QStringList { QStringLiteral("gone.png"), QStringLiteral("placeholder.png") }));
        QCOMPARE(w.image()->currentUrl(), serverImageUrl(std::nullopt));

        // an empty name asks for the placeholder picture itself
        ImageWidget empty(QString {});
        // Here the placeholder is what was asked for, so the state is Loaded and not Fallback.
        QTRY_COMPARE(empty.image()->state(), NetworkImageWidget::State::Loaded);
        QCOMPARE(empty.image()->currentUrl().path(), QStringLiteral("/api/image/placeholder.png"));
    }

    void unreachableServerEndsInTheDrawnPlaceholder()
    {
        const QString before = App::localApi;
        // Nothing is expected to listen on port 1, so neither the picture nor the server's
        // placeholder can be had and only the drawn one is left.
        App::localApi = QStringLiteral("http://127.0.0.1:1/api/");
        ImageWidget w(QStringLiteral("x.png"));
        QTRY_COMPARE(w.image()->state(), NetworkImageWidget::State::Placeholder);
        // The address is shared by all tests, so the real server is put back for those that
        // follow.
        App::localApi = before;
    }

    void pickedFileWinsOverTheServer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(path));
        ImageWidget w(QStringLiteral("ann smith.png"), path);
        // A local file is ready as soon as the widget is built, and although a server name is
        // given as well, nothing is requested for it.
        QCOMPARE(w.image()->state(), NetworkImageWidget::State::Loaded);
        QCOMPARE(w.image()->currentUrl(), QUrl::fromLocalFile(path));
        QVERIFY(requested.isEmpty());
    }

    void photoBoxPicksAndClearsThroughTheUploadController()
    {
        // Takes the place of the system's file picker: files->asked notes the file types of each
        // call, and files->nextPick is the path it returns.
        FakePlatform platform;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pick.jpg"));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(path, "JPG"));

        // the form that holds the box registered the controller first: the box shares it
        UploadController *upload = Registry::instance().put<UploadController>();
        QStringList changed;
        auto *box = new ImageBoxWidget(
            std::nullopt, [&](const QString &n) { changed.append(n); }, QStringLiteral("ann smith.png"));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->uploadController(), upload);
        QCOMPARE(box->cameraButton()->size(), QSize(30, 35));

        // cancelled picker: nothing changes
        QTest::mouseClick(box->cameraButton(), Qt::LeftButton);
        // nextPick is still unset, which plays a user closing the picker, yet the call with its
        // three file types is noted.
        QTRY_COMPARE(platform.files->asked.size(), 1);
        QCOMPARE(platform.files->asked.at(0),
            (QStringList { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png") }));
        QVERIFY(!box->pickedFile());

        QSignalSpy picked(box, &ImageBoxWidget::filePicked);
        platform.files->nextPick = path;
        QTest::mouseClick(box->cameraButton(), Qt::LeftButton);
        QTRY_COMPARE(picked.count(), 1);
        // After a pick the box, the shared controller and the shown picture have to agree on the
        // same file.
        QCOMPARE(box->pickedFile(), std::optional<QString>(path));
        QCOMPARE(upload->imageFile(), std::optional<QString>(path));
        QCOMPARE(box->imageWidget()->image()->currentUrl(), QUrl::fromLocalFile(path));

        QTest::mouseClick(box->clearButton(), Qt::LeftButton);
        // The single entry also shows that picking a file did not call the handler; only clearing
        // reported a name.
        QCOMPARE(changed, QStringList { QStringLiteral("placeholder.png") });
        QVERIFY(!box->pickedFile());
        QVERIFY(!upload->imageFile());
        // Clearing does not go back to "ann smith.png": the controller is left with the
        // placeholder's name and no file.
        QCOMPARE(upload->photoName(), std::optional<QString>(QStringLiteral("placeholder.png")));
        QCOMPARE(box->imageWidget()->image()->currentUrl(), serverImageUrl(QStringLiteral("placeholder.png")));
        // The box goes before the registry is emptied, because it shares the controller registered
        // there.
        delete box;
        Registry::instance().clear();
    }

private:
    QHttpServer server;
    quint16 port = 0;
    // Decoded picture names in the order the server was asked for them.
    QStringList requested;
    // Kept beside its encoded form: bigPng is what the server sends and bigPicture is what the
    // decoded result has to equal.
    QImage bigPicture;
    QByteArray bigPng;
};

ORLIX_REGISTER_GUI_TEST(TstWidgetTiles)
#include "tst_widget_tiles.moc"
