// Taking an order: product presses, the merge into an open line, new lines, the portion and
// modifier chooser, selection with its category promotion, and which actions the screens offer.

#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "sale_fixture.h"

#include <functional>
#include <map>

using namespace sale_fixture;

namespace {

// The chooser test reads the listed product through this to show that marking a portion did not
// reach it. An unknown id aborts the run.
ProductModel &referenceProduct(int id)
{
    for (auto &p : App::productList) {
        if (p->id == id)
            return p.edit();
    }
    qFatal("no product %d", id);
}

using guarded_fixture::linesOf;

// Marks the options of the chooser by name, as taps would.
void tapOption(SaleController *c, const QString &name)
{
    // Walks the groups that the open chooser shows, so the chooser must have been opened first. A
    // name found in two groups would tap the first one.
    const auto &groups = c->productModifiers();
    for (int g = 0; g < int(groups.size()); ++g) {
        const auto &options = *groups[g].children;
        for (int o = 0; o < int(options.size()); ++o) {
            if (options[o].modifier_name == name) {
                c->onModifierOptionPressed(g, o);
                // Leaves at once, since the press may change the very groups being walked.
                return;
            }
        }
    }
    qFatal("no option %s", qPrintable(name));
}

} // namespace

// Follows an order from the product press to the line on the bill. onMenuProductPressed is the
// full path: it may refuse, ask first, open the chooser or add a line. onAddSaleProduct is the
// step behind it and is called directly where a test wants the merge rules without the questions.
// When the chooser opens, onModifierPortionAccepted finishes the order or, given a line's index,
// changes that line. Each test works on a new station with an empty bill on table T1, and some
// replace that sale with one on another table or with a held bill.
class TstSaleOrderEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each data row too, so lines, typed quantities and selection never carry over
    // from one row to the next.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")), "2");
        QVERIFY(c);
    }
    void cleanup()
    {
        // Not owned here, so it is cleared along with the station that the sale ran on.
        c = nullptr;
        station.reset();
    }

    // --- prices

    void aMenuWithoutItsOwnRuleUsesTheBillsRule_data()
    {
        QTest::addColumn<QVariant>("menuRule"); // invalid: null
        QTest::addColumn<int>("menuId");
        QTest::addColumn<int>("expected");
        QTest::newRow("own rule") << QVariant(2) << 2 << 2;
        // 0 counts as no rule, so the bill's rule 1 is used just as for a missing value.
        QTest::newRow("rule 0") << QVariant(0) << 2 << 1;
        QTest::newRow("no rule") << QVariant() << 2 << 1;
        // Rule 2 is still set on menu 2, but menu 99 is not found, and the answer falls back to 1.
        QTest::newRow("menu not in the grid") << QVariant(2) << 99 << 1;
    }
    void aMenuWithoutItsOwnRuleUsesTheBillsRule()
    {
        QFETCH(QVariant, menuRule);
        QFETCH(int, menuId);
        QFETCH(int, expected);
        c->defaultPriceRuleId = 1;
        c->menus.update([&](std::vector<MenuModel> &menus) {
            for (MenuModel &m : menus) {
                // An invalid QVariant has to become nullopt explicitly: its toInt() gives 0, which
                // is the case of another row.
                if (m.id == 2)
                    m.price_rule_id = menuRule.isValid() ? std::optional<int>(menuRule.toInt()) : std::nullopt;
            }
        });
        QCOMPARE(c->getMenuPriceRule(menuId), expected);
    }

    // --- adding lines

    void theSameProductPressedTwiceGrowsOneLine_data()
    {
        QTest::addColumn<bool>("appends");
        QTest::addColumn<int>("lines");
        QTest::newRow("product appends") << true << 1;
        QTest::newRow("product does not append") << false << 2;
    }
    void theSameProductPressedTwiceGrowsOneLine()
    {
        QFETCH(bool, appends);
        QFETCH(int, lines);
        // A copy, so switching allow_append_quantity changes what is pressed and not the listed
        // product.
        ProductModel amok = product(103);
        amok.allow_append_quantity = appends;
        run(c->onMenuProductPressed(2, amok));
        run(c->onMenuProductPressed(2, amok));
        QCOMPARE(int(linesOf(c).size()), lines);
        // When the product appends, the first line grows to 2; otherwise both lines keep 1.
        QCOMPARE(linesOf(c).front().quantity, appends ? 2.0 : 1.0);
        // The line just touched is selected: index 0 after a merge, index 1 when a second line was
        // made.
        QCOMPARE(c->selectedSaleProductIndex(), lines - 1);
        // The press path empties the typed quantity, so it cannot apply to the next product by
        // accident.
        QCOMPARE(c->quantityInput(), QString());
        QVERIFY(c->lastProduct && c->lastProduct->id == 103);
    }

    // Each row changes one thing on the first line and then adds the same soup again. Two lines
    // mean that the changed field takes part in the merge, one line means that it does not.
    void aLineMergesOnlyWhenEveryPartOfTheKeyIsEqual_data()
    {
        QTest::addColumn<QString>("differs");
        QTest::addColumn<int>("lines");
        QTest::newRow("nothing") << "" << 1;
        QTest::newRow("status closed for more") << "status" << 2;
        QTest::newRow("deleted") << "deleted" << 2;
        QTest::newRow("portion") << "portion" << 2;
        QTest::newRow("name") << "name" << 2;
        QTest::newRow("price rule") << "rule" << 2;
        QTest::newRow("redeemed") << "redeemed" << 2;
        QTest::newRow("parked") << "parked" << 2;
        QTest::newRow("free") << "free" << 2;
        QTest::newRow("modifiers") << "modifiers" << 2;
        // Price, note and seat are all changed at once, and the second soup still joins the line.
        QTest::newRow("price, note and seat play no part") << "price" << 1;
    }
    void aLineMergesOnlyWhenEveryPartOfTheKeyIsEqual()
    {
        QFETCH(QString, differs);
        QFETCH(int, lines);
        const ProductModel soup = product(104); // two portions, no modifiers
        const ProductPortionModel small = soup.product_portions->at(0);
        // Added directly, not by a press: soup has two portions, and the test picks the portion
        // itself.
        c->onAddSaleProduct({}, 2, small, soup);
        // Used only before the second add. A new line can move the vector's elements, so the
        // checks below ask linesOf() again instead of using this reference.
        SaleProductModel &first = linesOf(c).front();
        if (differs == "status")
            first.status_id = 2;
        else if (differs == "deleted")
            first.is_deleted = true;
        else if (differs == "name")
            first.product_name_en = QStringLiteral("Noodle soup");
        else if (differs == "rule")
            first.price_rule_id = 2;
        else if (differs == "redeemed")
            first.is_redeem_park = true;
        else if (differs == "parked")
            first.park_sale_product_id = QStringLiteral("5c0000dd-0000-4000-8000-0000000000dd");
        else if (differs == "free")
            first.is_free = true;
        else if (differs == "modifiers")
            first.sale_product_modifier_name = QStringLiteral("spice level hot");
        else if (differs == "price") {
            first.price = 99;
            first.note = QStringLiteral("no chili");
            first.seat_number = QStringLiteral("3");
        }
        // The portion is the one difference that is made in the second add and not on the first
        // line.
        const ProductPortionModel &again = differs == "portion" ? soup.product_portions->at(1) : small;
        c->onAddSaleProduct({}, 2, again, soup);
        QCOMPARE(int(linesOf(c).size()), lines);
        // The selection follows the line that took the soup, the old one after a merge and the new
        // one otherwise.
        QCOMPARE(c->selectedSaleProductIndex(), lines - 1);
        // A line kept apart keeps its quantity: a free one gives nothing more away.
        QCOMPARE(linesOf(c).front().quantity, lines == 1 ? 2.0 : 1.0);
    }

    // The opposite of an ordinary product, whose price plays no part in the merge. For an open
    // item the price is typed, so 4.5 and 6.0 under the same name are two lines.
    void anOpenItemJoinsAnEarlierOneOnlyAtTheSamePrice_data()
    {
        QTest::addColumn<double>("secondPrice");
        QTest::addColumn<int>("lines");
        QTest::newRow("same price") << 4.5 << 1;
        QTest::newRow("other price") << 6.0 << 2;
    }
    void anOpenItemJoinsAnEarlierOneOnlyAtTheSamePrice()
    {
        QFETCH(double, secondPrice);
        QFETCH(int, lines);
        ProductModel openFood = product(backoffice::kOpenProductId);
        // Without this the second add would make a new line at the same price too, and the rows
        // could not be told apart.
        openFood.allow_append_quantity = true;
        openFood.product_name_en = QStringLiteral("Crab curry"); // the typed name
        // The line takes its price from open_price, as the check after the first add shows.
        openFood.open_price = 4.5;
        c->onAddSaleProduct({}, 2, openFood.product_portions->front(), openFood);
        QCOMPARE(linesOf(c).front().price, 4.5);
        openFood.open_price = secondPrice;
        c->onAddSaleProduct({}, 2, openFood.product_portions->front(), openFood);
        QCOMPARE(int(linesOf(c).size()), lines);
    }

    void aQuantityTypedBeforeThePressIsTaken()
    {
        c->quantityInput = QStringLiteral("3");
        const ProductModel amok = product(103);
        c->onAddSaleProduct({}, 2, amok.product_portions->front(), amok);
        QCOMPARE(linesOf(c).front().quantity, 3.0);
        // Nothing was typed in between, but the text still reads 3 after a direct add, so the line
        // goes from 3 to 6.
        c->onAddSaleProduct({}, 2, amok.product_portions->front(), amok);
        QCOMPARE(linesOf(c).front().quantity, 6.0);
        QCOMPARE(c->quantityInput(), QStringLiteral("3")); // only the press path empties it
    }

    void aNewLineTakesTheProductPortionRuleAndStation()
    {
        setSetting(84, QStringLiteral("Kitchen Group"));
        // The rate that the line must take where the product's own tax 2 rate is -1.
        App::stationTax2Rate = 0.05;
        ProductModel custom = product(103);
        // Order 0 and no name leave the product without a kitchen group; the line is then expected
        // under "Other" with order 20.
        custom.kitchen_group_sort_order = 0;
        custom.kitchen_group_name.reset();
        // -1 hands tax 2 over to the station's rate, 0.05. The 10 and the 0 are taken as they
        // stand, so a rate of 0 is a real rate and not a missing one.
        custom.product_tax_value = QStringLiteral("{\"tax_1_rate\":10,\"tax_2_rate\":-1,\"tax_3_rate\":0}");
        // Gives menu 2 a rule of its own, so the same product costs 5.6 here and 7.0 from menu 1,
        // which shows which rule priced each line.
        c->menus.update([](std::vector<MenuModel> &menus) {
            for (MenuModel &m : menus) {
                if (m.id == 2)
                    m.price_rule_id = 2;
            }
        });
        run(c->onMenuProductPressed(2, custom));
        QCOMPARE(int(linesOf(c).size()), 1);
        const SaleProductModel &l = linesOf(c).front();
        // Neither the line nor the bill has been saved yet, so both carry the empty id, as does
        // the ordering further down.
        QCOMPARE(l.id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(l.sale_id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(l.status_id, std::optional<int>(1));
        QCOMPARE(l.product_code, std::optional<QString>(QStringLiteral("F03")));
        QCOMPARE(l.product_group_en, std::optional<QString>(QStringLiteral("Food")));
        QCOMPARE(l.portion_id, std::optional<int>(1031));
        QCOMPARE(l.price_rule_id, std::optional<int>(2));
        // The price under rule 2, kept as the regular price as well.
        QCOMPARE(l.price, 5.6);
        QCOMPARE(l.reqular_price, std::optional<double>(5.6));
        QCOMPARE(l.unit, std::optional<QString>(QStringLiteral("Plate")));
        QCOMPARE(l.kitchen_group_name, std::optional<QString>(QStringLiteral("Other")));
        QCOMPARE(l.kitchen_group_sort_order, std::optional<int>(20));
        QCOMPARE(l.tax_1_rate, 10.0);
        QCOMPARE(l.tax_2_rate, 0.05);
        QCOMPARE(l.tax_3_rate, 0.0);
        // Whether tax 1 applies is taken from the bill, while the rate comes from the product.
        QCOMPARE(l.is_sale_use_tax_1, c->sale().is_sale_use_tax_1);
        QCOMPARE(l.is_time_charge, std::optional<bool>(false));
        QCOMPARE(l.created_by, std::optional<QString>(QStringLiteral("sokha")));
        QCOMPARE(l.station_id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        QCOMPARE(l.sale_order->id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(l.sale_order_id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(l.sale_order->created_by, std::optional<QString>(QStringLiteral("sokha")));
        // The kitchen queue for this table and sale type, under the screen's session.
        QCOMPARE(int(l.sale_product_print_queues->size()), 1);
        // The queue entry has to carry the same session id as the open screen, not one of its own.
        QCOMPARE(l.sale_product_print_queues->front().session_id, std::optional<QString>(c->sessionId));
        QCOMPARE(l.sale_product_print_queues->front().table_name, std::optional<QString>(QStringLiteral("T1")));
        // The same product from the root menu: its own line under the bill's rule.
        run(c->onMenuProductPressed(1, custom));
        // Same product and portion, but the price rule is part of the merge key, so the two do not
        // join.
        QCOMPARE(int(linesOf(c).size()), 2);
        QCOMPARE(linesOf(c).back().price, 7.0);
        // Lines added while one is still open for more share its ordering.
        QCOMPARE(linesOf(c).back().sale_order->created_date, linesOf(c).front().sale_order->created_date);
    }

    // A saved bill is opened again and a product added to it. The new line belongs to the saved
    // bill but starts an ordering with the empty id and the current time, since the earlier
    // ordering was already submitted.
    void afterSubmittingANewLineStartsANewOrdering()
    {
        // The sale opened by init() goes first, so that the held bill gets the place in the
        // registry. Until c is set again at the end, it must not be used.
        Registry::instance().remove<SaleController>();
        SaleController *saved
            = station->openSale(kHeldBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(saved);
        // Moves the time on, so the date of the new ordering cannot equal one taken when the bill
        // was opened.
        station->clock.advance(std::chrono::minutes(5));
        run(saved->onMenuProductPressed(2, product(103)));
        QCOMPARE(int(linesOf(saved).size()), 2);
        const SaleProductModel &added = linesOf(saved).back();
        QCOMPARE(added.sale_order->id, std::optional<QString>(uuid::kEmpty));
        // Can be compared exactly because the station's clock moves only when a test tells it to.
        QCOMPARE(added.sale_order->created_date, std::optional<DateTime>(station->clock.now()));
        QCOMPARE(added.sale_id, std::optional<QString>(kHeldBill));
        // The sale screen closed before cleared the gate's user: the ordering still names who took it, for the
        // kitchen group's "By:".
        QVERIFY(App::makeOrderUserName.isEmpty());
        QCOMPARE(added.sale_order->created_by, App::currentUser.username);
        QCOMPARE(added.created_by, App::currentUser.username);
        // From here c means the open sale again, as the other code of this class expects.
        c = saved;
    }

    // Time charge and tip may each stand on a bill once. Adding one again neither makes a second
    // line nor raises the quantity, unlike any ordinary product that appends.
    void theTimeChargeAndTipProductsAreNeverDoubled()
    {
        // On a table that needs no check-in the time charge cannot be ordered.
        run(c->onMenuProductPressed(6, product(501)));
        QVERIFY(linesOf(c).empty());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("this_item_not_allow_to_order")));
        station->fakeUi().finishSnackbars();

        Registry::instance().remove<SaleController>();
        // The time charge needs a table with check-in, which T1 is not, so the sale is opened anew
        // on VIP 1.
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        const ProductModel timeCharge = product(501);
        c->quantityInput = QStringLiteral("4");
        // The direct add goes past the chooser and its check of the hour, leaving only the rule
        // against doubling to be tested.
        c->onAddSaleProduct({}, 6, timeCharge.product_portions->front(), timeCharge);
        QCOMPARE(int(linesOf(c).size()), 1);
        QCOMPARE(linesOf(c).front().quantity, 1.0); // the typed quantity is ignored
        QVERIFY(linesOf(c).front().is_time_charge == true);
        // Clears the selection first. Index 0 afterwards then proves that the second add selected
        // the existing line and did not just leave the old selection in place.
        c->onSaleProductSelectChanged(nullptr);
        c->onAddSaleProduct({}, 6, timeCharge.product_portions->front(), timeCharge);
        QCOMPARE(int(linesOf(c).size()), 1);
        QCOMPARE(linesOf(c).front().quantity, 1.0);
        QCOMPARE(c->selectedSaleProductIndex(), 0);
        // Once checked out, it is refused.
        c->sale.update([](SaleModel &b) { b.is_checked_out = true; });
        station->fakeUi().finishSnackbars();
        run(c->onMenuProductPressed(6, timeCharge));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_cancel_check_out")));

        const ProductModel tip = product(502);
        c->onAddSaleProduct({}, 6, tip.product_portions->front(), tip);
        c->onAddSaleProduct({}, 6, tip.product_portions->front(), tip);
        int tips = 0;
        // Counts by product id, because the time charge line is on the same bill and the total
        // number of lines would not show a doubled tip.
        for (const SaleProductModel &l : linesOf(c))
            tips += l.product_id == 502 ? 1 : 0;
        QCOMPARE(tips, 1);
    }

    // The first press asks and adds nothing, the second is answered with yes and adds the line.
    // The block is therefore a question to the user and not a refusal.
    void aBlockedProductIsOrderedOnlyAfterConfirmation()
    {
        ProductModel blocked = product(103);
        blocked.block_to_business_branch_ids = QStringLiteral("bb000009-0000-4000-8000-000000000009");
        FakeUi &ui = station->fakeUi();
        run(c->onMenuProductPressed(2, blocked));
        QCOMPARE(ui.confirms.size(), 1);
        QCOMPARE(ui.confirms[0].title, QStringLiteral("F03 - Fish Amok"));
        QCOMPARE(
            ui.confirms[0].message, translate(QStringLiteral("product_was_blocked_are_you_sure_to_continue_order")));
        QVERIFY(linesOf(c).empty());
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(c->onMenuProductPressed(2, blocked));
        // The line may be added only after run() has returned, so the test waits for it, for up to
        // 5000 ms.
        QVERIFY(QTest::qWaitFor([&] { return linesOf(c).size() == 1; }, 5000));
    }

    void aProductWithoutPortionsCannotBeOrdered()
    {
        ProductModel broken = product(103);
        // An empty list rather than a missing one: the product is refused with an error instead of
        // its first portion being read.
        broken.product_portions = std::vector<ProductPortionModel> {};
        run(c->onMenuProductPressed(2, broken));
        QVERIFY(linesOf(c).empty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_problem_with_product_so_cannot_make_order")));
    }

    // --- the chooser

    void aProductWithAChoiceOpensTheChooserOnCopies()
    {
        // Beef Lok Lak has two portions, so the press opens the chooser and the bill stays empty
        // until the choice is accepted.
        run(c->onMenuProductPressed(2, product(102)));
        QVERIFY(linesOf(c).empty());
        const FakeUi::Opened *chooser = station->fakeUi().lastOpened(sale_chooser_dialog::name);
        QVERIFY(chooser);
        QCOMPARE(chooser->args.value(sale_chooser_dialog::argTitle).toString(), QStringLiteral("F02 - Beef Lok Lak"));
        QCOMPARE(chooser->args.value(sale_chooser_dialog::argPriceRuleId).toInt(), 1);
        QCOMPARE(int(c->productPortions().size()), 2);
        // The chooser starts with the first portion marked, whereas no modifier is marked
        // beforehand.
        QVERIFY(c->productPortions()[0].is_selected && !c->productPortions()[1].is_selected);
        for (const ProductModifierModel &g : c->productModifiers()) {
            QVERIFY(!g.is_selected);
            for (const ProductModifierModel &o : *g.children)
                QVERIFY(!o.is_selected);
        }

        // Portions are a single choice, so marking the second one takes the mark off the first.
        c->onPortionPressed(1);
        QVERIFY(!c->productPortions()[0].is_selected && c->productPortions()[1].is_selected);
        tapOption(c, QStringLiteral("Hot"));
        // nullopt as the last argument asks for a new line; an index there would change an
        // existing line instead.
        QVERIFY(run(c->onModifierPortionAccepted(2, product(102), std::nullopt)));
        QCOMPARE(int(linesOf(c).size()), 1);
        const SaleProductModel &l = linesOf(c).front();
        QCOMPARE(l.portion_name, std::optional<QString>(QStringLiteral("Large")));
        QCOMPARE(l.price, 8.5);
        // The text is built from the group's name and the option's name, in lower case. It is also
        // what the merge compares.
        QCOMPARE(l.sale_product_modifier_name, QStringLiteral("spice level hot"));
        QCOMPARE(l.sale_product_modifiers->front().created_by, std::optional<QString>(QStringLiteral("sokha")));
        // The reference product was not marked.
        for (const ProductPortionModel &p : *referenceProduct(102).product_portions)
            QVERIFY(!p.is_selected);
    }

    void theChooserRefusesAnIncompleteChoice_data()
    {
        // The choice is carried out by the test body: "none" takes the portion mark away,
        // "portion" leaves the chooser as it opened, and "twice" taps the same option two times.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no portion") << "none"
                                    << "please_select_a_portion";
        QTest::newRow("required group empty") << "portion"
                                              << "modifier_is_require_select";
        QTest::newRow("required option tapped twice") << "twice"
                                                      << "modifier_is_require_select";
    }
    void theChooserRefusesAnIncompleteChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, warning);
        run(c->onMenuProductPressed(2, product(101)));
        // The chooser opens with a portion marked, so the case without one has to be made by
        // clearing the marks.
        if (choice == "none")
            c->productPortions.update([](std::vector<ProductPortionModel> &ps) {
                for (ProductPortionModel &p : ps)
                    p.is_selected = false;
            });
        // The second tap takes the mark off again, also in a group that requires a choice. The
        // group is then empty, and accepting is refused as if nothing had been tapped.
        if (choice == "twice") {
            tapOption(c, QStringLiteral("Mild"));
            tapOption(c, QStringLiteral("Mild"));
        }
        QVERIFY(!run(c->onModifierPortionAccepted(2, product(101), std::nullopt)));
        QVERIFY(linesOf(c).empty());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(warning));
        QVERIFY(station->fakeUi().isDialogOpen()); // the chooser stays open
    }

    // Orders the same dish twice with the same options tapped in a different order. The modifier
    // text is part of the merge key, so a text that followed the taps would leave two lines for
    // one and the same dish.
    void theModifierTextDoesNotDependOnTheTapOrder()
    {
        run(c->onMenuProductPressed(2, product(101)));
        tapOption(c, QStringLiteral("Extra chicken"));
        tapOption(c, QStringLiteral("Fried egg"));
        tapOption(c, QStringLiteral("Medium"));
        // The spice level allows one option, so Hot replaces Medium, while the two add-ons stand
        // side by side.
        tapOption(c, QStringLiteral("Hot")); // a single choice: Medium goes
        QVERIFY(run(c->onModifierPortionAccepted(2, product(101), std::nullopt)));
        run(c->onMenuProductPressed(2, product(101)));
        tapOption(c, QStringLiteral("Hot"));
        tapOption(c, QStringLiteral("Fried egg"));
        tapOption(c, QStringLiteral("Extra chicken"));
        QVERIFY(run(c->onModifierPortionAccepted(2, product(101), std::nullopt)));
        QCOMPARE(int(linesOf(c).size()), 1);
        QCOMPARE(linesOf(c).front().quantity, 2.0);
        // The options follow their order in the chooser: fried egg comes before extra chicken
        // although it was tapped after it the first time.
        QCOMPARE(linesOf(c).front().sale_product_modifier_name,
            QStringLiteral("spice level hot, add-ons fried egg, add-ons extra chicken"));
        // The modifiers' amount is kept apart from the line's price, and only the sum gives the
        // 5.0 for one dish.
        QCOMPARE(linesOf(c).front().price + linesOf(c).front().get_total_modifier_amount(), 5.0);
    }

    void aCheckInTablesTimeChargeNeedsAPortionOfTheHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("portion"); // index: 0 day rate 5001, 1 night rate 5002
        QTest::addColumn<bool>("accepted");
        // Day and night rate are portions of the one product. The first two rows share the hour 10
        // and differ in the portion, so the refusal comes from the rate and not from the time
        // alone.
        QTest::newRow("day rate by day") << 10 << 0 << true;
        QTest::newRow("night rate by day") << 10 << 1 << false;
        QTest::newRow("night rate at night") << 21 << 1 << true;
    }
    void aCheckInTablesTimeChargeNeedsAPortionOfTheHour()
    {
        QFETCH(int, hour);
        QFETCH(int, portion);
        QFETCH(bool, accepted);
        Registry::instance().remove<SaleController>();
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        // The clock stands half an hour after the check-in set below, for example 10:30 after
        // 10:00, so both times fall into the same rate.
        station->clock.set(DateTime::local(2024, 6, 1, hour, 30));
        c->sale.update([&](SaleModel &b) { b.check_in_date = DateTime::local(2024, 6, 1, hour, 0); });
        run(c->onMenuProductPressed(6, product(501)));
        // Index 0 is marked when the chooser opens, so the night rate has to be pressed before
        // accepting.
        c->onPortionPressed(portion);
        QCOMPARE(run(c->onModifierPortionAccepted(6, product(501), std::nullopt)), accepted);
        QCOMPARE(int(linesOf(c).size()), accepted ? 1 : 0);
        // A refused portion adds no line and names the reason in a snackbar.
        if (!accepted)
            QCOMPARE(station->fakeUi().lastSnackbar().message,
                translate(QStringLiteral("the_portion_is_not_available_of_time_charge_configure")));
    }

    void modifyShowsTheLinesChoiceAndRepricesItUnderTheGridsRule()
    {
        run(c->onMenuProductPressed(2, product(101)));
        tapOption(c, QStringLiteral("Medium"));
        tapOption(c, QStringLiteral("Fried egg"));
        QVERIFY(run(c->onModifierPortionAccepted(2, product(101), std::nullopt)));
        QVERIFY(c->hasPortionOrModifier());
        QVERIFY(c->isModifyVisibled());
        // Kept as a copy, because accepting the change below rewrites the line.
        const QString text = linesOf(c).front().sale_product_modifier_name;

        // Makes the grid's rule differ from the line's rule 1. Otherwise the checks on the rule
        // and the price could not tell which of the two was used.
        c->priceRuleId = 2; // another menu shown on the grid
        c->onModifyPressed();
        QCOMPARE(station->fakeUi()
                     .lastOpened(sale_chooser_dialog::name)
                     ->args.value(sale_chooser_dialog::argPriceRuleId)
                     .toInt(),
            1); // the line's own rule
        QStringList marked;
        for (const ProductModifierModel &g : c->productModifiers())
            for (const ProductModifierModel &o : *g.children)
                if (o.is_selected)
                    marked.append(o.modifier_name.value_or(QString()));
        // The marks are rebuilt from the line and read in group order. An option that was lost
        // here would silently vanish from the line on accepting.
        QCOMPARE(marked, QStringList({ "Medium", "Fried egg" }));
        QVERIFY(c->productPortions()[0].is_selected);
        // No menu and line index 0: the choice is written back to that line, so the bill still has
        // one line with quantity 1 afterwards.
        QVERIFY(run(c->onModifierPortionAccepted(std::nullopt, product(101), 0)));
        QCOMPARE(int(linesOf(c).size()), 1);
        QCOMPARE(linesOf(c).front().sale_product_modifier_name, text);
        // The price under the line's own rule 1, which the line also keeps, although the grid
        // stands at rule 2.
        QCOMPARE(linesOf(c).front().price, 2.8);
        QCOMPARE(linesOf(c).front().price_rule_id, std::optional<int>(1));
        QCOMPARE(linesOf(c).front().quantity, 1.0);
    }

    // Two things must hold together: the product offers a choice, and the line has status 1. The
    // first three rows vary the product, the last two the status of a product that does offer a
    // choice.
    void modifyIsOfferedOnlyForAChoiceOnAnOpenLine_data()
    {
        QTest::addColumn<int>("productId");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("visible");
        QTest::newRow("two portions, new") << 104 << 1 << true;
        QTest::newRow("modifiers, new") << 105 << 1 << true;
        // The line is as open as those above, but there is nothing to choose, so the action stays
        // hidden.
        QTest::newRow("no choice") << 103 << 1 << false;
        QTest::newRow("not printable") << 104 << 2 << false;
        QTest::newRow("not an active order") << 104 << 3 << false;
    }
    void modifyIsOfferedOnlyForAChoiceOnAnOpenLine()
    {
        QFETCH(int, productId);
        QFETCH(int, status);
        QFETCH(bool, visible);
        // Replaces the whole list with one line built by hand, which allows any status without
        // going through an order.
        c->sale.update(
            [&](SaleModel &b) { b.sale_products = std::vector<SaleProductModel> { line(productId, status) }; });
        // The answer is about the selected line, so one has to be selected before asking.
        c->selectSaleProductAt(0);
        QCOMPARE(c->isModifyVisibled(), visible);
    }

    // --- selection

    void selectingALineAppliesTheRunningPromotionOfItsCategory_data()
    {
        QTest::addColumn<bool>("byHour");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("applied");
        const QDate day(2024, 6, 1); // the clock stands at 10:00 that day
        // The end, midnight at the start of today, is already ten hours past, yet the promotion
        // applies. Without is_hour just the dates count, and the last day counts in full.
        QTest::newRow("days ending today")
            << false << QDateTime(day.addDays(-3), QTime(9, 0)) << QDateTime(day, QTime(0, 0)) << true;
        // Ends on the day before, so its late hour of 23:00 does not help.
        QTest::newRow("days ended yesterday")
            << false << QDateTime(day.addDays(-3), QTime(0, 0)) << QDateTime(day.addDays(-1), QTime(23, 0)) << false;
        // With is_hour the time of day counts: 10:00 lies between 9:00 and 11:00.
        QTest::newRow("hours now") << true << QDateTime(day, QTime(9, 0)) << QDateTime(day, QTime(11, 0)) << true;
        // Over one minute before the clock's 10:00, though still on the same day.
        QTest::newRow("hours past") << true << QDateTime(day, QTime(8, 0)) << QDateTime(day, QTime(9, 59)) << false;
    }
    void selectingALineAppliesTheRunningPromotionOfItsCategory()
    {
        QFETCH(bool, byHour);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, applied);
        DiscountPromotionModel promo;
        promo.title = QStringLiteral("Lunch deal");
        promo.is_hour = byHour;
        promo.start = DateTime::fromQDateTime(start);
        promo.end = DateTime::fromQDateTime(end);
        // Has to be the category of the product pressed below, or no row would get a discount.
        promo.pc_id = 2; // the category of fish amok
        promo.disc = 15;
        promo.disc_type = QStringLiteral("Percent");
        // Same category, but 50 percent and no dates. Should it be used, the line would show 50
        // instead of 15, or instead of 0 in the rows where the first promotion is not running.
        DiscountPromotionModel later = promo; // only the first promotion of a category counts
        later.disc = 50;
        later.start.reset();
        later.end.reset();
        // The order in the list matters, because the first entry of the category is the one that
        // decides.
        App::discountPromotionList = { promo, later };
        // A new line is selected as soon as it is added, so one press is enough to bring the
        // promotion in.
        run(c->onMenuProductPressed(2, product(103)));
        const SaleProductModel &l = linesOf(c).front();
        QCOMPARE(l.sale_product_discount_value, applied ? 15.0 : 0.0);
        if (applied) {
            QCOMPARE(l.sale_product_discount_type, std::optional<QString>(QStringLiteral("Percent")));
            QCOMPARE(l.discount_note, std::optional<QString>(QStringLiteral("Lunch deal")));
            // Put together from the value and the percent sign, with a space between them.
            QCOMPARE(l.discount_code, std::optional<QString>(QStringLiteral("15 %")));
            // Reads the discount through the selection too, which must show the same state as the
            // line on the bill.
            QCOMPARE(c->selectedSaleProduct()->sale_product_discount_value, 15.0);
            // A discount given by a promotion is written to the bill's history like an item
            // discount.
            QCOMPARE(c->sale().histories->back().title, std::optional<QString>(QStringLiteral("Item Discount")));
        }
        QVERIFY(!c->hasPortionOrModifier());
    }

private:
    std::unique_ptr<SaleStation> station;
    // Set again by the tests that open another sale, so that it always means the sale now open.
    SaleController *c = nullptr;
};

ORLIX_REGISTER_TEST(TstSaleOrderEntry)
#include "tst_sale_order_entry.moc"
