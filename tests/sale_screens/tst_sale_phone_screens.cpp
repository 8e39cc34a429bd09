// The phone sale pages at 400 x 800 against the back office: a new bill filled on the menu page and submitted
// from the bill page (one save, both pages closed); leaving a saved bill with a line not yet sent asks first;
// the bill page's buttons by printed, table or counter mode and coupon vouchers; the line sheet's entries
// against the controller; the phone cell size; a negative total refused at payment; a double tap that submits
// nothing; scans dropped while scanning is off; screenshots of both pages and the sheet in English and Khmer.

#include "adjust_screens_fixture.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"
#include "core/writes/save_check.h"
#include "fifteen_line_bill.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/widget_style.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace sale_fixture;
using adjust_fixture::click;
using adjust_fixture::clickFound;
using adjust_fixture::saleController;

namespace {

QStringList labelsIn(QWidget *w)
{
    QStringList out;
    if (!w)
        return out;
    for (QLabel *l : w->findChildren<QLabel *>())
        out.append(l->text());
    return out;
}

} // namespace

class TstSalePhoneScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
        TapSurface::setDoubleTapTimeout(60);
    }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale(QStringLiteral("admin")));
        App::discountPromotionList.clear();
        App::menuGridCount = 3;
        App::menuButtonHeight = 160;
    }
    void cleanup()
    {
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    // --- the road of an order on a phone

    // Two drinks on the menu page turn the bar red with the quantity and the total; the bar shows the bill page,
    // whose submit saves the bill once and closes both pages.
    void twoProductsThenSubmitFromTheBillPage()
    {
        SaleSmallScreen *menu = openMenuPage(QStringLiteral("en"));
        QVERIFY(menu);
        QCOMPARE(menu->billBarColor(), palette::grey200());
        QCOMPARE(menu->billBarTextColor(), QColor(Qt::black));
        QCOMPARE(menu->billBarTexts(),
            QStringList {
                translate(QStringLiteral("total_amount")) + QStringLiteral(": ") + App::mainCurrencyFormat(0) });
        click(menu->billBar()); // an empty bill's bar does nothing
        QTest::qWait(50);
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);

        click(categoryButton(QStringLiteral("Drinks")));
        QVERIFY(QTest::qWaitFor([&] { return productButton(QStringLiteral("D02 - Fresh Coconut")) != nullptr; }, 5000));
        click(productButton(QStringLiteral("D02 - Fresh Coconut")));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return productButton(QStringLiteral("D03 - Soft Drink")) != nullptr; }, 5000));
        click(productButton(QStringLiteral("D03 - Soft Drink")));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 2; }, 5000));

        const double total = saleController()->sale().get_total_amount();
        QVERIFY(total > 0);
        const QStringList expected { QStringLiteral("Soft Drink (x 1) "),
            translate(QStringLiteral("total_quantity")) + QStringLiteral(": 2"),
            translate(QStringLiteral("total_amount")) + QStringLiteral(": ") + App::mainCurrencyFormat(total) };
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarTexts() == expected; }, 5000));
        QCOMPARE(smallScreen()->billBarColor(), palette::red300());
        QCOMPARE(smallScreen()->billBarTextColor(), lightColor());
        // The ordered quantity badges its product.
        QCOMPARE(productButton(QStringLiteral("D02 - Fresh Coconut"))->badgeText(), QStringLiteral("1"));

        click(smallScreen()->billBar());
        QVERIFY(QTest::qWaitFor([&] { return billPage() != nullptr; }, 5000));
        SaleOrderItemScreen *bill = billPage();
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines()->lineButtons().size() == 2; }, 5000));
        QCOMPARE(bill->titleTexts().first(), translate(QStringLiteral("new")) + QStringLiteral(" "));
        QCOMPARE(bill->paymentTexts().first(), App::mainCurrencyFormat(total));
        QVERIFY(bill->submitArea());

        station->bo->clear();
        click(bill->submitArea());
        QVERIFY(QTest::qWaitFor([&] { return !station->saves().isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 10000));
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        QCOMPARE(body["sale_products"].size(), size_t(2));
        QCOMPARE(body["table_name"].get<std::string>(), std::string("T3"));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
    }

    // Leaving a saved bill's page: at once when every line was sent; with a line not yet sent the question comes
    // first and its exit leaves without saving. A new bill's page closes onto its menu page.
    void closingTheBillPage()
    {
        QVERIFY(openBillPage(QStringLiteral("en"), kHeldBill, QStringLiteral("T1")));
        clickFound([&] { return billPage()->closeButton(); });
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 5000));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));

        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        station->bo->clear();
        clickFound([&] { return billPage()->closeButton(); });
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);
        QVERIFY(labelsIn(widgetUi->currentDialog())
                    .contains(translate(QStringLiteral("there_are_some_item_not_yet_submit_order"))));
        QPushButton *exit = nullptr;
        for (QPushButton *b : widgetUi->currentDialog()->findChildren<QPushButton *>()) {
            if (b->text() == translate(QStringLiteral("exit")))
                exit = b;
        }
        click(exit);
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 5000));
        QVERIFY(station->saves().isEmpty());

        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
        QVERIFY(openMenuPage(QStringLiteral("en")));
        saleController()->onMenuProductPressed(3, product(202));
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarColor() == palette::red300(); }, 5000));
        click(smallScreen()->billBar());
        QVERIFY(QTest::qWaitFor([&] { return billPage() != nullptr; }, 5000));
        clickFound([&] { return billPage()->closeButton(); });
        QVERIFY(QTest::qWaitFor([&] { return smallScreen() != nullptr; }, 5000));
        QVERIFY(!widgetUi->isDialogOpen());
        QCOMPARE(saleController()->getCountSaleProduct(), 1);
    }

    // A saved bill that cannot be read: its bill page, opened as the table plan opens it, shows the error and
    // closes, taking the sale controller with it, so there is no empty bill to order on.
    void aBillThatCannotBeReadClosesItsBillPage()
    {
        QVERIFY(openHost(QStringLiteral("en")));
        widgetUi->navigate(sale_routes::saleOrderItemScreen,
            routeArgs(QStringLiteral("5b000099-0000-4000-8000-000000000099"), QStringLiteral("T1")));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
        QVERIFY(station->saves().isEmpty());
    }

    // A saved bill opened on its bill page, as the table plan opens it: its cart+ icon gives way to the menu page
    // of a new bill on the same table, with the bill's sale type and guests, which takes the page's controller over
    // and takes taps: a product goes on the new bill, and the back arrow leaves.
    void aNewBillFromASavedBillsPageTakesTaps_data()
    {
        QTest::addColumn<QString>("saleId");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("printed") << kPrintedBill << "T2";
        QTest::newRow("sent, not printed") << kHeldBill << "T1";
    }
    void aNewBillFromASavedBillsPageTakesTaps()
    {
        QFETCH(QString, saleId);
        QFETCH(QString, tableName);
        QVERIFY(openBillPage(QStringLiteral("en"), saleId, tableName));
        QPointer<SaleController> controller = saleController();
        const SaleModel left = saleController()->sale();
        QVERIFY(left.guest_cover.value_or(0) > 1);
        QVERIFY(
            QTest::qWaitFor([&] { return isReachable(billPage()->actionButton(QStringLiteral("new_bill"))); }, 5000));
        QVERIFY(tapThroughWindow(billPage()->actionButton(QStringLiteral("new_bill"))));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return smallScreen() && smallScreen()->menuList() && saleController() && !saleController()->isLoading()
                    && uuid::isEmpty(saleController()->sale().id.value_or(QString()));
            },
            10000));
        // The bill page has gone; the menu page keeps the controller.
        QTest::qWait(200);
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);
        QVERIFY(controller);
        QCOMPARE(saleScreen()->controller(), controller.data());
        QVERIFY(!widgetUi->topLayer());
        // The new bill keeps the table, the sale type and the guests of the bill it was made from.
        QCOMPARE(saleController()->table().table_name.value_or(QString()), tableName);
        QCOMPARE(saleController()->sale().table_name.value_or(QString()), tableName);
        QCOMPARE(saleController()->sale().sale_type.value_or(QString()), left.sale_type.value_or(QString()));
        QCOMPARE(saleController()->saleType().sale_type_name.value_or(QString()), left.sale_type.value_or(QString()));
        QCOMPARE(saleController()->sale().guest_cover.value_or(0), left.guest_cover.value_or(-1));

        QVERIFY(QTest::qWaitFor([&] { return isReachable(categoryButton(QStringLiteral("Drinks"))); }, 5000));
        QVERIFY(tapThroughWindow(categoryButton(QStringLiteral("Drinks"))));
        QVERIFY(
            QTest::qWaitFor([&] { return isReachable(productButton(QStringLiteral("D02 - Fresh Coconut"))); }, 5000));
        QVERIFY(tapThroughWindow(productButton(QStringLiteral("D02 - Fresh Coconut"))));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarColor() == palette::red300(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_new_bill_from_saved"), QSize(400, 800)));
    }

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
        widgetUi->closeBottomSheet();
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }, 5000));

        clickFound([&] { return billPage()->orderNewItemStrip(); });
        QVERIFY(QTest::qWaitFor([&] { return smallScreen() && smallScreen()->menuList(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarColor() == palette::red300(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_menu_") + language, QSize(400, 800)));
        // The bar leads back to the bill page under it.
        click(smallScreen()->billBar());
        QVERIFY(QTest::qWaitFor([&] { return billPage() != nullptr; }, 5000));
    }

private:
    bool openHost(const QString &language)
    {
        App::currentLanguage = language;
        Language::setCurrent(language);
        if (host)
            return true;
        host = new QWidget;
        host->resize(400, 800);
        widgetUi = new WidgetUi(host);
        widgetUi->setParent(host);
        widgetUi->setSnackbarDuration(50);
        ui_port::install(widgetUi);
        registerUiRoutes(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        return QTest::qWaitForWindowExposed(host);
    }

    QVariantMap routeArgs(const QString &saleId, const QString &tableName)
    {
        QVariantMap args;
        args.insert(sale_routes::argSaleId, saleId);
        args.insert(sale_routes::argTable, json::dump(tableNamed(tableName).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        return args;
    }

    // A new bill on T3, on the menu page as the table plan opens it on a phone.
    SaleSmallScreen *openMenuPage(const QString &language)
    {
        if (!openHost(language))
            return nullptr;
        widgetUi->navigate(sale_routes::saleScreen, routeArgs(uuid::kEmpty, QStringLiteral("T3")));
        if (!QTest::qWaitFor(
                [&] { return smallScreen() && saleController() && !saleController()->isLoading(); }, 15000))
            return nullptr;
        return smallScreen();
    }

    // A saved bill on its bill page, as the table plan opens it on a phone.
    SaleOrderItemScreen *openBillPage(const QString &language, const QString &saleId, const QString &tableName)
    {
        if (!openHost(language))
            return nullptr;
        widgetUi->navigate(sale_routes::saleOrderItemScreen, routeArgs(saleId, tableName));
        if (!QTest::qWaitFor([&] { return billPage() && saleController() && !saleController()->isLoading(); }, 15000))
            return nullptr;
        return billPage();
    }

    // The fixture's open bill moved to the check-in table "VIP 1", checked in at 08:00; the elapsed-time loop
    // stays off (the feature is switched on once the bill is open).
    bool openCheckInBill(const QString &language)
    {
        for (Json &row : station->bo->collection(QStringLiteral("Sale"))) {
            if (str(row.value("id", Json())) != kOpenBill)
                continue;
            row["table_id"] = 10;
            row["table_name"] = "VIP 1";
            row["check_in_date"] = DateTime::local(2024, 6, 1, 8, 0).toIso8601Utf8();
            row["check_in_by"] = "admin";
        }
        setFeature(QStringLiteral("CHIO"), false);
        if (!openBillPage(language, kOpenBill, QStringLiteral("VIP 1")))
            return false;
        setFeature(QStringLiteral("CHIO"), true);
        saleController()->sale.refresh();
        return QTest::qWaitFor([&] { return billPage()->duration() != nullptr; }, 5000);
    }

    SaleScreen *saleScreen() const { return widgetUi ? qobject_cast<SaleScreen *>(widgetUi->topScreen()) : nullptr; }
    SaleSmallScreen *smallScreen() const { return saleScreen() ? saleScreen()->smallScreen() : nullptr; }
    SaleOrderItemScreen *billPage() const
    {
        return widgetUi ? qobject_cast<SaleOrderItemScreen *>(widgetUi->topScreen()) : nullptr;
    }
    SaleOrderItemOptionWidget *waitSheet() const
    {
        (void)QTest::qWaitFor(
            [this] { return qobject_cast<SaleOrderItemOptionWidget *>(widgetUi->currentSheet()) != nullptr; }, 5000);
        return qobject_cast<SaleOrderItemOptionWidget *>(widgetUi->currentSheet());
    }
    SaleMenuCategoryButtonWidget *categoryButton(const QString &name) const
    {
        if (!smallScreen() || !smallScreen()->menuList())
            return nullptr;
        for (auto *b : smallScreen()->menuList()->categoryButtons()) {
            if (b->name() == name)
                return b;
        }
        return nullptr;
    }
    SaleMenuProductButtonWidget *productButton(const QString &name) const
    {
        if (!smallScreen() || !smallScreen()->menuList())
            return nullptr;
        for (auto *b : smallScreen()->menuList()->productButtons()) {
            if (b->name() == name)
                return b;
        }
        return nullptr;
    }
};

ORLIX_REGISTER_GUI_TEST(TstSalePhoneScreens)
#include "tst_sale_phone_screens.moc"
