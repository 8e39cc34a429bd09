// The phone sale pages at 400 x 800 against the back office: the bill page's buttons by printed, table or counter
// mode and coupon vouchers; while a save is checked nothing posts or leaves; the menu page's title bar; the line
// sheet's entries against the controller; the phone cell size; a negative total refused at payment; a double tap
// that submits nothing; scans dropped while scanning is off; screenshots of both pages and the sheet in English
// and Khmer. The roads of an order between the two pages are in tst_sale_phone_order_roads.

#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/writes/save_check.h"
#include "fifteen_line_bill.h"
#include "models/test_registry.h"
#include "phone_screens_fixture.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace phone_fixture;
using adjust_fixture::click;
using adjust_fixture::clickFound;

class TstSalePhoneScreens : public QObject, protected PhoneScreens
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(prepare()); }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // --- what the pages offer

    void theBillPageButtons_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("coupons");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("submit");
        const QString n = "new_bill", sw = "switch_bills", h = "hold_bill", p = "print_bill", cp = "cancel_print_bill",
                      q = "quick_payment";
        QTest::newRow("open, table") << false << "1" << false << QStringList { n, sw, h, p, q } << true << true;
        QTest::newRow("open, table, CPV") << false << "1" << true << QStringList { n, sw, h, p } << true << true;
        QTest::newRow("printed, table") << true << "1" << false << QStringList { n, sw, cp, q } << false << true;
        QTest::newRow("printed, table, CPV") << true << "1" << true << QStringList { n, sw, cp } << false << true;
        QTest::newRow("open, counter") << false << "0" << false << QStringList { n, sw, h, q } << true << false;
        QTest::newRow("open, counter, CPV") << false << "0" << true << QStringList { n, sw, h } << true << false;
        QTest::newRow("printed, counter") << true << "0" << false << QStringList { n, sw, q } << false << false;
        QTest::newRow("printed, counter, CPV") << true << "0" << true << QStringList { n, sw } << false << false;
    }
    void theBillPageButtons()
    {
        QFETCH(bool, printed);
        QFETCH(QString, mode);
        QFETCH(bool, coupons);
        QFETCH(QStringList, keys);
        QFETCH(bool, more);
        QFETCH(bool, submit);
        setSetting(99, mode);
        setSetting(96, QStringLiteral("1")); // quick payment offered
        setFeature(QStringLiteral("CPV"), coupons);
        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        SaleController *c = saleController();
        c->totalBill = 2;
        c->sale.update([&](SaleModel &s) { s.is_print_invoice = printed; });
        QVERIFY(QTest::qWaitFor([&] { return billPage()->actionKeys() == keys; }, 5000));
        QCOMPARE(billPage()->actionButton(QStringLiteral("switch_bills"))->badgeText(), QStringLiteral("2"));
        QCOMPARE(billPage()->moreButton() != nullptr, more);
        QCOMPARE(billPage()->submitArea() != nullptr, submit);
        QVERIFY(billPage()->paymentArea());
        // A printed bill takes no bill discount.
        QCOMPARE(billPage()->discountButton()->isTapEnabled(), !printed);
    }

    // While the server is asked whether the bill's last post went through, neither page can leave the bill nor
    // post it: no back, close, new bill, hold, print, payment or submit.
    void whileASaveIsCheckedNothingPostsOrLeaves()
    {
        setSetting(99, QStringLiteral("1"));
        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        SaleController *c = saleController();
        const auto offered = [this](bool on) {
            SaleOrderItemScreen *page = billPage();
            return page->closeButton() && page->paymentArea() && page->submitArea()
                && page->closeButton()->isEnabled() == on && page->paymentArea()->isTapEnabled() == on
                && page->submitArea()->isTapEnabled() == on && page->actionButtons().isEmpty() != on;
        };
        QVERIFY(QTest::qWaitFor([&] { return offered(true); }, 5000));
        c->isCheckingSaveOutcome = true;
        widgetUi->setSnackbarDuration(60000); // the note stays while the picture is taken
        save_check::sayChecking(translate(QStringLiteral("submit")));
        QVERIFY(QTest::qWaitFor([&] { return offered(false); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isSnackbarShowing(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_checking_en"), QSize(400, 800)));
        widgetUi->closeCurrentSnackbar();
        c->isCheckingSaveOutcome = false;
        QVERIFY(QTest::qWaitFor([&] { return offered(true); }, 5000));

        widgetUi->back();
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
        SaleSmallScreen *menu = openMenuPage(QStringLiteral("en"));
        QVERIFY(menu);
        saleController()->isCheckingSaveOutcome = true;
        QVERIFY(QTest::qWaitFor([&] { return !smallScreen()->backButton()->isEnabled(); }, 5000));
    }

    // The menu page: search, switch of bills only in counter mode, and the search that takes the whole bar.
    void theMenuPageTitleBar()
    {
        SaleSmallScreen *menu = openMenuPage(QStringLiteral("en"));
        QVERIFY(menu);
        saleController()->totalBill = 1;
        QTest::qWait(20);
        QVERIFY(!smallScreen()->actionButton(QStringLiteral("switch_bills")));
        QVERIFY(smallScreen()->backButton() && smallScreen()->title());
        QVERIFY(smallScreen()->shortcuts());

        clickFound([&] { return smallScreen()->actionButton(QStringLiteral("search")); });
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->searchField() != nullptr; }, 5000));
        QVERIFY(!smallScreen()->backButton() && !smallScreen()->title());
        QVERIFY(!smallScreen()->shortcuts());
        saleController()->searchKeyword = QStringLiteral("coco");
        QVERIFY(QTest::qWaitFor([&] { return productButton(QStringLiteral("D02 - Fresh Coconut")) != nullptr; }, 5000));
        QCOMPARE(smallScreen()->menuList()->productButtons().size(), 1);
        clickFound([&] { return smallScreen()->searchField()->iconWidget(); });
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->backButton() != nullptr; }, 5000));
        QCOMPARE(saleController()->searchKeyword(), QString());
        QVERIFY(QTest::qWaitFor([&] { return categoryButton(QStringLiteral("Drinks")) != nullptr; }, 5000));

        setSetting(99, QStringLiteral("0"));
        saleController()->totalBill = 2;
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->actionButton(QStringLiteral("switch_bills")); }, 5000));
        QCOMPARE(smallScreen()->actionButton(QStringLiteral("switch_bills"))->badgeText(), QStringLiteral("2"));
    }

    // Each entry of the line sheet shows and acts as its getters say, for lines in different states; the phone
    // sheet has no redeem, and its discount entry opens the phone discount page.
    void theLineSheetFollowsItsGetters_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("new line") << 0;
        QTest::newRow("sent line") << 1;
        QTest::newRow("free line") << 2;
        QTest::newRow("parked line") << 3;
        QTest::newRow("printed bill") << 4;
    }
    void theLineSheetFollowsItsGetters()
    {
        QFETCH(int, state);
        setSetting(55, QStringLiteral("1")); // redeem on: still not on the sheet
        setSetting(111, QStringLiteral("1"));
        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        SaleController *c = saleController();
        c->sale.update([&](SaleModel &s) {
            SaleProductModel &l = s.get_sale_products()[state == 0 ? 1 : 0]; // status 1, else status 2
            if (state == 2)
                l.is_free = true;
            if (state == 3) {
                l.is_park = true;
                l.park_expired_date = DateTime::local(2024, 7, 1, 0, 0);
            }
            if (state == 4)
                s.is_print_invoice = true;
        });
        const int index = state == 0 ? 1 : 0;
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines()->lineButtons().size() >= 4; }, 5000));
        SaleOrderItemButtonWidget *line = nullptr;
        for (SaleOrderItemButtonWidget *b : billPage()->lines()->lineButtons()) {
            if (b->nameText().startsWith(App::getMenuLang(c->sale().get_sale_products()[index].product_name_en,
                    c->sale().get_sale_products()[index].product_name_kh)))
                line = b;
        }
        QVERIFY(line && line->optionsButton());
        click(line->optionsButton());
        auto *sheet = waitSheet();
        QVERIFY(sheet);
        QCOMPARE(c->selectedSaleProductIndex(), index);

        struct Entry
        {
            QString key;
            bool shown;
            bool disabled;
        };
        const std::vector<Entry> entries {
            { "re_order", true, c->isCanReOrder() },
            { "modify", c->isModifyVisibled(), c->isDisableRemoveFree() },
            { "qty", true, c->isDisableQuantity() },
            { "price", true, c->isDisablePrice() },
            { "free", c->isFreeVisibled(), c->isDisableFree() },
            { "remove_free", c->isRemoveFreeVisibled(), c->isDisableRemoveFree() },
            { "discount_on_item", true, c->isDisableDiscountOnItem() },
            { "seat_number", c->isSeatNumberVisibled(), c->isSeatNumberDisabled() },
            { "park", c->isVisibledParkItem(), c->isDisableParkItem() },
            { "remove_park", c->isVisibledRemoveParkItem(), !c->isEnableRemoveParkItem() },
            { "note", true, c->isNoteItemDisabled() },
            { "kitchen_message", c->isKitchenMessageVisibled(), false },
            { "void", true, c->isVoidedDisabled() },
        };
        QStringList shown;
        for (const Entry &e : entries) {
            if (!e.shown) {
                QVERIFY2(!sheet->button(e.key), qPrintable(e.key));
                continue;
            }
            shown << e.key;
            QVERIFY2(sheet->button(e.key), qPrintable(e.key));
            QCOMPARE(sheet->button(e.key)->isDisabled(), e.disabled);
            QCOMPARE(sheet->button(e.key)->label(), translate(e.key));
        }
        QCOMPARE(sheet->keys(), shown);
        QVERIFY(!sheet->button(QStringLiteral("redeem")));
        // The states differ where it matters.
        if (state == 2)
            QVERIFY(shown.contains(QStringLiteral("remove_free")) && !shown.contains(QStringLiteral("free")));
        if (state == 3)
            QVERIFY(shown.contains(QStringLiteral("remove_park")));
        if (state == 4)
            QVERIFY(sheet->button(QStringLiteral("qty"))->isDisabled());
        if (state == 0) {
            QVERIFY(!sheet->button(QStringLiteral("discount_on_item"))->isDisabled());
            click(sheet->button(QStringLiteral("discount_on_item")));
            // The sheet closes and the phone discount page opens as a sheet of its own.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return widgetUi->currentSheet()
                        && !qobject_cast<SaleOrderItemOptionWidget *>(widgetUi->currentSheet());
                },
                5000));
        }
    }

    // The sheet has no buttons but the line's operations: a tap beside it closes it and changes nothing; a tap on
    // it does not.
    void aTapBesideTheLineSheetClosesIt()
    {
        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        SaleController *c = saleController();
        QVERIFY(QTest::qWaitFor([&] { return !billPage()->lines()->lineButtons().isEmpty(); }, 5000));
        const SaleModel before = c->sale();
        SaleOrderItemButtonWidget *line = billPage()->lines()->lineButtons().front();
        QVERIFY(line->optionsButton());
        click(line->optionsButton());
        SaleOrderItemOptionWidget *sheet = waitSheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(widgetUi->currentSheet(), sheet);
        QTest::mouseClick(sheet->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentSheet() == nullptr; }, 5000));
        QVERIFY(!widgetUi->currentDialog());
        QVERIFY(c->sale().toJson() == before.toJson());
    }

    void thePhoneCellSize_data()
    {
        QTest::addColumn<double>("setting");
        QTest::addColumn<double>("height");
        QTest::newRow("80") << 80.0 << 120.0;
        QTest::newRow("160") << 160.0 << 160.0;
    }
    void thePhoneCellSize()
    {
        QFETCH(double, setting);
        QFETCH(double, height);
        App::menuButtonHeight = setting;
        QCOMPARE(saleSmallMenuButtonSize(400), QSizeF(400.0 / 3 - 11, height));
        QVERIFY(openMenuPage(QStringLiteral("en")));
        // The card of the cell size inside a margin of 4.
        const QSize cell(int(400.0 / 3 - 11) + 8, int(height) + 8);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return categoryButton(QStringLiteral("Drinks"))
                    && categoryButton(QStringLiteral("Drinks"))->size() == cell;
            },
            5000));
    }

    // --- the pay bar

    // A bill whose total is below 0 is refused at payment, as on the desktop; no payment page opens.
    void aNegativeTotalIsRefusedAtPayment()
    {
        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        saleController()->sale.update([](SaleModel &s) {
            for (SaleProductModel &l : s.get_sale_products())
                l.price = -2;
        });
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_total_amount() < 0; }, 5000));
        widgetUi->setSnackbarDuration(60000);
        clickFound([&] { return billPage()->paymentArea(); });
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentSnackbar() != nullptr; }, 5000));
        QVERIFY(labelsIn(widgetUi->currentSnackbar())
                    .contains(translate(QStringLiteral("you_cannot_proccess_payment_on_amount_less_than_zero"))));
        QTest::qWait(50);
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);
    }

    // A double tap on submit is one gesture that submits nothing; a single tap submits once.
    void aDoubleTapSubmitsNothing()
    {
        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        station->bo->clear();
        QVERIFY(
            QTest::qWaitFor([&] { return billPage()->submitArea() && billPage()->submitArea()->isVisible(); }, 5000));
        TapSurface *submit = billPage()->submitArea();
        QVERIFY(submit && submit->isDoubleTapSwallowed());
        // A double tap as a window delivers it: press and release, then a double-click press and its release.
        const QPoint at = submit->rect().center();
        QTest::mouseClick(submit, Qt::LeftButton, {}, at);
        QTest::mouseDClick(submit, Qt::LeftButton, {}, at);
        QTest::mouseRelease(submit, Qt::LeftButton, {}, at);
        QTest::qWait(TapSurface::doubleTapTimeout() * 4);
        QVERIFY(station->saves().isEmpty());
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);

        clickFound([&] { return billPage()->submitArea(); });
        QVERIFY(QTest::qWaitFor([&] { return !station->saves().isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 10000));
        QCOMPARE(station->saves().size(), 1);
    }

    // A scanner's burst of keys on the bill page is one code search, and nothing while scanning is off.
    void aScanOnTheBillPage()
    {
        QVERIFY(openBillPage(QStringLiteral("en"), kHeldBill, QStringLiteral("T1")));
        QSignalSpy scanned(billPage(), &SaleOrderItemScreen::codeScanned);
        if (QWidget *f = QApplication::focusWidget())
            f->clearFocus();
        saleController()->isScanEnabled = false;
        QTest::keyClicks(host, QStringLiteral("F03"));
        QVERIFY(QTest::qWaitFor([&] { return billPage()->barcodeListener()->buffered().isEmpty(); }, 5000));
        QTest::qWait(BarcodeListener::bufferMs + 50);
        QCOMPARE(scanned.size(), 0);

        saleController()->isScanEnabled = true;
        const size_t before = saleController()->sale().get_sale_products().size();
        QTest::keyClicks(host, QStringLiteral("F03"));
        QVERIFY(QTest::qWaitFor([&] { return scanned.size() == 1; }, 5000));
        QCOMPARE(scanned[0][0].toString(), QStringLiteral("F03"));
        QVERIFY(
            QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == before + 1; }, 5000));
    }

    // --- pictures

    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    // A saved bill of fifteen lines on a check-in table: its bill page, its line sheet, and the menu page that
    // the order-new-item strip puts on top.
    void pictures()
    {
        QFETCH(QString, language);
        setSetting(84, QStringLiteral("Order Time"));
        QVERIFY(openCheckInBill(language));
        SaleController *c = saleController();
        c->replaceSale(fifteen_line_bill::withFifteenLines(c->sale()));
        c->updateCheckInDuration();
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines()->lineButtons().size() == 14; }, 5000));
        QVERIFY(billPage()->duration() && billPage()->checkOutButton());
        QCOMPARE(billPage()->checkOutText(), translate(QStringLiteral("check_out")));
        QVERIFY(billPage()->orderNewItemText().contains(QStringLiteral("VIP 1")));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_bill_") + language, QSize(400, 800)));

        clickFound([&] { return billPage()->lines()->lineButtons()[1]->optionsButton(); });
        QVERIFY(waitSheet());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_sheet_") + language, QSize(400, 800)));
        QVERIFY(tapBesideThroughWindow(widgetUi->currentSheet()));
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }, 5000));

        clickFound([&] { return billPage()->orderNewItemStrip(); });
        QVERIFY(QTest::qWaitFor([&] { return smallScreen() && smallScreen()->menuList(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarColor() == palette::red300(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_menu_") + language, QSize(400, 800)));
        // The bar leads back to the bill page under it.
        click(smallScreen()->billBar());
        QVERIFY(QTest::qWaitFor([&] { return billPage() != nullptr; }, 5000));
    }
};

ORLIX_REGISTER_GUI_TEST(TstSalePhoneScreens)
#include "tst_sale_phone_screens.moc"
