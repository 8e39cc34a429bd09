// Khmer on the sale screens: the lines of the sale title fit the bar on both phone pages, and what the
// screens draw in Khmer (with zero-width spaces between words) stays out of what the terminal saves,
// sends and prints.

#include "adjust_screens_fixture.h"
#include "core/constants/app_colors.h"
#include "core/models/uuid.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/screens/discount_screens/discount_item_button_widget.h"
#include "ui/screens/discount_screens/discount_modal_widget.h"
#include "ui/screens/kitchen_message_screens/sale_kitchen_message_screen.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/widgets/box_item_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>

using namespace adjust_fixture;

namespace {

// The first and last rows, in bar coordinates, at which the label draws anything; -1 when it draws nothing.
std::pair<int, int> inkRows(QWidget *bar, QLabel *label)
{
    const QImage image = bar->grab().toImage();
    const QRect area(label->mapTo(bar, QPoint(0, 0)), label->size());
    const QColor ground = image.pixelColor(area.left(), 0);
    const auto differs = [&](const QColor &c) {
        const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
            + std::abs(c.blue() - ground.blue());
        return distance > 60;
    };
    int first = -1;
    int last = -1;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            if (differs(image.pixelColor(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return { first, last };
}

// The nearest ancestor of fixed height: the app bar the title stands in.
QWidget *barOf(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->minimumHeight() == p->maximumHeight())
            return p;
    }
    return nullptr;
}

} // namespace

class TstSaleKhmerScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;

    SaleScreen *saleScreen() const { return qobject_cast<SaleScreen *>(s.widgetUi->topScreen()); }
    SaleSmallScreen *smallScreen() const { return saleScreen() ? saleScreen()->smallScreen() : nullptr; }
    SaleOrderItemScreen *billPage() const { return qobject_cast<SaleOrderItemScreen *>(s.widgetUi->topScreen()); }

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
        TapSurface::setDoubleTapTimeout(60);
    }
    void init()
    {
        QVERIFY(s.start());
        QVERIFY(s.printToWatcherFolder());
    }
    void cleanup() { s.stop(); }

    // --- the title

    void saleTypeLineFitsTheBar_data()
    {
        QTest::addColumn<bool>("onBillPage");
        QTest::newRow("bill page") << true;
        QTest::newRow("menu page") << false;
    }
    // The sale type under the bill number: in Khmer no smaller than in English, and what it draws, Khmer
    // signs stacked under the line included, stays inside its label and clear of the bar's edges, as does
    // the number above it.
    void saleTypeLineFitsTheBar()
    {
        QFETCH(bool, onBillPage);
        constexpr int margin = 4;
        int englishSize = 0;
        for (const QString &language : { QStringLiteral("en"), QStringLiteral("kh") }) {
            // The bill page of the saved bill; the menu page of a new one, titled "New".
            if (onBillPage)
                QVERIFY(s.openSale(language, 400, kOpenBill, sale_routes::saleOrderItemScreen));
            else
                QVERIFY(s.openSale(language, 400, uuid::kEmpty));
            // The sale type's own name, then names whose Khmer stacks signs under a letter or has a vowel
            // standing high above it.
            const QStringList names { QStringLiteral("Dine in"), QStringLiteral("\u1781\u17D2\u1789\u17BB\u17C6"),
                QStringLiteral("\u179F\u17D2\u178F\u17D2\u179A\u17B8\u1786\u17D2\u179B\u17C0") };
            for (const QString &name : names) {
                SaleController *c = saleController();
                SaleModel sale = c->sale();
                sale.sale_type = name;
                c->replaceSale(sale);
                // The title is built anew and laid out on a later turn of the event loop.
                TextWidget *number = nullptr;
                TextWidget *type = nullptr;
                QWidget *bar = nullptr;
                const auto laidOut = [&] {
                    const QList<TextWidget *> l
                        = onBillPage ? billPage()->titleWidgets() : smallScreen()->title()->textWidgets();
                    if (l.size() < 2 || l[1]->text() != translate(name) || !l[1]->isVisible() || !barOf(l[1]))
                        return false;
                    number = l[0];
                    type = l[1];
                    bar = barOf(type);
                    return bar->rect().contains(QRect(number->mapTo(bar, QPoint(0, 0)), number->size()))
                        && bar->rect().contains(QRect(type->mapTo(bar, QPoint(0, 0)), type->size()));
                };
                QVERIFY(QTest::qWaitFor(laidOut, 5000));
                QTest::qWait(20);
                QVERIFY(QTest::qWaitFor(laidOut, 5000));
                if (language == QStringLiteral("en"))
                    englishSize = type->font().pixelSize();
                else
                    QVERIFY2(type->font().pixelSize() >= englishSize,
                        qPrintable(QStringLiteral("%1 px against %2 px in English")
                                       .arg(type->font().pixelSize())
                                       .arg(englishSize)));
                const auto [numberTop, numberBottom] = inkRows(bar, number);
                const auto [top, bottom] = inkRows(bar, type);
                const int labelTop = type->mapTo(bar, QPoint(0, 0)).y();
                const int labelBottom = labelTop + type->height() - 1;
                const int numberLabelTop = number->mapTo(bar, QPoint(0, 0)).y();
                const QString where = QStringLiteral("%1 \"%2\": number ink %3..%4 label from %5, type ink %6..%7 "
                                                     "label %8..%9, bar 0..%10")
                                          .arg(language, type->text())
                                          .arg(numberTop)
                                          .arg(numberBottom)
                                          .arg(numberLabelTop)
                                          .arg(top)
                                          .arg(bottom)
                                          .arg(labelTop)
                                          .arg(labelBottom)
                                          .arg(bar->height() - 1);
                QVERIFY2(numberTop >= margin && numberTop > numberLabelTop, qPrintable(where));
                QVERIFY2(top > labelTop && bottom < labelBottom, qPrintable(QStringLiteral("cut: ") + where));
                QVERIFY2(bottom <= bar->height() - 1 - margin, qPrintable(QStringLiteral("at the edge: ") + where));
                QVERIFY2(top > numberBottom, qPrintable(QStringLiteral("on the number: ") + where));
            }
            QVERIFY(saveScreenshotAt(s.host,
                QStringLiteral("sale_phone_title_") + (onBillPage ? QStringLiteral("bill_") : QStringLiteral("menu_"))
                    + language,
                QSize(400, 800)));
            // The next language on a page built afresh.
            s.stop();
            QVERIFY(s.start());
        }
    }

    // --- Khmer texts as data

    // Drawn Khmer carries a zero-width space between words; what leaves the terminal keeps the letters the
    // tables and the back office hold. Each row is a way such a text leaves, taken with the screens in Khmer:
    // the no-discount entry's code saved on a line, the Khmer names of the lines the bill drew saved with
    // the bill, and a Khmer message drawn on the kitchen-message page sent to the print watcher.
    void khmerTextsLeaveWithoutTheDrawnWordBreaks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no-discount code on a line") << "noDiscount";
        QTest::newRow("product names on the bill") << "productNames";
        QTest::newRow("kitchen message print") << "kitchenMessage";
    }
    void khmerTextsLeaveWithoutTheDrawnWordBreaks()
    {
        QFETCH(QString, path);
        // "urgent, please": two words.
        const QString message
            = QStringLiteral("\u1794\u17D2\u179A\u1789\u17B6\u1794\u17CB\u1794\u1793\u17D2\u178F\u17B7\u1785");
        if (path == QStringLiteral("kitchenMessage")) {
            Json note = Json::object();
            note["category_note_id"] = 10;
            note["note"] = message.toStdString();
            s.station->bo->store().save(QStringLiteral("Note"), note);
        }
        // The menu in Khmer too: the lines draw their Khmer names.
        App::menuLang = QStringLiteral("kh");
        const auto englishMenu = qScopeGuard([] { App::menuLang = QStringLiteral("en"); });
        SaleController *c = s.openSale(QStringLiteral("kh"), 1280);
        QVERIFY(c);
        QString sent;
        QString expected;
        if (path == QStringLiteral("noDiscount")) {
            c->selectSaleProductAt(0);
            s.clickOperation(&SaleLargeScreen::itemButton, QStringLiteral("discount_on_item"));
            auto *form = s.waitDialog<DiscountModalWidget>();
            QVERIFY(form);
            QVERIFY(QTest::qWaitFor([&] { return !form->codeButtons().isEmpty(); }, 5000));
            QVERIFY(form->codeButtons().front()->isNoDiscount());
            clickFound([&] { return form->codeButtons().front(); });
            click(s.footerButton(QStringLiteral("footerAccept")));
            QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
            run(c->onSaveSale(c->sale()));
            sent = QString::fromStdString(s.station->lastSaveBody().dump());
            expected = khLanguage().value(QStringLiteral("no_discount"));
        } else if (path == QStringLiteral("productNames")) {
            expected = QStringLiteral("\u1780\u17B6\u17A0\u17D2\u179C\u17C1\u1791\u17B9\u1780\u1780"); // iced coffee
            // The bill drew the line's Khmer name broken between words.
            const auto drawnBroken = [&] {
                for (QLabel *l : s.largeScreen()->findChildren<QLabel *>()) {
                    if (l->text().contains(QChar(0x200B))
                        && QString(l->text()).remove(QChar(0x200B)).contains(expected))
                        return true;
                }
                return false;
            };
            QVERIFY(QTest::qWaitFor(drawnBroken, 5000));
            run(c->onSaveSale(c->sale()));
            sent = QString::fromStdString(s.station->lastSaveBody().dump());
        } else {
            run(c->onKitchenMessagePressed());
            auto *page = s.waitPage<SaleKitchenMessageScreen>();
            QVERIFY(page);
            QVERIFY(QTest::qWaitFor([&] { return page->messageBox(message) != nullptr; }, 5000));
            clickFound([&] { return page->printerBoxes().value(1); });
            clickFound([&] { return page->messageBox(message); });
            QVERIFY(QTest::qWaitFor([&] { return page->messageBox(message)->borderColor() == primaryColor(); }, 5000));
            click(page->acceptButton());
            QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() == sale_routes::saleScreen; }, 5000));
            QVERIFY(s.station->settle());
            const QStringList files
                = QDir(s.watcherFolder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files);
            QCOMPARE(files.size(), 1);
            QFile f(QDir(s.watcherFolder->path()).filePath(files.front()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            sent = QString::fromUtf8(f.readAll());
            expected = message;
        }
        QVERIFY2(sent.contains(expected), qPrintable(sent));
        QVERIFY2(!sent.contains(QChar(0x200B)), qPrintable(sent));
    }
};

ORLIX_REGISTER_GUI_TEST(TstSaleKhmerScreens)
#include "tst_sale_khmer_screens.moc"
