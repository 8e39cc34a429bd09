// The menu grid of the sale controller against the back office's menus: entering and leaving menus,
// shortcuts, the product search, product buttons, the switch of root menu and price rule, the column
// count and the menu language.

#include "core/languages/language.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "sale_fixture.h"

#include <QSignalSpy>
#include <algorithm>

using namespace sale_fixture;

// Opens a bill on a fresh station, presses menus and product buttons on the SaleController it gets
// back, and compares the resulting grid, menu history and messages with expected values. The
// render methods return buttons that carry their own onPressed callbacks, so a test can go in
// through a button or through the controller's handler. The root menu, price rule, column count,
// menu language and menu list are held in App and shared with the controller, so some tests set
// them directly. Dialogs and snackbars end in the station's fake UI, where an answer must be
// registered before the press that opens the dialog.
class TstSaleMenuGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before each test function and again before each data row, so rows of one
    // test don't share a station or a bill.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    // Tests hold the controller as a plain pointer and don't delete it; the station is dropped
    // only here, after the test body has finished with that pointer.
    void cleanup() { station.reset(); }

    // --- the menu grid

    void theGridEntersMenusAndGoesBack()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // Puts categories before products in one list, so a single comparison checks the content
        // and the order of both. A menu without an English name would show as an empty string.
        const auto names = [](const SaleController::MenuGrid &grid) {
            QStringList out;
            for (const SaleMenuCategoryButton &b : grid.categories)
                out.append(b.menu.menu_name_en.value_or(QString()));
            for (const SaleMenuProductButton &b : grid.products)
                out.append(b.displayName);
            return out;
        };
        // F01 is listed here at the root and again inside Food below: one product can be placed on
        // several menus.
        QCOMPARE(names(c->renderMenuCategoryList(std::nullopt, 120)),
            QStringList({ "Food", "Drinks", "Desserts", "Services", "F01 - Fried Rice" }));
        QVERIFY(!c->isSubMenu());

        // Copied by value, because the grid it comes from is a temporary that is gone after this
        // statement.
        const MenuModel food = c->renderMenuCategoryList(std::nullopt, 120).categories[0].menu;
        c->onMenuCategoryPressed(food);
        QVERIFY(c->isSubMenu());
        const SaleController::MenuGrid inFood = c->renderMenuCategoryList(std::nullopt, 120);
        QCOMPARE(names(inFood),
            QStringList({ "Noodles", "F01 - Fried Rice", "F02 - Beef Lok Lak", "F03 - Fish Amok", "O01 - Open Food" }));
        // Index 2 counts products only: Noodles is a category, so this is F03 - Fish Amok at 7.00.
        QCOMPARE(inFood.products[2].priceText, App::mainCurrencyFormat(7.0));
        QCOMPARE(inFood.products[0].buttonSize, 120.0);
        // Enters Noodles through the button's own callback, which must have the same effect as
        // onMenuCategoryPressed. The history then holds the entered menus, 2 for Food and 5 for
        // Noodles, and leaves the root out.
        inFood.categories[0].onPressed(inFood.categories[0].menu);
        QCOMPARE(c->currentMenuId, 5);
        QCOMPARE(c->menuHistory, std::vector<int>({ 2, 5 }));

        // Back drops the last entry and shows the one before it: {2, 5} gives menu 2, then an
        // empty history gives the root. The third press, already at the root, must change nothing.
        c->onBackPressed();
        QCOMPARE(c->currentMenuId, 2);
        QVERIFY(c->isSubMenu());
        c->onBackPressed();
        QCOMPARE(c->currentMenuId, c->rootMenuId());
        QVERIFY(!c->isSubMenu());
        c->onBackPressed();
        QCOMPARE(c->currentMenuId, c->rootMenuId());
        QVERIFY(c->menuHistory.empty());
    }

    void aShortcutEnteredTwiceIsKeptOnceInTheHistory()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        const MenuModel drinks = c->shortcutMenus().front();
        const MenuModel food = c->renderMenuCategoryList(std::nullopt, 100).categories[0].menu;
        c->onMenuShortcutPressed(drinks);
        c->onMenuCategoryPressed(food);
        c->onMenuShortcutPressed(drinks);
        // The presses are 3, 2, 3. Entering 3 again removes its older entry and appends it at the
        // end, giving {2, 3} and not {3, 2, 3}, so back leads to Food and not round in a loop.
        QCOMPARE(c->menuHistory, std::vector<int>({ 2, 3 }));
        // The current menu was last entered by its shortcut, yet this is false while Food is still
        // in the history before it.
        QVERIFY(!c->isShortcutMenu());
        QCOMPARE(c->currentMenuId, 3);
    }

    void theSearchListsMatchingProductsOfTheRootUpTo35()
    {
        QCOMPARE(station->bo->generateProducts(60), 73);
        // The products were added to the back office after init() had started the station, so they
        // are loaded again before the bill opens.
        QVERIFY(run(locator().get<ILoadDataService>().onLoadMenuProduct()));
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // The search starts from inside Food to show that the open menu doesn't limit it: the
        // coffee found further down has its price from menu 3, not from Food.
        c->onMenuCategoryPressed(c->renderMenuCategoryList(std::nullopt, 100).categories[0].menu);
        // Typed in capitals while the product keywords hold "dish", so the match must ignore case.
        c->searchKeyword = QStringLiteral("DISH");
        const SaleController::MenuGrid found = c->renderMenuCategoryList(std::nullopt, 100);
        QVERIFY(found.categories.empty());
        QCOMPARE(int(found.products.size()), 35);
        for (const SaleMenuProductButton &b : found.products)
            QVERIFY(b.product.keyword->contains(QStringLiteral("dish")));

        // A placement on a menu with its own rule shows that rule's price; the others the bill's.
        for (MenuModel &m : App::menuList) {
            // Changed in App's list while the bill is already open; the next render must pick the
            // rule up without a reload.
            if (m.id == 3)
                m.price_rule_id = 2;
        }
        c->searchKeyword = QStringLiteral("coffee");
        const std::vector<SaleMenuProductButton> coffee = c->renderMenuProductList(std::nullopt, std::nullopt, 100);
        QCOMPARE(int(coffee.size()), 1);
        QCOMPARE(coffee[0].priceText, App::mainCurrencyFormat(1.2));
        c->searchKeyword = QStringLiteral("amok");
        QCOMPARE(c->renderMenuProductList(std::nullopt, std::nullopt, 100)[0].priceText, App::mainCurrencyFormat(7.0));

        // Clearing the search shows the menu that was shown.
        c->searchKeyword = QString();
        // Food's first category is Noodles, id 5, so searching left the current menu and its
        // history alone.
        QCOMPARE(c->renderMenuCategoryList(std::nullopt, 100).categories[0].menu.id, std::optional<int>(5));
        c->isSearchVisible = true;
        c->searchKeyword = QStringLiteral("x");
        // Pressing the icon while the search is open closes it and also empties the keyword; a
        // keyword left behind would keep filtering the grid.
        c->onSearchIconPressed();
        QVERIFY(!c->isSearchVisible());
        QCOMPARE(c->searchKeyword(), QString());
    }

    void productButtonsShowTheBillsQuantityAndRefuseOnAPrintedBill()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // Two lines of product 502 with quantities 1 and 3: its button must add them up to 4. The
        // lines are handed to the render call and are not on the controller's bill, which stays
        // empty for the last check.
        std::vector<SaleProductModel> lines { line(501, 1, 2), line(502, 1, 1), line(502, 1, 3) };
        c->onMenuCategoryPressed(c->renderMenuCategoryList(std::nullopt, 100).categories[3].menu); // Services
        std::vector<SaleMenuProductButton> buttons = c->renderMenuProductList(lines, std::nullopt, 100);
        QCOMPARE(int(buttons.size()), 2);
        QCOMPARE(buttons[0].quantity, 2.0);
        QVERIFY(!buttons[0].isShowQuantity); // the time charge shows no badge
        QCOMPARE(buttons[1].quantity, 4.0);
        QVERIFY(buttons[1].isShowQuantity);

        // Sets the flag on the bill in memory, without printing or saving.
        c->sale.update([](SaleModel &b) { b.is_print_invoice = true; });
        c->onMenuCategoryPressed(c->menus()[0]);
        c->onBackPressed();
        c->onMenuCategoryPressed(App::menuList[1]); // Food
        buttons = c->renderMenuProductList(std::nullopt, std::nullopt, 100);
        buttons[2].onPressed(); // fish amok
        // The warning may come after onPressed returns, so the event loop runs until it appears,
        // for 5 seconds at most.
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Warning) == 1; }, 5000));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_cancel_print_bill")));
        QVERIFY(c->sale().sale_products->empty());
    }

    // The desktop grid is not drawn again when the bill changes: a button drawn earlier asks at its press
    // whether the bill on screen is printed.
    void aButtonDrawnEarlierSeesTheBillAsItIsAtThePress_data()
    {
        QTest::addColumn<bool>("drawnPrinted");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("warns");
        // The two rows flip the printed state in opposite directions between drawing and pressing,
        // so a button that remembered the state from its drawing would fail both.
        QTest::newRow("printed bill, then its print cancelled") << true << "cancel print" << false;
        QTest::newRow("new bill, then a switch to a printed one") << false << "switch" << true;
    }
    void aButtonDrawnEarlierSeesTheBillAsItIsAtThePress()
    {
        QFETCH(bool, drawnPrinted);
        QFETCH(QString, change);
        QFETCH(bool, warns);
        const QString bill = drawnPrinted ? kPrintedBill : uuid::kEmpty;
        SaleController *c
            = station->openSale(bill, tableNamed(QStringLiteral("T2")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        QCOMPARE(c->sale().is_print_invoice.value_or(false), drawnPrinted);
        c->onMenuCategoryPressed(App::menuList[1]); // Food
        // The vector must outlive the press, since fishAmok below is a reference into it.
        const std::vector<SaleMenuProductButton> buttons = c->renderMenuProductList(std::nullopt, std::nullopt, 100);
        const SaleMenuProductButton &fishAmok = buttons[2]; // one portion, no modifiers: added at once
        QCOMPARE(fishAmok.displayName, QStringLiteral("F03 - Fish Amok"));

        if (change == "cancel print") {
            c->sale.update([](SaleModel &b) {
                b.is_print_invoice = false;
                b.status_id = 1;
            });
        } else {
            // onLoadSale reads the bill named by saleId, so the id is set first. The same
            // controller then holds another bill, and the button drawn for the first one still
            // points at it.
            c->saleId = kPrintedBill;
            QVERIFY(run(c->onLoadSale()));
            QVERIFY(c->sale().is_print_invoice.value_or(false));
        }
        // Counted after the change, because the switched-to bill brings its own lines.
        const int before = int(c->sale().get_sale_products().size());
        fishAmok.onPressed();
        if (warns) {
            QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Warning) == 1; }, 5000));
            QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_cancel_print_bill")));
            QCOMPARE(int(c->sale().get_sale_products().size()), before);
        } else {
            // The line is added asynchronously, so its arrival is awaited before back() is read;
            // the new line is expected last.
            QVERIFY(QTest::qWaitFor([&] { return int(c->sale().get_sale_products().size()) == before + 1; }, 5000));
            QCOMPARE(c->sale().get_sale_products().back().product_id, fishAmok.product.id);
            QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 0);
        }
    }

    void switchingTheRootMenuAndPriceRule()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        MenuModel otherRoot;
        otherRoot.id = 20;
        otherRoot.root_menu_id = 20;
        MenuModel shortcut;
        shortcut.id = 21;
        shortcut.parent_id = 20;
        shortcut.root_menu_id = 20;
        shortcut.is_shortcut_menu = true;
        App::menuList.push_back(otherRoot);
        App::menuList.push_back(shortcut);
        // Enters a menu of the old root first, so that the empty history checked after the switch
        // shows a real reset.
        c->onMenuCategoryPressed(c->menus()[1]);

        // Plays the user: reports the choice through the change callback, then accepts. The order
        // matters, as accepting applies what was last reported. The empty return value shows that
        // the choice travels by the callbacks.
        station->fakeUi().answer(sale_switch_menu_dialog::name, [](const QVariantMap &args) {
            QVariantMap choice;
            choice.insert(sale_switch_menu_dialog::argPriceRuleId, 2);
            choice.insert(sale_switch_menu_dialog::argMenuId, 20);
            args.value(sale_switch_menu_dialog::argOnChanged).value<UiValueCallback>()(choice);
            args.value(sale_switch_menu_dialog::argOnAccept).value<UiCallback>()();
            return QVariant();
        });
        const int defaultRule = c->defaultPriceRuleId;
        c->onSaleChangeMenuPriceRulePressed();
        const FakeUi::Opened *dialog = station->fakeUi().lastOpened(sale_switch_menu_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(sale_switch_menu_dialog::argTitle).toString(),
            translate(QStringLiteral("switch_menus")) + QStringLiteral(" & ")
                + translate(QStringLiteral("price_rules")));
        QCOMPARE(App::rootMenuId, 20);
        QCOMPARE(App::priceRuleId, 2);
        QCOMPARE(c->priceRuleId(), 2);
        QCOMPARE(c->rootMenuId(), 20);
        QCOMPARE(c->currentMenuId, 20);
        QVERIFY(c->menuHistory.empty());
        QVERIFY(!c->isSubMenu());
        // Both menus added above have root_menu_id 20, so menus() holds the root itself and its
        // shortcut, and the old root's menus are gone.
        QCOMPARE(int(c->menus().size()), 2);
        QCOMPARE(int(c->shortcutMenus().size()), 1);
        QCOMPARE(c->shortcutMenus()[0].id, std::optional<int>(21));
        // The switch changes the rule in use, not the default one.
        QCOMPARE(c->defaultPriceRuleId, defaultRule);
    }

    // A save refused because another station changed the bill reads the bill again with this station's new
    // lines carried onto it. The grid goes back to the root of the menu tree, as when the bill opened, with no
    // way back into the menu it left, and the screens are told to draw it anew.
    void aBillReadAgainAfterARefusalShowsTheRootMenu()
    {
        SaleController *c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed("Dine in"));
        QVERIFY(c);
        // Copies the root's categories before any menu is entered, to compare with the grid after
        // the bill is read again.
        const QList<MenuModel> root = [c] {
            QList<MenuModel> out;
            for (const SaleMenuCategoryButton &b : c->renderMenuCategoryList(std::nullopt, 120).categories)
                out.append(b.menu);
            return out;
        }();
        QVERIFY(!root.isEmpty());
        c->onMenuShortcutPressed(c->shortcutMenus().front());
        c->onMenuCategoryPressed(root.front());
        const MenuModel noodles = c->renderMenuCategoryList(std::nullopt, 120).categories.front().menu;
        c->onMenuCategoryPressed(noodles);
        QVERIFY(c->isSubMenu());
        // Shortcut, first root category and Noodles are three different menus, so none replaced an
        // earlier entry.
        QCOMPARE(int(c->menuHistory.size()), 3);

        // Another station saves the bill meanwhile.
        for (Json &row : station->bo->collection(QStringLiteral("Sale"))) {
            // Changing the stored date directly makes this station's copy of the bill stale, which
            // is what gets the save refused.
            if (row["id"] == Json(kOpenBill.toStdString()))
                row["last_modified_date"] = "2031-01-01T10:00:00.000";
        }
        addQueuedLine(c, 104);
        // Created after the menu presses above, so it records only the signals sent from the
        // submit on.
        QSignalSpy drawn(c, &SaleController::menuGridChanged);
        // The result is left unchecked because the save is meant to be refused; the notice below
        // is the evidence.
        run(c->onSubmitPressed());
        QVERIFY(!station->fakeUi().notices.isEmpty());
        // Only the first 20 characters are compared, so the rest of the message may differ from
        // the translated text.
        QCOMPARE(station->fakeUi().notices.last().message.left(20),
            translate(QStringLiteral("this_order_was_modified_on_other_devices")).left(20));
        QVERIFY(std::any_of(c->sale().get_sale_products().begin(), c->sale().get_sale_products().end(),
            [](const SaleProductModel &l) { return l.product_id == 104; }));

        QVERIFY(!c->isSubMenu());
        QVERIFY(!c->isShortcutMenu());
        QVERIFY(c->menuHistory.empty());
        QCOMPARE(c->currentMenuId, c->rootMenuId());
        QVERIFY(!drawn.isEmpty());
        const SaleController::MenuGrid grid = c->renderMenuCategoryList(std::nullopt, 120);
        // The sizes must match before the loop indexes the grid by the old list; a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(int(grid.categories.size()), root.size());
        for (int i = 0; i < root.size(); ++i)
            QCOMPARE(grid.categories[i].menu.id, root[i].id);
        // Back from the root stays there.
        c->onBackPressed();
        QCOMPARE(c->currentMenuId, c->rootMenuId());
    }

    void theGridColumnsCycleByLayout_data()
    {
        QTest::addColumn<int>("width"); // 0: no layout recorded
        QTest::addColumn<bool>("mobile");
        // The first number is the starting count, and each later one is the count expected after
        // one more press. On the phone row 2 goes to 3, then 4, then wraps to 2.
        QTest::addColumn<QList<int>>("cycle");
        // Runs with mobile false, so at this width the narrow screen alone gives the range 2 to 4.
        QTest::newRow("phone") << 400 << false << QList<int> { 2, 3, 4, 2 };
        QTest::newRow("desktop window") << 1280 << false << QList<int> { 10, 11, 3 };
        QTest::newRow("no layout") << 0 << false << QList<int> { 11, 3 };
        QTest::newRow("wide tablet") << 1100 << true << QList<int> { 5, 6, 3 };
        QTest::newRow("tablet") << 1000 << true << QList<int> { 3, 4, 2 };
        QTest::newRow("small tablet") << 900 << true << QList<int> { 2, 3, 2 };
    }
    void theGridColumnsCycleByLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, mobile);
        QFETCH(QList<int>, cycle);
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        station->platform->info->currentOs = mobile ? IPlatformInfo::Os::Android : IPlatformInfo::Os::Linux;
        // The screen is shared by all tests. Clearing it here as well as at the end covers a row
        // that stopped at a failed check, and gives the "no layout" row its empty state.
        currentScreen().reset();
        if (width)
            currentScreen() = MyResponsiveScreen { double(width), nullptr };
        // Set without a press, so the stored setting checked at the end can only come from the
        // presses.
        App::menuGridCount = cycle[0];
        for (int i = 1; i < cycle.size(); ++i) {
            c->onMenuGridCountPressed();
            QCOMPARE(App::menuGridCount, cycle[i]);
        }
        QCOMPARE(
            station->stores->setting().read(QStringLiteral("menuGridCount")), std::optional<Json>(Json(cycle.last())));
        currentScreen().reset();
    }

    void theMenuLanguageTogglesAndIsKept()
    {
        SaleController *c = station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        // Fixes the starting language, as the handler toggles whatever is set; the second toggle
        // below leaves English again for the tests that compare English product names.
        App::menuLang = QStringLiteral("en");
        c->onChangeMenuLanguage();
        QCOMPARE(App::menuLang, QStringLiteral("kh"));
        QCOMPARE(station->stores->setting().readString(QStringLiteral("menuLang")),
            std::optional<QString>(QStringLiteral("kh")));
        c->onMenuCategoryPressed(App::menuList[1]);
        // Only the name part changes language; the code prefix "F01 - " stays.
        QCOMPARE(c->renderMenuProductList(std::nullopt, std::nullopt, 100)[0].displayName,
            QStringLiteral("F01 - ") + product(101).product_name_kh.value());
        c->onChangeMenuLanguage();
        QCOMPARE(App::menuLang, QStringLiteral("en"));
    }

    void theBillsProductsShowReadOnly()
    {
        SaleController *c
            = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        c->onMenuViewSaleProductPressed();
        const FakeUi::Opened *dialog = station->fakeUi().lastOpened(sale_view_products_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(sale_view_products_dialog::argTitle).toString(),
            translate(QStringLiteral("view_sale_product")));
        // The dialog receives the bill as JSON text, not as a model, so it is parsed to check that
        // the open bill was passed.
        QCOMPARE(str(json::parse(dialog->args.value(sale_view_products_dialog::argSale).toString())["id"]), kOpenBill);
    }

private:
    std::unique_ptr<SaleStation> station;
};

ORLIX_REGISTER_TEST(TstSaleMenuGrid)
#include "tst_sale_menu_grid.moc"
