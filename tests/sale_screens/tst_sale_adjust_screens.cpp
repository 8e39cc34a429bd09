// Adjusting the order on screen, against the back office: the discount dialog and phone sheet, the root
// menu / price rule and tax dialogs, the open-item dialog and page, and the kitchen-message page; with
// screenshots of each in English and Khmer.

#include "adjust_screens_fixture.h"
#include "core/constants/app_colors.h"
#include "core/controllers/discount_controllers/discount_controller.h"
#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/screens/discount_screens/discount_item_button_widget.h"
#include "ui/screens/discount_screens/discount_modal_widget.h"
#include "ui/screens/discount_screens/discount_product_group_widget.h"
#include "ui/screens/discount_screens/discount_widget.h"
#include "ui/screens/kitchen_message_screens/sale_kitchen_message_screen.h"
#include "ui/screens/open_item_screens/open_item_notes_widget.h"
#include "ui/screens/open_item_screens/sale_open_item_modal_widget.h"
#include "ui/screens/open_item_screens/sale_open_item_screen.h"
#include "ui/screens/price_rule_tax_screens/price_rule_tax_screens.h"
#include "ui/screens/price_rule_tax_screens/sale_change_menu_price_rule_modal_widget.h"
#include "ui/screens/price_rule_tax_screens/sale_change_sale_tax_setting_modal_widget.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/box_item_widget.h"
#include "ui/widgets/button_tab_header_widget.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace adjust_fixture;

namespace {

// Returns the button texts in the order the form holds them, so one comparison with a list checks
// the number of codes, their order and their wording together.
QStringList labelsOf(const QList<DiscountItemButtonWidget *> &buttons)
{
    QStringList out;
    for (const auto *b : buttons)
        out << b->label();
    return out;
}

// Does for boxes what the overload above does for discount buttons. The menu, price rule and
// printer tests compare the result with a full list, so an extra, missing or reordered box fails
// them.
QStringList labelsOf(const QList<BoxItemWidget *> &boxes)
{
    QStringList out;
    for (const auto *b : boxes)
        out << b->label();
    return out;
}

// Drags a widget down by dy pixels with the left button.
void dragDown(QWidget *handle, int dy)
{
    // The drag starts at the widget's centre and goes down in two moves, so the widget sees
    // movement under a held button before the release. With dy = 120 the points are the centre, 60
    // below it and 120 below it, and the release comes at the last one.
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(0, dy / 2));
    QTest::mouseMove(handle, from + QPoint(0, dy));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy));
}

// The keys of the keypad a form shows now (a form may draw its keypad anew after a key).
template <class Form> void pressKeys(Form *form, const QStringList &keys)
{
    // In a helper, QVERIFY leaves only the helper. A null form is recorded as a failure, but the
    // calling test carries on with its next line, so callers check the form themselves first.
    QVERIFY(form);
    // Each key is handed over as a lookup and not as a pointer, so the second key of "50" is
    // sought in the keypad that exists after the first one. The lookup gives null while the form
    // has no keypad.
    for (const QString &k : keys)
        clickFound([&]() -> QWidget * { return form->keypad() ? form->keypad()->key(k) : nullptr; });
}

// Collects copies of the sale's lines with this English name, in the sale's order, leaving out the
// lines marked as deleted. Being copies, they don't follow later changes to the sale, so fetch
// them again after each step that alters it.
QList<SaleProductModel> linesNamed(SaleController *c, const QString &name)
{
    QList<SaleProductModel> out;
    for (const SaleProductModel &l : c->sale().get_sale_products()) {
        if (l.product_name_en == name && l.is_deleted != true)
            out << l;
    }
    return out;
}

// Counts the tax change entries in the sale's history; the comparison adds 1 for a match and 0
// otherwise. The tax test takes the count before and after and compares the difference, so entries
// already there at opening don't disturb it.
int changeTaxHistories(SaleController *c)
{
    int n = 0;
    for (const HistoryModel &h : c->sale().get_histories())
        n += h.title == QStringLiteral("Change TAX");
    return n;
}

} // namespace

// Drives the order-adjusting dialogs, sheets and pages as a cashier does and checks what reaches
// the sale, the back office or the print folder. Most tests open a sale at a chosen window width,
// wait for the form, click through it, accept or cancel, and then read the controller's sale or
// the last saved body. The fixture is started before each test and stopped after it. Forms and
// their parts appear asynchronously, so nearly every click is followed by a wait of up to five
// seconds that ends as soon as its condition holds.
class TstSaleAdjustScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;

private Q_SLOTS:
    // Runs once before all tests, for the process-wide setup that the screens need: the locator,
    // the fonts and the double-tap time. That time is static on TapSurface, so it applies to every
    // tap surface created in this class.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
        TapSurface::setDoubleTapTimeout(60);
    }
    // Runs before each test and each data row. If a check fails here, Qt Test skips that test's
    // body, so the tests can rely on a started fixture and on print requests going to the watcher
    // folder unless they redirect them.
    void init()
    {
        QVERIFY(s.start());
        QVERIFY(s.printToWatcherFolder());
    }
    // Qt Test calls this after a failed test too. A failed QVERIFY returns from the test at once,
    // so the fixture is stopped here and not at the end of each test.
    void cleanup() { s.stop(); }

    // The bodies of the choice dialogs by window height: the discount and open-item rule (1080 high:
    // 500; 700 high: 430 to 530), the price-rule and the tax rules, and a window too low for any.
    void dialogHeights_data()
    {
        // Where lowest equals highest the body has one fixed height, otherwise it may vary between
        // the two. A lower window doesn't always mean a lower body: the tax rule gives 270 at 600
        // but 300 to 400 at 500. In the lowest windows tried, 200, 150 and 180, each rule gives
        // 100.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("discount 1080") << "discount" << 1080 << 500 << 500;
        QTest::newRow("discount 700") << "discount" << 700 << 430 << 530;
        QTest::newRow("discount 300 fits") << "discount" << 300 << 130 << 130;
        QTest::newRow("discount 200") << "discount" << 200 << 100 << 100;
        QTest::newRow("price rule 800") << "priceRule" << 800 << 450 << 450;
        QTest::newRow("price rule 600") << "priceRule" << 600 << 400 << 400;
        QTest::newRow("price rule 150") << "priceRule" << 150 << 100 << 100;
        QTest::newRow("tax 600") << "tax" << 600 << 270 << 270;
        QTest::newRow("tax 500") << "tax" << 500 << 300 << 400;
        QTest::newRow("tax 180") << "tax" << 180 << 100 << 100;
    }
    void dialogHeights()
    {
        QFETCH(QString, rule);
        QFETCH(int, windowHeight);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        // A default-constructed rule is the discount and open-item one; the other two come from
        // their own functions. A rule name other than "discount" and "priceRule" ends up as the
        // tax rule, so a new rule needs its own branch here as well as its rows.
        const SaleModalHeightRule r = rule == "discount" ? SaleModalHeightRule {}
            : rule == "priceRule"                        ? priceRuleHeightRule()
                                                         : taxSettingHeightRule();
        // The heights are computed from the number alone, with no window or dialog open, which
        // lets the table try heights such as 150.
        QCOMPARE(r.bounds(windowHeight), qMakePair(lowest, highest));
    }

    // --- discount dialog and sheet

    // 10 % on the product group "Food" only: the Food line gets its own 10 %, the Beverage lines and the
    // bill keep none, as the next save sends it.
    void aGroupPercentFromTheDialogReachesTheSave()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        // Opens the dialog through the bill button and its menu entry instead of calling the
        // controller, so the path from button to dialog is tested too.
        s.clickOperation(&SaleLargeScreen::billButton, QStringLiteral("discount_on_bill"));
        auto *form = s.waitDialog<DiscountModalWidget>();
        QVERIFY(form);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("discount_on_bill")));
        QCOMPARE(s.dialog()->body()->width(), 900);
        QCOMPARE(s.dialog()->body()->height(), 500);
        DiscountProductGroupWidget *groups = form->productGroupStrip();
        QVERIFY(groups);
        // Four tabs are "All" with group id 0 plus three product groups. "All" is a tab like the
        // others and is counted and selected with them.
        QCOMPARE(groups->tabs().size(), 4);
        // "All" comes first, bold, and every group is selected at opening.
        for (auto *tab : groups->tabs())
            QVERIFY(tab->isSelected());
        QCOMPARE(groups->tabs().front()->property("groupId").toInt(), 0);
        QVERIFY(groups->tabs().front()->findChild<TextWidget *>()->style().weight == 700);
        QVERIFY(groups->tabs().front()->width() >= 223);
        QCOMPARE(labelsOf(form->codeButtons()), QStringList({ translate("no_discount"), "10%", "20%" }));
        QVERIFY(form->codeButton(translate("no_discount"))->isNoDiscount());
        QVERIFY(form->codeButton(translate("no_discount"))->isSelected());

        // "All" takes every group off; then "Food" alone.
        const auto selected = [&] {
            // Reads the strip through the form on each poll instead of using the groups pointer
            // taken earlier, so the check still holds if the form draws its strip anew after a
            // click.
            QList<int> ids;
            if (form->productGroupStrip())
                for (auto *tab : form->productGroupStrip()->tabs())
                    if (tab->isSelected())
                        ids << tab->property("groupId").toInt();
            return ids;
        };
        // With everything selected, a press on "All" clears the whole selection, itself included.
        // Pressing "Food" straight away would start from a full selection and not lead to Food
        // alone, so the test waits for the empty list before it goes on to { 1 }.
        clickFound([&] { return form->productGroupStrip()->tab(0); });
        QVERIFY(QTest::qWaitFor([&] { return selected().isEmpty(); }, 5000));
        clickFound([&] { return form->productGroupStrip()->tab(1); });
        QVERIFY(QTest::qWaitFor([&] { return selected() == QList<int> { 1 }; }, 5000));
        // The code is chosen after the groups and waited for, so that accept finds both the group
        // selection and the 10% in place.
        clickFound([&] { return form->codeButton(QStringLiteral("10%")); });
        QVERIFY(QTest::qWaitFor([&] { return form->codeButton(QStringLiteral("10%"))->isSelected(); }, 5000));

        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        // The discount controller is registered only for as long as the dialog needs it. One left
        // behind could carry its selection into the next discount, so its removal is part of
        // closing.
        QVERIFY(!Registry::instance().isRegistered<DiscountController>());
        run(c->onSaveSale(c->sale()));
        const Json body = s.station->lastSaveBody();
        // The bill's own discount stays 0, because a percent limited to some groups is put on
        // their lines. In the pairs below, Food (101) has its 10 in the second place, while the
        // three drinks have 0 in both.
        QCOMPARE(body["sale_discount_value"].get<double>(), 0.0);
        const auto shares = savedShares(body);
        QCOMPARE(shares.value(101), qMakePair(0.0, 10.0));
        for (int drink : { 201, 202, 203 })
            QCOMPARE(shares.value(drink), qMakePair(0.0, 0.0));
        // The code's name must travel with the percent, so the saved Food line has to say "10%" as
        // well as carry the number.
        for (const Json &l : body["sale_products"]) {
            if (l["product_id"] == 101)
                QCOMPARE(str(l["discount_code"]), QStringLiteral("10%"));
        }
    }

    // More off than the lines that can take a discount is refused and the dialog stays; an amount that
    // fits goes on the bill.
    void anAmountAboveTheDiscountableAmountIsRefused()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        // The refusal below needs this bound: 50 is typed as the amount that is too high. If the
        // fixture's prices are raised past it, the typed amount has to rise too.
        const double discountable = c->sale().get_discountable_amount();
        QVERIFY(discountable < 50);
        s.clickOperation(&SaleLargeScreen::billButton, QStringLiteral("discount_on_bill"));
        auto *form = s.waitDialog<DiscountModalWidget>();
        QVERIFY(form);
        // Tab 1 is the amount mode and tab 0 the code mode. Taking it with value() gives null for
        // a tab that isn't there, where at() would assert. The wait after the click shows when the
        // mode has changed, since the keypad belongs to the amount mode.
        clickFound([&] { return form->modeTabs().value(1); });
        QVERIFY(QTest::qWaitFor([&] { return form->keypad() != nullptr; }, 5000));
        // The amount codes carry their amount in the code text; "$5 off" is not a number.
        QCOMPARE(labelsOf(form->codeButtons()), QStringList({ translate("no_discount"), App::mainCurrencyFormat(0) }));
        QVERIFY(!form->productGroupStrip());
        // The product group strip is gone in this mode, so the amount applies to the bill as a
        // whole. The keys append digits: "5" then "0" reads "50".
        pressKeys(form, { "5", "0" });
        QCOMPARE(form->keypad()->value(), QStringLiteral("50"));
        click(s.footerButton(QStringLiteral("footerAccept")));
        // A refusal shows as a message with the dialog still open and the sale untouched. Waiting
        // for the message first matters, since the dialog would also still be open before accept
        // had been handled.
        QVERIFY(QTest::qWaitFor([&] { return !s.snackbarMessage().isEmpty(); }, 5000));
        QCOMPARE(s.snackbarMessage(), translate(QStringLiteral("discount_amount_over_discountable_amount")));
        QVERIFY(s.dialogBody<DiscountModalWidget>());
        QCOMPARE(c->sale().sale_discount_value, 0.0);

        // The back key empties the whole entry, not just its last digit. From "50" it leaves
        // nothing, so the next "5" makes 5; if one digit had stayed, the entry would become 55 and
        // be refused again.
        clickFound([&]() -> QWidget * { return form->keypad() ? form->keypad()->backKey() : nullptr; });
        pressKeys(form, { "5" });
        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().sale_discount_value, 5.0);
        QCOMPARE(c->sale().sale_discount_type, QStringLiteral("Amount"));
    }

    // Id 0 is the "no discount" entry and keeps its text. Any other id has its code text read as a
    // number and shown as money: "5" becomes the format of 5, while "$5 off" and a missing code
    // both become the format of 0.
    void amountCodeLabels_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("no discount") << 0 << QVariant(QStringLiteral("No Discount")) << QStringLiteral("No Discount");
        QTest::newRow("a number") << 3 << QVariant(QStringLiteral("5")) << App::mainCurrencyFormat(5);
        QTest::newRow("not a number") << 3 << QVariant(QStringLiteral("$5 off")) << App::mainCurrencyFormat(0);
        QTest::newRow("missing") << 3 << QVariant() << App::mainCurrencyFormat(0);
    }
    void amountCodeLabels()
    {
        QFETCH(int, id);
        QFETCH(QVariant, code);
        QFETCH(QString, label);
        DiscountCodeModel m;
        m.id = id;
        // An invalid QVariant stands for a code that was never set, which is not the same as an
        // empty string, so the field is left as the model creates it.
        if (code.isValid())
            m.discount_code = code.toString();
        QCOMPARE(DiscountFormWidget::amountCodeLabel(m), label);
    }

    void aLineDiscountOffersNoGroups()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        const auto &lines = c->sale().get_sale_products();
        // The line is found by product id and then turned into an index, because selecting works
        // by position. The test therefore doesn't depend on where the fixture puts the Food line.
        // The same iterator supplies the name expected in the dialog's title.
        const auto food = std::find_if(lines.begin(), lines.end(), [](const auto &l) { return l.product_id == 101; });
        c->selectSaleProductAt(int(food - lines.begin()));
        s.clickOperation(&SaleLargeScreen::itemButton, QStringLiteral("discount_on_item"));
        auto *form = s.waitDialog<DiscountModalWidget>();
        QVERIFY(form);
        QCOMPARE(s.dialog()->title()->text(),
            translate(QStringLiteral("discount_on_item")) + QStringLiteral(" (") + *food->product_name_en + ")");
        // A discount on one line has no groups to choose from, so the strip is missing in code
        // mode too, while the percent codes are offered as on the bill.
        QVERIFY(!form->productGroupStrip());
        QVERIFY(form->codeButton(QStringLiteral("10%")));
        clickFound([&] { return form->modeTabs().value(1); });
        QVERIFY(QTest::qWaitFor([&] { return form->keypad() != nullptr; }, 5000));
        QCOMPARE(form->codeButtons().size(), 2);
        // Cancel has to release the discount controller just as accept does, hence the same
        // registry check after the dialog has closed.
        click(s.footerButton(QStringLiteral("footerCancel")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QVERIFY(!Registry::instance().isRegistered<DiscountController>());
    }

    // The phone sheet: dragged away it applies nothing; a short drag puts it back; its accept bar applies.
    void thePhoneSheetAppliesOnlyFromItsAcceptBar()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 400);
        QVERIFY(c);
        // At a width of 400 the controller's phone entry point is called directly and brings up a
        // bottom sheet in place of the dialog.
        run(c->onSmallScreenBillDiscountPressed());
        auto *sheet = s.waitSheet<DiscountWidget>();
        QVERIFY(sheet);
        QCOMPARE(sheet->title()->text(), translate(QStringLiteral("discount_on_bill")));
        QVERIFY(QTest::qWaitFor(
            [&] { return sheet->productGroupStrip() && sheet->productGroupStrip()->isVisible(); }, 5000));
        // Three tabs fill the window.
        QVERIFY(sheet->productGroupStrip()->tab(0)->width() >= (400 - 5) / 3);
        // The code is selected before the sheet is dragged away, so that there is something that
        // could be applied by mistake. Without this step the unchanged sale further down would
        // prove nothing.
        clickFound([&] { return sheet->codeButton(QStringLiteral("10%")); });
        QVERIFY(QTest::qWaitFor([&] { return sheet->codeButton(QStringLiteral("10%"))->isSelected(); }, 5000));

        // The two drags lie on either side of the distance that closes the sheet: 20 pixels are
        // too few and 120 are enough. If that distance is changed, these two numbers must stay on
        // their own sides of it.
        dragDown(sheet->titleBar(), 20);
        QVERIFY(s.widgetUi->isBottomSheetOpen());
        dragDown(sheet->titleBar(), 120);
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isBottomSheetOpen(); }, 5000));
        // The sale's own fields show nothing was applied and the station's list of saves shows
        // nothing was sent. The code may be unset or empty, and both count as no discount.
        QCOMPARE(c->sale().sale_discount_value, 0.0);
        QVERIFY(c->sale().discount_code.value_or(QString()).isEmpty());
        QVERIFY(s.station->saves().isEmpty());

        // The first sheet is closed, so its pointer must not be used again. A second sheet is
        // opened and the variable is set to that one before any further step.
        run(c->onSmallScreenBillDiscountPressed());
        sheet = s.waitSheet<DiscountWidget>();
        QVERIFY(sheet);
        clickFound([&] { return sheet->modeTabs().value(1); });
        // On the phone the amount mode is the keypad alone.
        QVERIFY(QTest::qWaitFor([&] { return sheet->keypad() != nullptr; }, 5000));
        QVERIFY(sheet->codeButtons().isEmpty());
        QVERIFY(sheet->keypad()->width() <= 350);
        // Back in code mode the buttons exist again, so the test waits for "10%" before it clicks.
        // This time the accept bar ends the sheet, and both the value 10 and the code's name land
        // on the sale.
        clickFound([&] { return sheet->modeTabs().value(0); });
        QVERIFY(QTest::qWaitFor([&] { return sheet->codeButton(QStringLiteral("10%")) != nullptr; }, 5000));
        clickFound([&] { return sheet->codeButton(QStringLiteral("10%")); });
        click(sheet->acceptButton());
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isBottomSheetOpen(); }, 5000));
        QCOMPARE(c->sale().sale_discount_value, 10.0);
        QCOMPARE(c->sale().discount_code, QStringLiteral("10%"));
    }

    // --- root menu and price rule, taxes

    void acceptingAnotherMenuTreePutsTheGridAtItsRoot()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        // A second menu tree: "Bar Menu" is a root, as its id equals its root_menu_id, and
        // "Cocktails" hangs below it through parent_id 90. Both go into the shared menu list
        // before the dialog opens, so that it can offer the new root. Only roots get a box, which
        // is why Cocktails is missing from the expected labels.
        MenuModel bar;
        bar.id = 90;
        bar.root_menu_id = 90;
        bar.menu_name_en = QStringLiteral("Bar Menu");
        bar.menu_name_kh = QStringLiteral("Bar Menu KH");
        MenuModel cocktails;
        cocktails.id = 91;
        cocktails.parent_id = 90;
        cocktails.root_menu_id = 90;
        cocktails.menu_name_en = QStringLiteral("Cocktails");
        App::menuList.push_back(bar);
        App::menuList.push_back(cocktails);
        const int oldPriceRule = c->priceRuleId();

        c->onSaleChangeMenuPriceRulePressed();
        auto *form = s.waitDialog<SaleChangeMenuPriceRuleModalWidget>();
        QVERIFY(form);
        QCOMPARE(labelsOf(form->menuBoxes()), QStringList({ "Main Menu", "Bar Menu" }));
        QCOMPARE(labelsOf(form->priceRuleBoxes()), QStringList({ "Regular", "Happy Hour" }));
        QCOMPARE(form->menuBoxes().at(0)->borderColor(), successColor());
        QCOMPARE(form->menuBoxes().at(1)->borderColor(), QColor(Qt::transparent));
        // Price rule ids start at 1 and follow the order of the boxes here, so id 1 is box 0.
        // "Happy Hour" in box 1 accordingly becomes price rule 2 after accept.
        QCOMPARE(form->priceRuleBoxes().at(oldPriceRule - 1)->borderColor(), successColor());
        QCOMPARE(s.dialog()->body()->width(), 400);
        QCOMPARE(s.dialog()->body()->height(), 450);

        // The boxes in each group exclude one another: choosing "Bar Menu" makes its border green
        // and turns the border of "Main Menu" transparent. The border colour is the only sign of
        // the selection that the test reads.
        clickFound([&] { return form->menuBoxes().value(1); });
        QVERIFY(QTest::qWaitFor([&] { return form->menuBoxes().at(1)->borderColor() == successColor(); }, 5000));
        clickFound([&] { return form->priceRuleBoxes().value(1); });
        QVERIFY(QTest::qWaitFor([&] { return form->priceRuleBoxes().at(1)->borderColor() == successColor(); }, 5000));
        QCOMPARE(form->menuBoxes().at(0)->borderColor(), QColor(Qt::transparent));
        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        // Accept changes the application-wide root menu and price rule as well as the controller's
        // own. The grid must then stand at the new root and show its children; had it stayed in
        // the old tree, "Food" would still be listed.
        QCOMPARE(App::rootMenuId, 90);
        QCOMPARE(App::priceRuleId, 2);
        QCOMPARE(c->priceRuleId(), 2);
        QCOMPARE(c->currentMenuId, 90);
        QVERIFY(!c->isSubMenu());
        QStringList shown;
        for (const MenuModel &m : c->menus())
            shown << m.menu_name_en.value_or(QString());
        QVERIFY(shown.contains(QStringLiteral("Cocktails")));
        QVERIFY(!shown.contains(QStringLiteral("Food")));
    }

    void turningVatOffSavesItOffWithOneHistory()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        // The count is taken before the dialog opens, so that exactly one new entry can be
        // demanded after accept. Opening the dialog or tapping a box must not write history by
        // itself.
        const int before = changeTaxHistories(c);
        c->onSaleChangeTaxSettingPressed();
        auto *form = s.waitDialog<SaleChangeSaleTaxSettingModalWidget>();
        QVERIFY(form);
        // Taxes 1 and 2 are charged at this station, tax 3 is not.
        QCOMPARE(form->taxBoxes().size(), 2);
        QVERIFY(!form->taxBox(3));
        QCOMPARE(form->taxBox(1)->label(), App::taxRule.tax_1_name.value_or(QString()) + QStringLiteral(" 10 %"));
        QCOMPARE(form->taxBox(1)->borderColor(), successColor());
        QCOMPARE(s.dialog()->body()->width(), 350);
        QCOMPARE(s.dialog()->body()->height(), 270);
        // Each tax box is a switch of its own: turning tax 1 off leaves tax 2 selected, unlike the
        // menu boxes, where one choice replaces another.
        clickFound([&] { return form->taxBox(1); });
        QVERIFY(QTest::qWaitFor([&] { return form->taxBox(1)->borderColor() == QColor(Qt::transparent); }, 5000));
        QCOMPARE(form->taxBox(2)->borderColor(), successColor());
        QVERIFY(c->sale().is_sale_use_tax_1 == true); // only the dialog's copy changed so far
        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().is_sale_use_tax_1, false);
        QCOMPARE(changeTaxHistories(c), before + 1);
        run(c->onSaveSale(c->sale()));
        const Json body = s.station->lastSaveBody();
        // The saved body must agree at both levels. The sale carries the switched-off flag, and
        // each line's tax 1 amount is 0, which shows that the lines were calculated again and not
        // just the flag changed. Tax 2 stays on.
        QCOMPARE(body["is_sale_use_tax_1"].get<bool>(), false);
        QCOMPARE(body["is_sale_use_tax_2"].get<bool>(), true);
        for (const Json &l : body["sale_products"])
            QCOMPARE(l["tax_1_amount"].get<double>(), 0.0);
    }

    void aStationWithoutItsTaxRowIsOfferedNoTax()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        auto &rows = App::taxConfigurationList;
        // Removes this station's tax rows and leaves those of other stations. The dialog must then
        // offer no taxes at all, and not fall back on another station's row. It has to happen
        // before the dialog opens.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                       [](const TaxConfigurationModel &t) { return t.station_id == App::currentStation.id; }),
            rows.end());
        c->onSaleChangeTaxSettingPressed();
        auto *form = s.waitDialog<SaleChangeSaleTaxSettingModalWidget>();
        QVERIFY(form);
        QVERIFY(form->taxBoxes().isEmpty());
    }

    // --- open items

    void theWindowWidthPicksPageOrDialog_data()
    {
        // The switch between page and dialog lies somewhere between these widths. The other
        // open-item tests use 1000 for the page and 1300 or 1280 for the dialog, so moving the
        // limit past one of them affects those tests too.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("page");
        QTest::newRow("1000: page") << 1000 << true;
        QTest::newRow("1300: dialog") << 1300 << false;
    }
    void theWindowWidthPicksPageOrDialog()
    {
        QFETCH(int, width);
        QFETCH(bool, page);
        SaleController *c = s.openSale(QStringLiteral("en"), width);
        QVERIFY(c);
        // The real width of the large screen is passed here, so the layout itself is part of the
        // check. The cast is needed because braces reject an int variable where a double is
        // expected; the constant 1300 used elsewhere is accepted.
        c->onOpenItemPressed(product(401), MyResponsiveScreen { double(s.largeScreen()->width()), s.largeScreen() });
        if (page)
            QVERIFY(s.waitPage<SaleOpenItemScreen>());
        else
            QVERIFY(s.waitDialog<SaleOpenItemModalWidget>());
    }

    // "Soup" at 12 is saved as a name of the product once and makes a line; the same name at 15 makes a
    // second line without saving the name again.
    void anOpenItemFromTheDialog()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1300);
        QVERIFY(c);
        // The order of the prices matters. The round at 12 saves the name, and the round at 15
        // depends on finding it already saved.
        for (const QString &price : { QStringLiteral("12"), QStringLiteral("15") }) {
            c->onOpenItemPressed(product(401), MyResponsiveScreen { 1300, s.largeScreen() });
            auto *form = s.waitDialog<SaleOpenItemModalWidget>();
            QVERIFY(form);
            // Typing waits until the form has finished loading, because whether "Soup" counts as a
            // known name is checked right after it is typed.
            QVERIFY(QTest::qWaitFor([&] { return !form->controller()->isLoading(); }, 5000));
            QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("Soup"));
            QVERIFY(QTest::qWaitFor([&] { return c->openItemName == QStringLiteral("Soup"); }, 5000));
            // False in the first round and true in the second. The delete button follows the same
            // value, as there is nothing to delete until the typed name has been saved.
            const bool saved = price == QStringLiteral("15");
            QCOMPARE(c->isOpenItemNameExist, saved);
            QCOMPARE(s.footerButton(QStringLiteral("openItemDelete"))->isVisible(), saved);
            pressKeys(form, { price.left(1), price.mid(1) });
            QCOMPARE(c->openItemPrice, price);
            click(s.footerButton(QStringLiteral("footerAccept")));
            QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        }
        // Two accepted items but one request: the second round finds the name and skips saving it.
        // The lines aren't merged, though, since their prices differ, and they keep the order in
        // which they were added, 12 before 15.
        const auto saves = s.station->bo->requestsTo(QStringLiteral("Note/Save"));
        QCOMPARE(saves.size(), 1);
        const Json note = saves.front().json();
        QCOMPARE(note["category_note_id"].get<int>(), 11);
        QCOMPARE(note["product_id"].get<int>(), 401);
        QCOMPARE(str(note["note"]), QStringLiteral("Soup"));
        const auto soups = linesNamed(c, QStringLiteral("Soup"));
        QCOMPARE(soups.size(), 2);
        QCOMPARE(soups[0].price, 12.0);
        QCOMPARE(soups[1].price, 15.0);
    }

    // The price is built up in the controller as the keys are pressed, so the back key must empty
    // both that string and the display, which then shows its prompt again.
    void theKeypadBackKeyEmptiesThePrice()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1300);
        QVERIFY(c);
        c->onOpenItemPressed(product(401), MyResponsiveScreen { 1300, s.largeScreen() });
        auto *form = s.waitDialog<SaleOpenItemModalWidget>();
        QVERIFY(form);
        pressKeys(form, { "1", "2" });
        clickFound([&]() -> QWidget * { return form->keypad() ? form->keypad()->backKey() : nullptr; });
        QCOMPARE(c->openItemPrice, QString());
        QCOMPARE(form->keypad()->display()->text(), translate(QStringLiteral("enter_number")));
        // A saved name pressed: the field keeps its text, the pressed name is handed over.
        QVERIFY(QTest::qWaitFor([&] { return form->notes()->card(QStringLiteral("Corkage")) != nullptr; }, 5000));
        click(form->notes()->card(QStringLiteral("Corkage")));
        // The name that accept uses is the controller's and not the field's text. That is why the
        // line becomes "Corkage" although the field stays empty.
        QCOMPARE(c->openItemName, QStringLiteral("Corkage"));
        QVERIFY(c->isOpenItemNameExist);
        QCOMPARE(form->nameField()->text(), QString());
        // An empty price doesn't hold the dialog open: accept closes it and the line is priced at
        // 0.
        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(linesNamed(c, QStringLiteral("Corkage")).value(0).price, 0.0);
    }

    void anOpenItemFromThePage()
    {
        SaleController *c = s.openSale(QStringLiteral("en"), 1000);
        QVERIFY(c);
        c->onOpenItemPressed(product(401), MyResponsiveScreen { 1000, s.largeScreen() });
        auto *page = s.waitPage<SaleOpenItemScreen>();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return !page->overlay()->isBusy(); }, 5000));
        QVERIFY(!page->deleteButton()->isVisible());
        QTest::keyClicks(page->nameField()->lineEdit(), QStringLiteral("Tea"));
        // The price field may already hold text, so it is selected first and the typed "3.5"
        // replaces it instead of being added to it.
        page->priceField()->lineEdit()->selectAll();
        QTest::keyClicks(page->priceField()->lineEdit(), QStringLiteral("3.5"));
        // The price goes over only at accept.
        QCOMPARE(c->openItemPrice, QString());
        click(page->acceptButton());
        // The page is a route of its own, so its end shows as a return to the sale screen's route,
        // where the dialog tests wait for the current dialog to become null.
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() == sale_routes::saleScreen; }, 5000));
        QCOMPARE(s.station->bo->requestsTo(QStringLiteral("Note/Save")).size(), 1);
        QCOMPARE(linesNamed(c, QStringLiteral("Tea")).value(0).price, 3.5);
    }

    // --- kitchen messages

    // "Rush" to Bar and Kitchen: one request written to the watcher folder, even for a double press; the
    // bill records it and the next opening shows it.
    void aKitchenMessageGoesOutOnce()
    {
        Json rush = Json::object();
        rush["category_note_id"] = 10;
        rush["note"] = "Rush";
        // The note goes into the back office's store before the sale is opened, so that the page
        // can offer "Rush" as a message when it loads.
        s.station->bo->store().save(QStringLiteral("Note"), rush);
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        c->selectSaleProductAt(0);
        s.clickOperation(&SaleLargeScreen::itemButton, QStringLiteral("kitchen_message"));
        auto *page = s.waitPage<SaleKitchenMessageScreen>();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return page->messageBox(QStringLiteral("Rush")) != nullptr; }, 5000));
        QVERIFY(!page->recordedPill());
        // Every printer is offered, also one that may not be chosen elsewhere.
        QCOMPARE(labelsOf(page->printerBoxes()), QStringList({ "Cashier Printer", "Kitchen Printer", "Bar Printer" }));
        // Bar is chosen before Kitchen, the reverse of the order in which the page lists them. The
        // request written below names "Bar Printer,Kitchen Printer", so the printers go out in the
        // order they were chosen; swapping these clicks changes the expected text.
        clickFound([&] { return page->printerBox(QStringLiteral("Bar Printer")); });
        QVERIFY(QTest::qWaitFor(
            [&] { return page->printerBox(QStringLiteral("Bar Printer"))->borderColor() == primaryColor(); }, 5000));
        clickFound([&] { return page->printerBox(QStringLiteral("Kitchen Printer")); });
        QVERIFY(QTest::qWaitFor(
            [&] { return page->printerBox(QStringLiteral("Kitchen Printer"))->borderColor() == primaryColor(); },
            5000));
        clickFound([&] { return page->messageBox(QStringLiteral("Rush")); });
        QVERIFY(QTest::qWaitFor(
            [&] { return page->messageBox(QStringLiteral("Rush"))->borderColor() == primaryColor(); }, 5000));
        // The two taps follow each other with no wait between them, so the second arrives before
        // the test has let the page close. It must not start a second request.
        page->acceptButton()->tap();
        page->acceptButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentRoute() == sale_routes::saleScreen; }, 5000));
        // Leaving the page isn't proof that all work is done. The station is allowed to settle
        // first, so that a second file written late would be counted too.
        QVERIFY(s.station->settle());
        const QStringList files = QDir(s.watcherFolder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(QDir(s.watcherFolder->path()).filePath(files.front()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file is compared as text, so the order of the keys and the spacing count. The
        // value of "data" is itself JSON packed into a string, which is why its quotes are escaped
        // once in the file and once more in this literal.
        QCOMPARE(QString::fromUtf8(f.readAll()),
            QStringLiteral("{\"action\":\"kitchen_message\",\"data\":\"{\\\"sale_number\\\":\\\"S-000001\\\","
                           "\\\"table_name\\\":\\\"T1\\\",\\\"message_text\\\":\\\"Rush\\\","
                           "\\\"printer_names\\\":\\\"Bar Printer,Kitchen Printer\\\"}\"}"));
        QCOMPARE(c->sale().kitchen_message_text, QStringLiteral("Rush"));

        // The page is opened a second time on the same sale. The pill was absent at the first
        // opening, when nothing had been recorded, and now has to show the message the bill kept.
        run(c->onKitchenMessagePressed());
        page = s.waitPage<SaleKitchenMessageScreen>();
        QVERIFY(page && page->recordedPill());
        QCOMPARE(page->recordedPill()->text().trimmed(), QStringLiteral("Rush"));
    }

    void aKitchenMessageThatDidNotGoOutKeepsThePage_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("server answers 500") << true;
        QTest::newRow("watcher folder missing") << false;
    }
    void aKitchenMessageThatDidNotGoOutKeepsThePage()
    {
        QFETCH(bool, server);
        SaleController *c = s.openSale(QStringLiteral("en"), 1280);
        QVERIFY(c);
        // The two rows break the two ways a message can go out. With local printing off, the
        // request goes to the server, which answers 500; with it on, the file is meant for a
        // folder that doesn't exist.
        if (server) {
            App::isPrintOnLocal = false;
            s.station->bo->setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        } else {
            App::localPath = s.watcherFolder->filePath(QStringLiteral("missing"));
        }
        run(c->onKitchenMessagePressed());
        auto *page = s.waitPage<SaleKitchenMessageScreen>();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return !page->messageBoxes().isEmpty(); }, 5000));
        clickFound([&] { return page->printerBoxes().value(1); });
        clickFound([&] { return page->messageBoxes().value(0); });
        QVERIFY(QTest::qWaitFor([&] { return page->messageBoxes().at(0)->borderColor() == primaryColor(); }, 5000));
        click(page->acceptButton());
        // Both failures must look the same to the cashier: the print error is shown, the page
        // stays open for another try, and the bill records no message, since a recorded one would
        // claim that the kitchen had been told.
        QVERIFY(QTest::qWaitFor([&] { return !s.snackbarMessage().isEmpty(); }, 5000));
        QCOMPARE(s.snackbarMessage(), translate(QStringLiteral("print_error")));
        QCOMPARE(s.widgetUi->currentRoute(), sale_kitchen_message_screen::route);
        QCOMPARE(c->sale().kitchen_message_text.value_or(QString()), QString());
        QVERIFY(QDir(s.watcherFolder->path()).entryList({ QStringLiteral("*.json") }, QDir::Files).isEmpty());
    }

    // --- every screen in both languages

    void screenshots_data()
    {
        // Gives four rows, each language at 1280 and at 400. The width chooses the sale screen's
        // layout and also the "_large" or "_phone" ending of the picture names.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const char *language : { "en", "kh" }) {
            QTest::addRow("%s large", language) << QString::fromLatin1(language) << 1280;
            QTest::addRow("%s phone", language) << QString::fromLatin1(language) << 400;
        }
    }
    // Each screen over a sale screen of the window's width (the phone layout under the phone shots).
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // Without a folder for the pictures there is nothing to produce, so the test reports
        // itself as skipped before it opens a sale.
        if (screenshotDir().isEmpty())
            QSKIP("ORLIX_SCREENSHOT_DIR is not set");
        SaleController *c = s.openSale(language, width);
        QVERIFY(c);
        // Set before any screen is opened, so that the kitchen-message page at the end is pictured
        // with a recorded message.
        c->sale.raw().kitchen_message_text = QStringLiteral("Hurry please");
        const QString suffix = QStringLiteral("_") + language + (width > 800 ? "_large" : "_phone");
        const auto shot
            = [&](const QString &name) { QVERIFY(saveScreenshotAt(s.host, name + suffix, QSize(width, 800))); };

        // The screens are opened one after another over the same sale, and each is closed before
        // the next one. Leaving one open would put it into the following picture.
        c->onBillDiscountPressed();
        QVERIFY(s.waitDialog<DiscountModalWidget>());
        shot(QStringLiteral("discount_dialog"));
        clickFound([&] { return s.dialogBody<DiscountModalWidget>()->modeTabs().value(1); });
        QVERIFY(QTest::qWaitFor([&] { return s.dialogBody<DiscountModalWidget>()->keypad() != nullptr; }, 5000));
        shot(QStringLiteral("discount_dialog_amount"));
        click(s.footerButton(QStringLiteral("footerCancel")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));

        run(c->onSmallScreenBillDiscountPressed());
        QVERIFY(s.waitSheet<DiscountWidget>());
        shot(QStringLiteral("discount_sheet"));
        // Back closes the sheet, applying nothing.
        pressKeyThroughWindow(s.host, Qt::Key_Back);
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isBottomSheetOpen(); }, 5000));
        Registry::instance().remove<DiscountController>();

        c->onSaleChangeMenuPriceRulePressed();
        QVERIFY(s.waitDialog<SaleChangeMenuPriceRuleModalWidget>());
        shot(QStringLiteral("price_rule_dialog"));
        s.widgetUi->closeDialog();

        c->onSaleChangeTaxSettingPressed();
        QVERIFY(s.waitDialog<SaleChangeSaleTaxSettingModalWidget>());
        shot(QStringLiteral("tax_setting_dialog"));
        s.widgetUi->closeDialog();

        c->onOpenItemPressed(product(401), MyResponsiveScreen { 1280, s.host });
        auto *openItem = s.waitDialog<SaleOpenItemModalWidget>();
        QVERIFY(openItem);
        QVERIFY(QTest::qWaitFor([&] { return !openItem->controller()->isLoading(); }, 5000));
        shot(QStringLiteral("open_item_dialog"));
        run(c->openItemModalClose());

        // The width handed over decides between page and dialog, whatever the window's real width
        // is. Passing 1280 above and 1000 here therefore yields both pictures in the phone rows as
        // well.
        c->onOpenItemPressed(product(401), MyResponsiveScreen { 1000, s.host });
        auto *openPage = s.waitPage<SaleOpenItemScreen>();
        QVERIFY(openPage);
        QVERIFY(QTest::qWaitFor([&] { return !openPage->overlay()->isBusy(); }, 5000));
        shot(QStringLiteral("open_item_page"));
        run(c->openItemModalClose());

        run(c->onKitchenMessagePressed());
        auto *kitchen = s.waitPage<SaleKitchenMessageScreen>();
        QVERIFY(kitchen);
        // The messages are loaded after the page appears, so the picture waits for the first box;
        // taken sooner, it could show an empty page.
        QVERIFY(QTest::qWaitFor([&] { return !kitchen->messageBoxes().isEmpty(); }, 5000));
        shot(QStringLiteral("kitchen_message_page"));
    }
};

// Adds the class to the GUI tests. The moc include below it is needed because a class with
// Q_OBJECT is defined in this .cpp file, so its generated code must be compiled where the class is
// visible.
ORLIX_REGISTER_GUI_TEST(TstSaleAdjustScreens)
#include "tst_sale_adjust_screens.moc"
