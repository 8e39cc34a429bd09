// The scanner and the keyboard kept apart on the sale pages, at a desktop and a phone width: keys at a
// person's pace into the focused search stay text and look nothing up; a scanner's burst is one code that
// never stays in the field; while a dialog is open, a burst goes to the dialog alone. The keys carry their
// own times, as real ones do.

#include "adjust_screens_fixture.h"
#include "typing.h"
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_card_widget.h"
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_widget.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_input/text_field_search_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

using namespace adjust_fixture;

namespace {

// A voucher the back office knows, so that a lookup of it succeeds.
Json couponVoucher()
{
    CouponVoucherModel v;
    v.id = QStringLiteral("c7100101-0000-4000-8000-000000000000");
    v.coupon_number = QStringLiteral("CV001");
    v.expiry_date = DateTime::local(2030, 12, 31, 0, 0);
    v.unlimited = false;
    v.total_balance = 100;
    return v.toJson();
}

} // namespace

class TstSaleScanScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;
    KeyTyper keys;

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init()
    {
        QVERIFY(s.start());
        setFeature(QStringLiteral("CPV"), true);
        s.station->bo->collection(QStringLiteral("CouponVoucher")).push_back(couponVoucher());
    }
    void cleanup() { s.stop(); }

    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("phone") << 400;
    }

    // "rice" typed at a person's pace into the focused search is the search's text: no code is read, no
    // card or product is looked up, and the field keeps its focus.
    void typingIntoTheSearchStaysText_data() { widths_data(); }
    void typingIntoTheSearchStaysText()
    {
        QFETCH(int, width);
        QLineEdit *search = openSearch(width);
        QVERIFY(search);
        QSignalSpy scanned(saleScreen(), &SaleScreen::codeScanned);
        keys.typeAtPersonsPace(search, QStringLiteral("rice"));
        QTest::qWait(BarcodeListener::bufferMs + 100);
        QCOMPARE(scanned.size(), 0);
        QCOMPARE(search->text(), QStringLiteral("rice"));
        QVERIFY(search->hasFocus());
        QVERIFY(s.station->bo->requestsTo(QStringLiteral("CustomerCard/Get/rice")).isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return saleController()->searchKeyword() == QStringLiteral("rice"); }, 5000));
        QVERIFY(!saleController()->isLoading());
    }

    // A burst while the search has the focus is one code: the product is ordered, and neither the burst nor
    // its Enter stays in the field, which keeps what the person had typed before.
    void aBurstInTheFocusedSearchIsOneCode_data() { widths_data(); }
    void aBurstInTheFocusedSearchIsOneCode()
    {
        QFETCH(int, width);
        QLineEdit *search = openSearch(width);
        QVERIFY(search);
        QSignalSpy scanned(saleScreen(), &SaleScreen::codeScanned);
        QSignalSpy submitted(search, &QLineEdit::returnPressed);
        keys.typeAtPersonsPace(search, QStringLiteral("ri"));
        const size_t before = saleController()->sale().get_sale_products().size();

        keys.scan(search, QStringLiteral("F03"));
        keys.enter(search, KeyTyper::scannersPaceMs);
        QCOMPARE(scanned.size(), 1);
        QCOMPARE(scanned[0][0].toString(), QStringLiteral("F03"));
        QCOMPARE(search->text(), QStringLiteral("ri"));
        QCOMPARE(submitted.size(), 0);
        QVERIFY(
            QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == before + 1; }, 5000));
        QCOMPARE(saleController()->sale().get_sale_products().back().product_id, 103);

        // Without Enter, the code ends when the keys stop.
        keys.scan(search, QStringLiteral("F03"));
        QCOMPARE(search->text(), QStringLiteral("ri"));
        QVERIFY(QTest::qWaitFor([&] { return scanned.size() == 2; }, 5000));
        QCOMPARE(search->text(), QStringLiteral("ri"));
    }

    // With the coupon dialog open, a burst is the dialog's: it looks the voucher up, while the page under it
    // reads no code; nothing reaches the bill before the dialog's accept, and dismissing it leaves the bill
    // as it was. A product code read there opens nothing behind it.
    void aBurstWithTheCouponDialogOpenIsTheDialogs_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop sale screen") << 1280;
        QTest::newRow("phone bill page") << 400;
    }
    void aBurstWithTheCouponDialogOpenIsTheDialogs()
    {
        QFETCH(int, width);
        QVERIFY(open(width, kOpenBill, width > 800 ? sale_routes::saleScreen : sale_routes::saleOrderItemScreen));
        QObject *page = width > 800 ? static_cast<QObject *>(saleScreen()) : billPage();
        QVERIFY(page);
        QSignalSpy pageScans(page, SIGNAL(codeScanned(QString)));
        SaleController *c = saleController();
        const size_t lines = c->sale().get_sale_products().size();
        run(c->onApplyCouponVoucherPressed());
        QVERIFY(QTest::qWaitFor([&] { return dialog() && dialog()->card() && dialog()->card()->codeField(); }, 5000));
        QLineEdit *field = dialog()->card()->codeField();
        QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
        s.station->bo->clear();

        keys.scan(field, QStringLiteral("CV001"));
        keys.enter(field, KeyTyper::scannersPaceMs);
        QVERIFY(
            QTest::qWaitFor([&] { return dialog() && dialog()->card() && dialog()->card()->acceptButton(); }, 5000));
        QCOMPARE(s.station->bo->requestsTo(QStringLiteral("CouponVoucher/Code/CV001")).size(), 1);
        QCOMPARE(pageScans.size(), 0);
        QVERIFY(s.station->bo->requestsTo(QStringLiteral("CustomerCard/Get/CV001")).isEmpty());
        QVERIFY(!c->sale().coupon_voucher_id.has_value() || c->sale().coupon_voucher_id->isEmpty());

        // A product code read into the dialog orders nothing and opens nothing over the page.
        QWidget *top = s.widgetUi->currentDialog();
        if (dialog()->card()->codeField())
            dialog()->card()->codeField()->setFocus();
        keys.scan(QApplication::focusWidget(), QStringLiteral("F01"));
        keys.enter(QApplication::focusWidget(), KeyTyper::scannersPaceMs);
        QTest::qWait(100);
        QCOMPARE(pageScans.size(), 0);
        QCOMPARE(s.widgetUi->currentDialog(), top);
        QCOMPARE(c->sale().get_sale_products().size(), lines);

        s.widgetUi->closeDialog();
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isDialogOpen(); }, 5000));
        QTest::qWait(50);
        QVERIFY(!c->sale().coupon_voucher_id.has_value() || c->sale().coupon_voucher_id->isEmpty());
        QCOMPARE(c->sale().get_sale_products().size(), lines);
        QCOMPARE(pageScans.size(), 0);
    }

private:
    bool open(int width, const QString &saleId, const QString &route = sale_routes::saleScreen)
    {
        if (!s.openSale(QStringLiteral("en"), width, saleId, route))
            return false;
        s.host->activateWindow();
        return QTest::qWaitForWindowActive(s.host);
    }

    // A new bill with its search field focused: the desktop's at once, the phone's once opened.
    QLineEdit *openSearch(int width)
    {
        if (!open(width, uuid::kEmpty))
            return nullptr;
        const auto field = [this, width]() -> TextFieldSearchWidget * {
            SaleScreen *screen = saleScreen();
            if (!screen)
                return nullptr;
            if (width > 800)
                return screen->largeScreen() ? screen->largeScreen()->searchField() : nullptr;
            return screen->smallScreen() ? screen->smallScreen()->searchField() : nullptr;
        };
        if (width <= 800)
            saleController()->onSearchIconPressed();
        if (!QTest::qWaitFor([&] { return field() != nullptr; }, 5000))
            return nullptr;
        QLineEdit *search = field()->lineEdit();
        search->setFocus();
        return QTest::qWaitFor([&] { return search->hasFocus(); }, 5000) ? search : nullptr;
    }

    static SaleController *saleController() { return Registry::instance().find<SaleController>(); }
    SaleScreen *saleScreen() const
    {
        return s.widgetUi ? qobject_cast<SaleScreen *>(s.widgetUi->topScreen()) : nullptr;
    }
    SaleOrderItemScreen *billPage() const
    {
        return s.widgetUi ? qobject_cast<SaleOrderItemScreen *>(s.widgetUi->topScreen()) : nullptr;
    }
    ApplyCouponVoucherWidget *dialog() const
    {
        return s.widgetUi ? qobject_cast<ApplyCouponVoucherWidget *>(s.widgetUi->currentDialog()) : nullptr;
    }
};

QTEST_MAIN(TstSaleScanScreens)
#include "tst_sale_scan_screens.moc"
