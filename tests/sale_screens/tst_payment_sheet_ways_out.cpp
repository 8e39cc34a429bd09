// The phone payment page's currency sheets closed as a cashier closes them: a tap beside the sheet, a drag down,
// Escape and Back. Closing changes nothing on the page, and the controls beneath take taps again.

#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "payment_screens_fixture.h"
#include "reachable.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/payment_screens/sale_payment_screen.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/dismiss_gestures.h"
#include "ui/widgets/text_input/text_field_search_widget.h"

#include <QLineEdit>

using namespace sale_fixture;
using namespace payment_screens;

class TstPaymentSheetWaysOut : public QObject, PaymentScreensFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(startTestCase()); }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    void aCurrencySheetClosesAsEverySheetDoes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sheet"); // the row tapped: "remaining" or "change"
        QTest::addColumn<QString>("way");
        QTest::newRow("remaining, a tap beside it") << "en"
                                                    << "remaining"
                                                    << "tap beside";
        QTest::newRow("remaining, a drag down") << "en"
                                                << "remaining"
                                                << "drag";
        QTest::newRow("remaining, Escape") << "kh"
                                           << "remaining"
                                           << "escape";
        QTest::newRow("change, Back") << "en"
                                      << "change"
                                      << "back";
        QTest::newRow("change, a tap beside it") << "kh"
                                                 << "change"
                                                 << "tap beside";
    }
    void aCurrencySheetClosesAsEverySheetDoes()
    {
        QFETCH(QString, language);
        QFETCH(QString, sheet);
        QFETCH(QString, way);
        // A bill of 8.42 with 5 (or 10) on Cash USD: 3.42 remains (or 1.58 is given back).
        SalePaymentScreen *page = openPhone(language, 8.42);
        QVERIFY(page);
        QLineEdit *amount = page->amountField()->lineEdit();
        amount->setFocus();
        amount->selectAll();
        const QString paid = sheet == u"remaining" ? QStringLiteral("5") : QStringLiteral("10");
        QTest::keyClicks(amount, paid);
        QVERIFY(QTest::qWaitFor([&] { return page->controller()->inputAmount() == paid; }, 5000));
        QVERIFY(tapThroughWindow(page->typeButtons()[0])); // Cash USD
        QVERIFY(QTest::qWaitFor([&] { return page->paymentCards().size() == 1 && page->summary(); }, 5000));
        const auto row = [&]() -> QWidget * {
            if (!page->summary())
                return nullptr;
            return sheet == u"remaining" ? page->summary()->remainingRow() : page->summary()->changeRow();
        };
        QVERIFY(QTest::qWaitFor([&] { return isReachable(row()); }, 5000));

        // What the page shows, and what the bill holds, before the sheet opens.
        const auto shown = [&] {
            return QStringList { page->headerTexts().join(u'/'), page->summary()->rows().join(u'/'),
                QString::number(page->paymentCards().size()), amount->text(),
                QString::number(saleController()->payments().size()),
                QString::number(saleController()->sale().get_total_amount(), 'f', 2) };
        };
        const QStringList before = shown();

        QVERIFY(tapThroughWindow(row()));
        QVERIFY(QTest::qWaitFor(
            [&] { return qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet()); }, 5000));
        auto *list = qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet());
        QCOMPARE(list->rows().size(), 2);
        QVERIFY(QTest::qWaitFor([&] { return list->isVisible() && list->height() > 50; }, 5000));
        QVERIFY(saveScreenshots(host, QStringLiteral("payment_phone_sheet_") + sheet + u'_' + language));
        // While it is open the page beneath takes no tap.
        QVERIFY(!isReachable(page->typeButtons()[1]));

        if (way == u"tap beside")
            QVERIFY(tapBesideThroughWindow(list));
        else if (way == u"drag")
            QVERIFY(dragDownThroughWindow(list, DragDownCloses::closeDistance + 40));
        else
            pressKeyThroughWindow(host, way == u"escape" ? Qt::Key_Escape : Qt::Key_Back);
        QVERIFY2(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }, 5000), "the sheet stays open");

        // Nothing changed: the same page, the same figures, the same payment.
        QCOMPARE(widgetUi->currentRoute(), sale_payment_screen::name);
        QCOMPARE(widgetUi->topScreen(), page);
        QCOMPARE(shown(), before);

        // The controls beneath take taps again: the row opens its sheet anew.
        QVERIFY(QTest::qWaitFor([&] { return isReachable(row()); }, 5000));
        QVERIFY(tapThroughWindow(row()));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isBottomSheetOpen(); }, 5000));
        QVERIFY(tapBesideThroughWindow(widgetUi->currentSheet()));
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }, 5000));
        QCOMPARE(shown(), before);
    }
};

ORLIX_REGISTER_GUI_TEST(TstPaymentSheetWaysOut)
#include "tst_payment_sheet_ways_out.moc"
