// The sale screen's more-options menus: which entries the large menu and the two phone menus show for
// a bill, as one truth table over the bill's states; the entries with their titles and icons; and every
// key reaching its operation (the keys of no entry doing nothing).

#include "core/constants/icon_codes.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_kitchen_message_controller.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Order matters: the visible keys are compared as whole lists, so a menu with the right entries in
// another order fails. theEntriesTitlesAndIcons also pairs these 17 keys by position with its icon
// list, so an entry added here needs its icon at the same place there.
const QStringList kAll { "guestCover", "saleSeat", "saleNote", "viewSaleProduct", "changeTable", "splitBill",
    "mergeBill", "mergeTable", "deleteBill", "changeSaleType", "openCashDrawer", "switchMenu", "tax", "membership",
    "changeMenuLanguage", "changeMenuGrid", "updateMenu" };
// The keys of kAll in the same order, less switchMenu, changeMenuLanguage, changeMenuGrid and
// updateMenu: 17 - 4 = 13.
const QStringList kPhoneOrder { "guestCover", "saleSeat", "saleNote", "viewSaleProduct", "changeTable", "splitBill",
    "mergeBill", "mergeTable", "deleteBill", "changeSaleType", "openCashDrawer", "tax", "membership" };
// redeemItem is in neither list above, while openCashDrawer is in both phone menus, so a state
// that hides the drawer has to drop it from three lists.
const QStringList kPhoneMenu { "redeemItem", "openCashDrawer", "switchMenu", "changeMenuLanguage", "changeMenuGrid",
    "updateMenu" };

// Takes keys by value, so the shared constants stay whole for the next row. A dropped key that is
// not in the list is passed over silently, so a misspelt one leaves the expectation unchanged.
QStringList but(QStringList keys, const QStringList &dropped)
{
    for (const QString &d : dropped)
        keys.removeAll(d);
    return keys;
}

// Keeps the menu's order and skips entries that are present but not marked visible; the table
// checks what the user sees, not what the list holds.
QStringList visibleKeys(const std::vector<SaleMoreOptionModel> &options)
{
    QStringList out;
    for (const SaleMoreOptionModel &o : options) {
        if (o.isVisibled == true)
            out << o.key;
    }
    return out;
}

} // namespace

// Each test starts from init's station with the options switched on, changes the bill or the
// settings, and reads the menus back through the controller. moreOptions() is refreshed by
// _loadSaleMoreOption, so a test that changes state calls it again before looking.
class TstSaleMoreOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before every data row as well, so the settings, features and menu language
    // that one row or test changes are set afresh for the next.
    void init()
    {
        QVERIFY(s.open());
        Language::setCurrent(QStringLiteral("en"));
        // The starting language decides two later checks: the language entry offers Khmer while
        // this is "en", and pressing it has to turn this into "kh".
        App::menuLang = QStringLiteral("en");
        // Every option setting on.
        for (int id : { 5, 55, 63, 99, 101, 102, 103, 104, 105 })
            setSetting(id, QStringLiteral("1"));
        setFeature(QStringLiteral("MSC"), true);
        setFeature(QStringLiteral("CHIO"), true);
        // Comes last, so that the entries are worked out from the settings and features just set.
        s.c->_loadSaleMoreOption();
    }
    void cleanup() { s.close(); }

    // Each row names the states to put on the saved bill and the keys expected in the large menu,
    // the phone order menu and the phone menu. Most expectations are the full list less what the
    // state hides, so a row shows only its difference.
    void whichEntriesShow_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("large");
        QTest::addColumn<QStringList>("phoneOrder");
        QTest::addColumn<QStringList>("phoneMenu");
        QTest::newRow("saved, every setting on") << QStringList {} << kAll << kPhoneOrder << kPhoneMenu;
        // A bill not yet saved can still change its table; only deleting, splitting and the two
        // merges go, which leaves 17 - 4 = 13 entries in the large menu and 9 in the phone order
        // menu.
        QTest::newRow("unsaved") << QStringList { "unsaved" }
                                 << but(kAll, { "deleteBill", "splitBill", "mergeBill", "mergeTable" })
                                 << but(kPhoneOrder, { "deleteBill", "splitBill", "mergeBill", "mergeTable" })
                                 << kPhoneMenu;
        // Written out rather than cut from kAll, because a printed bill keeps only these six. The
        // drawer is not among them, though the phone order menu of the same bill still shows it.
        const QStringList printed { "guestCover", "viewSaleProduct", "switchMenu", "changeMenuLanguage",
            "changeMenuGrid", "updateMenu" };
        QTest::newRow("printed") << QStringList { "printed" } << printed
                                 << QStringList { "guestCover", "viewSaleProduct", "openCashDrawer" } << kPhoneMenu;
        // With a printed bill the large menu keeps switchMenu even when there is one price rule;
        // only the phone menu drops it. The next row shows the unprinted bill, where both drop it.
        QTest::newRow("printed, one menu and one price rule")
            << QStringList { "printed", "one menu" } << printed
            << QStringList { "guestCover", "viewSaleProduct", "openCashDrawer" } << but(kPhoneMenu, { "switchMenu" });
        QTest::newRow("one menu and one price rule") << QStringList { "one menu" } << but(kAll, { "switchMenu" })
                                                     << kPhoneOrder << but(kPhoneMenu, { "switchMenu" });
        const QStringList tableOnly { "guestCover", "changeTable", "splitBill", "mergeBill", "mergeTable",
            "changeSaleType" };
        QTest::newRow("counter mode") << QStringList { "counter" } << but(kAll, tableOnly)
                                      << but(kPhoneOrder, tableOnly) << kPhoneMenu;
        // An unset is_order_use_table hides nothing; only an explicit false, in the next row,
        // takes mergeTable away. Code that reads unset as false would fail here.
        QTest::newRow("sale type's table use unknown")
            << QStringList { "type null" } << kAll << kPhoneOrder << kPhoneMenu;
        QTest::newRow("sale type without tables") << QStringList { "type false" } << but(kAll, { "mergeTable" })
                                                  << but(kPhoneOrder, { "mergeTable" }) << kPhoneMenu;
        // The two menus differ on changeTable: the large one keeps it for a check-in table, the
        // phone order menu hides it.
        QTest::newRow("check-in table")
            << QStringList { "check-in" } << but(kAll, { "splitBill", "mergeBill", "mergeTable", "changeSaleType" })
            << but(kPhoneOrder, { "splitBill", "mergeBill", "mergeTable", "changeSaleType", "changeTable" })
            << kPhoneMenu;
        QTest::newRow("order user may not open the drawer")
            << QStringList { "dara" } << but(kAll, { "openCashDrawer" }) << but(kPhoneOrder, { "openCashDrawer" })
            << but(kPhoneMenu, { "openCashDrawer" });
        QTest::newRow("merge pending") << QStringList { "merging" } << but(kAll, { "changeTable", "changeSaleType" })
                                       << but(kPhoneOrder, { "changeTable", "changeSaleType" }) << kPhoneMenu;
        QTest::newRow("tax setting off") << QStringList { "no tax" } << but(kAll, { "tax" })
                                         << but(kPhoneOrder, { "tax" }) << kPhoneMenu;
        // saleNote, tax and the drawer are not in this list: they stay visible with these settings
        // off. Tax has its own row above.
        const QStringList optional { "guestCover", "saleSeat", "changeTable", "splitBill", "mergeBill", "mergeTable",
            "membership" };
        QTest::newRow("option settings, park and cards off")
            << QStringList { "settings off" } << but(kAll, optional) << but(kPhoneOrder, optional)
            << but(kPhoneMenu, { "redeemItem" });
    }
    void whichEntriesShow()
    {
        QFETCH(QStringList, states);
        QFETCH(QStringList, large);
        QFETCH(QStringList, phoneOrder);
        QFETCH(QStringList, phoneMenu);
        // A reference to the controller's own bill, so the edits below land in it directly. The
        // sale type and the table are instead read, changed and assigned back.
        SaleModel &bill = s.c->sale.raw();
        // States are applied in the order listed and add up, as in "printed" with "one menu". A
        // name that matches no branch changes nothing, so a misspelt state would test the plain
        // saved bill.
        for (const QString &state : states) {
            if (state == QStringLiteral("unsaved"))
                bill.id = uuid::kEmpty;
            if (state == QStringLiteral("printed"))
                bill.is_print_invoice = true;
            // Only the price rules are cut to one; the menus are left as the station opened them.
            if (state == QStringLiteral("one menu"))
                App::priceRuleList.resize(1);
            if (state == QStringLiteral("counter"))
                setSetting(99, QStringLiteral("0"));
            // One branch serves both names by their prefix: "type null" leaves the flag unset, and
            // whatever else follows "type " sets it to false.
            if (state.startsWith(QStringLiteral("type "))) {
                SaleTypeModel t = s.c->saleType();
                t.is_order_use_table
                    = state == QStringLiteral("type null") ? std::optional<bool>() : std::optional<bool>(false);
                s.c->saleType = t;
            }
            if (state == QStringLiteral("check-in")) {
                TableModel t = s.c->table();
                t.require_check_in = true;
                s.c->table = t;
            }
            if (state == QStringLiteral("dara"))
                setOrderUser(QStringLiteral("dara"));
            // A merge counts as pending once mergeSale holds a bill, so the open bill itself will
            // do here.
            if (state == QStringLiteral("merging"))
                s.c->mergeSale = s.c->sale();
            if (state == QStringLiteral("no tax"))
                setSetting(63, QStringLiteral("0"));
            if (state == QStringLiteral("settings off")) {
                // Leaves out 63 and 99, which init also sets: they have rows of their own ("no
                // tax" and "counter"), and turning them off here would hide more than this row
                // expects.
                for (int id : { 5, 55, 101, 102, 103, 104, 105 })
                    setSetting(id, QStringLiteral("0"));
                setFeature(QStringLiteral("MSC"), false);
            }
        }
        s.c->_loadSaleMoreOption();
        QCOMPARE(visibleKeys(s.c->moreOptions()), large);
        QCOMPARE(visibleKeys(s.c->getMenuOptionSaleOrderItemSmallScreen()), phoneOrder);
        QCOMPARE(visibleKeys(s.c->getMenuOptionSaleSmallScreen()), phoneMenu);
    }

    void theEntriesTitlesAndIcons()
    {
        // Reads every entry whether visible or not, unlike visibleKeys.
        const std::vector<SaleMoreOptionModel> &options = s.c->moreOptions();
        QStringList keys;
        QList<int> icons;
        for (const SaleMoreOptionModel &o : options) {
            keys << o.key;
            // A missing icon becomes 0 instead of being skipped, so the icons stay in step with
            // the keys and the mismatch shows at the right position.
            icons << o.iconCode.value_or(0);
        }
        QCOMPARE(keys, kAll);
        QCOMPARE(icons,
            QList<int>({ icon_code::people, icon_code::eventSeat, icon_code::eventNote, icon_code::receipt,
                icon_code::swapHoriz, icon_code::callSplit, icon_code::mergeType, icon_code::callMerge,
                icon_code::deleteBin, icon_code::swapVert, icon_code::accountBalanceWallet, icon_code::restaurantMenu,
                icon_code::accountBalance, icon_code::cardMembership, icon_code::translate, icon_code::viewModule,
                icon_code::refresh }));
        // Returns a marker for an absent key, so a lost entry fails the comparison with a readable
        // value rather than an empty title.
        const auto titleOf = [](const std::vector<SaleMoreOptionModel> &list, const QString &key) {
            for (const SaleMoreOptionModel &o : list) {
                if (o.key == key)
                    return o.title;
            }
            return QStringLiteral("<none>");
        };
        QCOMPARE(titleOf(options, "guestCover"), translate("guest_cover") + QStringLiteral(" : 2"));
        QCOMPARE(titleOf(options, "switchMenu"), translate("switch_menus") + " & " + translate("price_rules"));
        QCOMPARE(
            titleOf(options, "changeMenuLanguage"), translate("change_menu_language") + "(" + translate("khmer") + ")");
        // The same key has its title from two different translation keys: open_cashdrawer in the
        // large menu, open_cash_drawer in the phone menu on the next line.
        QCOMPARE(titleOf(options, "openCashDrawer"), translate("open_cashdrawer"));
        QCOMPARE(titleOf(s.c->getMenuOptionSaleSmallScreen(), "openCashDrawer"), translate("open_cash_drawer"));
        QCOMPARE(titleOf(s.c->getMenuOptionSaleSmallScreen(), "redeemItem"), translate("redeem"));

        // No guests: the title and a blank, nothing more; a Khmer menu offers English.
        s.c->sale.raw().guest_cover.reset();
        App::menuLang = QStringLiteral("kh");
        // Titles are composed when the entries are loaded, so the new guest count and language
        // show only after this call.
        s.c->_loadSaleMoreOption();
        QCOMPARE(titleOf(s.c->moreOptions(), "guestCover"), translate("guest_cover") + u' ');
        QCOMPARE(titleOf(s.c->moreOptions(), "changeMenuLanguage"),
            translate("change_menu_language") + "(" + translate("english") + ")");
    }

    // Each key reaches its operation; the keys no entry carries do nothing.
    void everyKeyReachesItsOperation()
    {
        FakeUi &ui = s.ui();
        // The drawer checks below look for a PrintRequest at the back office, so printing must not
        // be set to local.
        App::isPrintOnLocal = false;
        // Builds a check to be polled later. The name is captured by value because the inner
        // lambda outlives the call that made it. The check reads the record of opened dialogs,
        // which reset() empties between cases.
        const auto dialog
            = [&ui](const QString &name) { return [&ui, name] { return ui.lastOpened(name) != nullptr; }; };
        const std::vector<std::pair<QString, std::function<bool()>>> cases {
            { "guestCover", dialog(guest_cover_dialog::name) },
            { "saleSeat", dialog(number_input_dialog::name) },
            { "saleNote", [&ui] { return ui.currentRoute() == note_screen::route; } },
            { "splitBill", [&ui] { return ui.currentRoute() == sale_split_bill_screen::route; } },
            { "mergeBill", dialog(sale_merge_bill_dialog::name) },
            { "mergeTable",
                [&ui] {
                    // mergeTable and changeTable open the same dialog, so its name alone cannot
                    // tell them apart; the argument that is true does. The pointer is tested first
                    // because nothing may have opened yet while the check is polled.
                    const auto *o = ui.lastOpened(sale_select_table_dialog::name);
                    return o && o->args.value(sale_select_table_dialog::argIsMergeLockTable).toBool();
                } },
            { "deleteBill", [&ui] { return !ui.confirms.isEmpty(); } },
            { "switchMenu", dialog(sale_switch_menu_dialog::name) },
            { "tax", dialog(sale_tax_setting_dialog::name) },
            { "updateMenu",
                [this] { return s.station->bo->lastRequest(QStringLiteral("sync/GetRemoteData")).has_value(); } },
            { "changeTable",
                [&ui] {
                    const auto *o = ui.lastOpened(sale_select_table_dialog::name);
                    return o && o->args.value(sale_select_table_dialog::argIsChangeLockTable).toBool();
                } },
            { "changeSaleType", dialog(sale_change_sale_type_dialog::name) },
            { "changeMenuGrid", [] { return App::menuGridCount != 3; } },
            { "viewSaleProduct", dialog(sale_view_products_dialog::name) },
            { "changeMenuLanguage", [] { return App::menuLang == QStringLiteral("kh"); } },
            { "openCashDrawer",
                [this] {
                    const auto r = s.station->bo->lastRequest(QStringLiteral("PrintRequest"));
                    return r && str(r->json()["action"]) == QStringLiteral("open_cashdrawer");
                } },
            { "membership", dialog(membership_card_routes::cardDialog) },
            { "redeemItem", [&ui] { return ui.currentRoute() == redeem_popup_screen::route; } },
        };
        // The cases share one station and run in this order. reset() clears the screens and
        // records but not the bill or the menu language, so a case that changes those affects the
        // ones after it.
        for (const auto &[key, reached] : cases) {
            // Put back for each case so that the changeMenuGrid check, which looks for any count
            // other than 3, cannot pass on an earlier change.
            App::menuGridCount = 3;
            SaleMoreOptionModel chosen;
            chosen.key = key;
            s.c->onSaleMoreOptionPressed(chosen);
            // The operation may finish after the press returns, so the check is polled for up to 5
            // seconds with the event loop running.
            QVERIFY2(QTest::qWaitFor(reached, 5000), qPrintable(key));
            QVERIFY(s.settle());
            // Work still loading could open or send something after reset() and be counted for the
            // next key.
            QVERIFY(QTest::qWaitFor([&] { return !s.c->isLoading(); }, 5000));
            reset();
        }

        // Without the permission the drawer stays shut and the refusal shows.
        setOrderUser(QStringLiteral("dara"));
        SaleMoreOptionModel drawer;
        drawer.key = QStringLiteral("openCashDrawer");
        s.c->onSaleMoreOptionPressed(drawer);
        // The next check is for the absence of a request, so pending work has to finish first or
        // it would pass too early.
        QVERIFY(s.settle());
        QVERIFY(!s.station->bo->lastRequest(QStringLiteral("PrintRequest")));
        QCOMPARE(ui.lastSnackbar().message, translate("you_do_not_have_permission_to_perform_this_action"));
        // Removes the refusal message, as the loop below requires that no snackbar is recorded.
        reset();

        // These resemble real keys, such as "redeem" beside "redeemItem", and must not be matched
        // loosely. Nothing may open for them, so the passes need no reset between them.
        for (const QString key : { "parkItem", "removeParkItem", "redeem", "" }) {
            SaleMoreOptionModel other;
            other.key = key;
            s.c->onSaleMoreOptionPressed(other);
            QVERIFY(s.settle());
            QVERIFY2(ui.opened.isEmpty() && ui.snackbars.isEmpty() && ui.confirms.isEmpty(), qPrintable(key));
            QVERIFY(s.station->bo->requestsTo(QStringLiteral("PrintRequest")).isEmpty());
        }
    }

private:
    // Kept out of the private slots, since Qt Test would run it there as a test. Closes what lies
    // on top first, dialogs then bottom sheets, before going back through the routes.
    void reset()
    {
        FakeUi &ui = s.ui();
        while (ui.isDialogOpen())
            ui.closeDialog();
        while (ui.isBottomSheetOpen())
            ui.closeBottomSheet();
        // Also stops at an empty route stack, so the loop ends even if the sale screen is not on
        // it.
        while (ui.currentRoute() != sale_routes::saleScreen && !ui.routeStack().isEmpty())
            ui.back();
        ui.opened.clear();
        ui.confirms.clear();
        ui.snackbars.clear();
        ui.finishSnackbars();
        // Forgets the requests received so far; without this a PrintRequest from the
        // openCashDrawer case would make the later refusal check fail.
        s.station->bo->clear();
    }

    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSaleMoreOptions)
#include "tst_sale_more_options.moc"
