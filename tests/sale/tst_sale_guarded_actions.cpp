// Guarded corrections of a bill: what void, quantity, price and tax setting ask under their settings,
// the coupon check they share, the quantity and price changes and the bill's tax setting.

#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Settings of the gate and the reason of each action under test.
struct ActionSettings
{
    // Id of the setting that, at "1", makes the action ask for a PIN.
    int auth;
    // Id of the setting that, at "1", opens the reason picker once the gate is passed.
    int reason;
};

// A name other than the three tested here gets the tax pair, so a new action needs its own branch
// above the last return.
ActionSettings settingsOf(const QString &action)
{
    if (action == QLatin1String("void"))
        return { 38, 39 };
    if (action == QLatin1String("quantity"))
        return { 73, 74 };
    if (action == QLatin1String("price"))
        return { 67, 68 };
    return { 42, 43 };
}

// Toggles tax 1 off in the tax form and accepts, as the user does.
void acceptTaxForm(FakeUi &ui, bool toggle)
{
    // The dialog must have been opened by the press before this call. When the gate stopped the
    // press there is no form to accept, and returning lets the caller check that the bill is
    // unchanged.
    const FakeUi::Opened *opened = ui.lastOpened(sale_tax_setting_dialog::name);
    if (!opened)
        return;
    // Kept as a copy, so the callbacks below do not depend on the fake UI's record while they run
    // controller code.
    const QVariantMap args = opened->args;
    if (toggle) {
        // The form works on its own copy of the sale, passed in and reported back as JSON.
        // Accepting carries no data, so the changed copy has to be reported first.
        SaleModel copy = SaleModel::fromJson(json::parse(args.value(sale_tax_setting_dialog::argSale).toString()));
        copy.is_sale_use_tax_1 = false;
        args.value(sale_tax_setting_dialog::argOnChanged).value<UiValueCallback>()(json::dump(copy.toJson()));
    }
    args.value(sale_tax_setting_dialog::argOnAccept).value<UiCallback>()();
}

} // namespace

// Tests run on a bill with a submitted line of 2 (product 101) and a new line of 3 (product 203),
// and judge an action by what it opens, what it changes and what it writes to the history. Tests
// that need a picker left open give it no answer and call the callback from its arguments
// themselves.
class TstSaleGuardedActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // No settings are written here, so a test that depends on a PIN or a reason sets its own ids
    // first.
    void init() { QVERIFY(s.open()); }
    void cleanup() { s.close(); }

    // --- what each action asks, and what it changes

    void anActionChangesTheBillOnlyPastItsGateAndReason_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("gate"); // off, pin, pin cancelled, refused
        QTest::addColumn<QString>("reason"); // off, given, left
        const QStringList actions { "void", "quantity", "price", "tax" };
        for (const QString &action : actions) {
            // Two gates times three reason states give 6 rows; with the cancelled and refused rows
            // below that is 8 for an action and 32 in all.
            for (const char *gate : { "off", "pin" }) {
                for (const char *reason : { "off", "given", "left" })
                    QTest::addRow("%s, gate %s, reason %s", qPrintable(action), gate, reason)
                        << action << gate << reason;
            }
            // A reason is ready in this row and the next, so it is the gate alone that can stop
            // the change.
            QTest::addRow("%s, pin cancelled", qPrintable(action)) << action << "pin cancelled"
                                                                   << "given";
            QTest::addRow("%s, permission refused", qPrintable(action)) << action << "refused"
                                                                        << "given";
        }
    }
    void anActionChangesTheBillOnlyPastItsGateAndReason()
    {
        QFETCH(QString, action);
        QFETCH(QString, gate);
        QFETCH(QString, reason);
        const ActionSettings settings = settingsOf(action);
        // The prefix matches both "pin" and "pin cancelled". A refused user gets no PIN dialog,
        // because the setting is off in that row.
        const bool asksPin = gate.startsWith(QLatin1String("pin"));
        const bool passes = gate == QLatin1String("off") || gate == QLatin1String("pin");
        const bool asksReason = passes && reason != QLatin1String("off");
        // With gate "pin" and reason "left" the picker is asked for but nothing changes; with "pin
        // cancelled" and "given" the picker is not even reached.
        const bool changes = passes && reason != QLatin1String("left");

        setSetting(settings.auth, asksPin ? QStringLiteral("1") : QStringLiteral("0"));
        setSetting(settings.reason, reason == QLatin1String("off") ? QStringLiteral("0") : QStringLiteral("1"));
        if (gate == QLatin1String("refused"))
            setOrderUser(QStringLiteral("dara")); // holds none of these permissions
        if (gate == QLatin1String("pin"))
            home_fixture::answerPinWith(s.ui(), kManagerPin);
        else if (asksPin)
            answerPinCancelled(s.ui());
        answerReason(s.ui(), reason == QLatin1String("given") ? std::optional<QString>(kReason) : std::nullopt);

        // The whole bill is compared as JSON, so a stray change to a field the action has no
        // business with shows up too.
        const QString before = json::dump(s.c->sale().toJson());
        const size_t entries = s.c->sale().get_histories().size();
        if (action == QLatin1String("void")) {
            select(s.c, 101); // submitted, 2 of them
            answerNumber(s.ui(), 1);
            run(s.c->onVoidItemPressed());
        } else if (action == QLatin1String("quantity")) {
            select(s.c, 203); // new, 3 of them
            answerNumber(s.ui(), 5);
            run(s.c->onChangeQuantityPressed());
        } else if (action == QLatin1String("price")) {
            select(s.c, 203);
            answerNumber(s.ui(), 9);
            run(s.c->onChangePricePressed());
        } else {
            // The tax form takes no number: the press opens the dialog, and its callbacks are then
            // called by hand.
            s.c->onSaleChangeTaxSettingPressed();
            acceptTaxForm(s.ui(), true);
        }
        QVERIFY(s.settle());

        QCOMPARE(s.ui().lastOpened(QStringLiteral("authorize")) != nullptr, asksPin);
        if (asksPin) {
            // The PIN dialog must ask for the permission of this very action; a mixed-up one would
            // let a user approve something else.
            QCOMPARE(
                s.ui().lastOpened(QStringLiteral("authorize"))->args.value(QStringLiteral("permission")).toString(),
                guarded_actions::spec(action == QLatin1String("void") ? GuardedAction::Void
                        : action == QLatin1String("quantity")         ? GuardedAction::ChangeQuantity
                        : action == QLatin1String("price")            ? GuardedAction::ChangePrice
                                                                      : GuardedAction::TaxSetting)
                    .permission);
        }
        // The gate comes before the reason: a cancelled PIN or a refused user must not see the
        // picker.
        QCOMPARE(s.ui().lastOpened(note_screen::route) != nullptr, asksReason);
        if (asksReason) {
            const QVariantMap args = s.ui().lastOpened(note_screen::route)->args;
            QCOMPARE(args.value(note_screen::argIsRequired).toBool(), true);
            QCOMPARE(args.value(note_screen::argNoteText).toString(), QString());
            // The product id stays 0 although a line is selected for three of the four actions.
            QCOMPARE(args.value(note_screen::argProductId).toInt(), 0);
        }
        // A refusal tells the user why, unlike a cancelled PIN, for which no message is checked.
        if (gate == QLatin1String("refused")) {
            QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("permission")));
            QCOMPARE(s.ui().lastSnackbar().message,
                translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        }

        QCOMPARE(json::dump(s.c->sale().toJson()) != before, changes);
        // A change writes exactly one history entry, and a stopped action writes none.
        QCOMPARE(s.c->sale().get_histories().size(), entries + (changes ? 1 : 0));
        if (!changes)
            return;
        const HistoryModel &entry = *lastHistory(s.c);
        // The entry names whoever approved the action: the owner of the PIN where one was typed,
        // otherwise the user at work.
        QCOMPARE(entry.created_by.value_or(QString()),
            gate == QLatin1String("pin") ? QStringLiteral("manager") : QStringLiteral("admin"));
        const QString given = reason == QLatin1String("given") ? kReason : QString();
        // A quantity change puts its own text before the reason, as in "from 3.0 to 5.0, reason:
        // ..." for 3 changed to 5. The other actions store the reason alone, or nothing.
        const QString expectedNote = action == QLatin1String("quantity")
            ? QStringLiteral("from 3.0 to 5.0") + (given.isEmpty() ? QString() : QStringLiteral(", reason: ") + given)
            : given;
        QCOMPARE(entry.note.value_or(QString()), expectedNote);
    }

    void theNumberPadIsTitledAndPresetByTheAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("preset");
        QTest::newRow("void") << "void"
                              << "enter_delete_quantity"
                              << "3.0";
        QTest::newRow("quantity") << "quantity"
                                  << "qty"
                                  << "3.0";
        // The price preset includes the modifier: 0.5 of the 1.5 comes from the one set below.
        QTest::newRow("price with modifiers") << "price"
                                              << "change_price"
                                              << "1.5";
    }
    void theNumberPadIsTitledAndPresetByTheAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, preset);
        const int i = indexOf(s.c, 203);
        // Replaces whatever modifiers the line had by a single one, so the sum in the price row is
        // known.
        linesOf(s.c)[i].sale_product_modifiers = std::vector<SaleProductModifierModel>(1);
        linesOf(s.c)[i].sale_product_modifiers->front().price = 0.5;
        s.c->selectSaleProductAt(i);
        // No number is answered, since the test looks at how the pad was opened and not at what
        // follows.
        if (action == QLatin1String("void"))
            run(s.c->onVoidItemPressed());
        else if (action == QLatin1String("quantity"))
            run(s.c->onChangeQuantityPressed());
        else
            run(s.c->onChangePricePressed());
        const FakeUi::Opened *pad = s.ui().lastOpened(number_input_dialog::name);
        QVERIFY(pad);
        QCOMPARE(pad->args.value(number_input_dialog::argTitle).toString(), translate(title));
        QCOMPARE(pad->args.value(number_input_dialog::argText).toString(), preset);
        QCOMPARE(pad->args.value(number_input_dialog::argIsUseGetBack).toBool(), false);
    }

    // --- the coupon check

    void aTotalFallingUnderTheCouponHoldsIt_data()
    {
        QTest::addColumn<double>("coupon");
        QTest::addColumn<bool>("held");
        // 3 soft drinks become 1: the total before the coupon falls to between 13 and 14.
        QTest::newRow("total stays above") << 13.0 << false;
        QTest::newRow("total falls under") << 14.0 << true;
    }
    void aTotalFallingUnderTheCouponHoldsIt()
    {
        QFETCH(double, coupon);
        QFETCH(bool, held);
        setSetting(74, QStringLiteral("0"));
        s.c->sale.raw().coupon_voucher_amount = coupon;
        s.c->sale.raw().coupon_number = QStringLiteral("CV-0001");
        select(s.c, 203);
        // Brings the line from 3 to 1, which lowers the total to the range the two coupons were
        // chosen for.
        answerNumber(s.ui(), 1);
        run(s.c->onChangeQuantityPressed());
        QVERIFY(s.settle());
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].quantity, 1.0);
        const SaleModel &bill = s.c->sale();
        const double left = bill.temp_total_amount();
        // Both coupons make sense only while the total lies between them. If the fixture's prices
        // change, this fails first and points at the cause.
        QVERIFY(left > 13 && left < 14);
        // The coupon stays applied and pays no more than the bill comes to.
        QCOMPARE(bill.coupon_voucher_amount.value_or(-1), coupon);
        QCOMPARE(bill.coupon_number, QStringLiteral("CV-0001"));
        // With a total of 13.5, for example, a coupon of 13 pays 13 and leaves 0.5 due, while one
        // of 14 pays 13.5 and leaves 0. The stored coupon amount is not cut down in either case.
        QCOMPARE(bill.couponAmount(), held ? left : coupon);
        QCOMPARE(bill.get_total_amount(), held ? 0.0 : left - coupon);
    }

    // --- quantity

    void twoQuantityChangesKeepTheQuantityBeforeTheSecond()
    {
        // Without a reason the note holds just the two quantities, which the exact comparison
        // below relies on.
        setSetting(74, QStringLiteral("0"));
        select(s.c, 203);
        answerNumber(s.ui(), 5);
        run(s.c->onChangeQuantityPressed());
        QVERIFY(s.settle());
        // The line is not selected again: the second press must find it still selected after the
        // first change.
        answerNumber(s.ui(), 2);
        run(s.c->onChangeQuantityPressed());
        QVERIFY(s.settle());

        const SaleProductModel &l = linesOf(s.c)[indexOf(s.c, 203)];
        QCOMPARE(l.quantity, 2.0);
        // The old quantity is the 5 set by the first change, not the 3 the line started with. The
        // note has to agree, so it reads from 5.0 to 2.0.
        QCOMPARE(l.old_quantity.value_or(0), 5.0);
        const HistoryModel &entry = *lastHistory(s.c);
        QCOMPARE(entry.title.value_or(QString()), QStringLiteral("Change Quantity Item"));
        QCOMPARE(entry.note.value_or(QString()), QStringLiteral("from 5.0 to 2.0"));
        // The text is compared character by character, including the two spaces after the product
        // name, so any change to the wording has to be made here as well.
        QCOMPARE(entry.description.value_or(QString()),
            QStringLiteral("User admin was changed quantity item: Soft Drink Can  from: 5.0 to 2.0 on Tbl#: T1, "
                           "Sale#: S-000001,type :Dine in, station : Cashier 1, price: ")
                + App::mainCurrencyFormat(l.get_total_amount()) + QStringLiteral("."));
        // The amount is the line's total after the change, for 2 pieces.
        QCOMPARE(entry.amount.value_or(0), l.get_total_amount());
        QCOMPARE(entry.sale_product_id, l.id);
        QCOMPARE(entry.product_id, std::optional<int>(203));
        QCOMPARE(entry.shift_name, s.c->sale().shift_name);
        QCOMPARE(entry.url.value_or(QString()), QStringLiteral("sale/") + kOpenBill);
        QCOMPARE(entry.document_number.value_or(QString()), QStringLiteral("S-000001"));
        QCOMPARE(s.c->quantityInput(), QString());
    }

    // Zero is ignored here, whereas on the free pad it stands for the whole line. Neither the
    // quantity nor the history may move.
    void aQuantityOfZeroOrLessChangesNothing()
    {
        setSetting(74, QStringLiteral("0"));
        select(s.c, 203);
        const size_t entries = s.c->sale().get_histories().size();
        answerNumber(s.ui(), 0);
        run(s.c->onChangeQuantityPressed());
        QVERIFY(s.settle());
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].quantity, 3.0);
        QCOMPARE(s.c->sale().get_histories().size(), entries);
    }

    void aSubmittedLineKeepsItsQuantity()
    {
        // A submitted status takes no more quantity: the pad never opens.
        select(s.c, 101);
        run(s.c->onChangeQuantityPressed());
        QVERIFY(!s.ui().lastOpened(number_input_dialog::name));
    }

    // --- price

    void aPriceChangeZeroesTheModifiersAndKeepsTheOldPrice()
    {
        setSetting(68, QStringLiteral("0"));
        const int i = indexOf(s.c, 101); // with the modifier "spice level mild"
        // A price on the modifier is needed for its later drop to zero to be visible.
        linesOf(s.c)[i].sale_product_modifiers->front().price = 0.5;
        s.c->selectSaleProductAt(i);
        answerNumber(s.ui(), 6);
        run(s.c->onChangePricePressed());
        QVERIFY(s.settle());

        const SaleProductModel &l = linesOf(s.c)[i];
        QCOMPARE(l.price, 6.0);
        // The old price is the line's own 4.0; the modifier's 0.5 is not part of it. The history's
        // old amount follows the same rule.
        QCOMPARE(l.old_price.value_or(0), 4.0);
        QCOMPARE(l.sale_product_modifiers->front().price, 0.0);
        // The modifier loses its price but stays on the line with its name, so the customer's
        // choice is kept.
        QCOMPARE(
            l.sale_product_modifiers->front().modifier_name.value_or(QString()), QStringLiteral("spice level mild"));
        // The typed 6 is the full price of one piece. Had the modifier kept its 0.5, the piece
        // would come to 6.5.
        QCOMPARE(l.price + l.get_total_modifier_amount(), 6.0);
        const HistoryModel &entry = *lastHistory(s.c);
        QCOMPARE(entry.title.value_or(QString()), QStringLiteral("Change Item Price"));
        QCOMPARE(entry.amount.value_or(0), 6.0);
        QCOMPARE(entry.old_amount.value_or(0), 4.0);
        // The selection must show the new price as well, not a state from before the change.
        QVERIFY(s.c->selectedSaleProduct() && s.c->selectedSaleProduct()->price == 6.0);
    }

    // --- amounts past the range: stored, they would read as 0 and give the line away

    void aLineAmountPastTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        // Kept as int so that the kind fits a plain test data column. Menu presses report an
        // error, amounts typed for an existing line a warning.
        const int error = int(SnackbarKind::Error);
        const int warning = int(SnackbarKind::Warning);
        // 1e300 times 1e10 is 1e310, above the largest double of about 1.8e308, so the product
        // becomes infinite.
        QTest::newRow("press at a price of 1e300, 1e10 of them") << "press" << error;
        QTest::newRow("press onto a line of 1e300 each") << "press onto" << error;
        QTest::newRow("press of a product whose prices cannot be read") << "press unreadable" << error;
        QTest::newRow("quantity 1e308 at 10") << "quantity" << warning;
        // The price alone still fits a double; three of them make 3e308, which does not. The check
        // must therefore look at the line amount and not just at the typed number.
        QTest::newRow("price 1e308 for 3") << "price" << warning;
        QTest::newRow("re-order 1e308 at 10") << "re-order" << warning;
    }
    void aLineAmountPastTheRangeIsRefused()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        // Turns off the reasons for price and quantity, so that those actions reach the amount
        // check without stopping at the picker.
        for (int id : { 68, 74 })
            setSetting(id, QStringLiteral("0"));
        // The prices are changed on a local copy of the product, which is then passed to the
        // press.
        ProductModel soda = product(203);
        for (ProductPortionModel &portion : *soda.product_portions) {
            // In the unreadable row the rule id is a string instead of a number. The other rows
            // give both price rules the same huge price, so either rule leads to the same
            // overflow.
            portion.prices = action == QLatin1String("press unreadable")
                ? QStringLiteral(R"([{"price_rule_id":"1","price":4}])")
                : QStringLiteral(R"([{"price_rule_id":1,"price":1e300},{"price_rule_id":2,"price":1e300}])");
        }
        const int i = indexOf(s.c, 203); // 3 soft drinks
        // At a price of 10, a quantity of 1e308 comes to 1e309 and overflows. In the "press onto"
        // row the existing line is the expensive one.
        linesOf(s.c)[i].price = action == QLatin1String("press onto") ? 1e300 : 10;
        // A new line takes more quantity; a submitted one makes the press a line of its own.
        linesOf(s.c)[i].status_id
            = action == QLatin1String("press") || action == QLatin1String("press unreadable") ? 2 : 1;
        // Comes before the snapshot, so that whatever follows from the edited line counts as the
        // starting state and not as a change made by the action.
        s.c->sale.refresh();
        s.c->selectSaleProductAt(i);
        const QString before = json::dump(s.c->sale().toJson());
        const double total = s.c->sale().get_total_amount();

        // One answer serves quantity, price and re-order; the menu presses take their quantity
        // from quantityInput instead.
        answerNumber(s.ui(), 1e308);
        if (action.startsWith(QLatin1String("press"))) {
            // The unreadable row leaves the quantity empty, so the price is the sole reason for
            // the refusal.
            s.c->quantityInput = action == QLatin1String("press unreadable") ? QString() : QStringLiteral("1e10");
            run(s.c->onMenuProductPressed(std::nullopt, soda));
        } else if (action == QLatin1String("quantity")) {
            run(s.c->onChangeQuantityPressed());
        } else if (action == QLatin1String("price")) {
            run(s.c->onChangePricePressed());
        } else {
            s.c->onReOrderPressed();
        }
        QVERIFY(s.settle());
        QCOMPARE(json::dump(s.c->sale().toJson()), before);
        QCOMPARE(s.c->sale().get_total_amount(), total);
        // The list is checked first, because reading the last message makes sense only if one was
        // shown.
        QVERIFY(!s.ui().snackbars.isEmpty());
        QCOMPARE(int(s.ui().lastSnackbar().kind), kind);
    }

    void thePickerClosesBeforeOrAfterTheChangeAsTheActionSays_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("openDuringChange");
        QTest::newRow("void: after") << "void" << true;
        QTest::newRow("quantity: after") << "quantity" << true;
        // The price action closes the picker before it touches the bill; void and quantity change
        // the bill while the picker is still the current route.
        QTest::newRow("price: before") << "price" << false;
    }
    void thePickerClosesBeforeOrAfterTheChangeAsTheActionSays()
    {
        QFETCH(QString, action);
        QFETCH(bool, openDuringChange);
        setSetting(39, QStringLiteral("1"));
        setSetting(74, QStringLiteral("1"));
        setSetting(68, QStringLiteral("1"));
        select(s.c, 101);
        answerNumber(s.ui(), 1);
        if (action == QLatin1String("void")) {
            run(s.c->onVoidItemPressed());
        } else if (action == QLatin1String("quantity")) {
            // Quantity needs the new line, since the submitted 101 selected above does not open
            // the pad.
            select(s.c, 203);
            run(s.c->onChangeQuantityPressed());
        } else {
            run(s.c->onChangePricePressed());
        }
        QVERIFY(s.settle());
        // No reason was prepared, so the action waits here with the picker on top and the order of
        // the next steps can be observed.
        QCOMPARE(s.ui().currentRoute(), note_screen::route);

        QStringList routesSeen;
        // Notes the current route at each change signal of the sale. The first entry tells whether
        // the picker was still open when the bill began to change; later signals do not matter.
        QObject::connect(&s.c->sale, &ObservableBase::changed, s.c, [&] { routesSeen << s.ui().currentRoute(); });
        s.ui().lastOpened(note_screen::route)->args.value(note_screen::argOnAccept).value<UiValueCallback>()(kReason);
        QVERIFY(!routesSeen.isEmpty());
        QCOMPARE(routesSeen.first() == note_screen::route, openDuringChange);
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
        QCOMPARE(lastHistory(s.c)->note.value_or(QString()).contains(kReason), true);
    }

    // --- tax setting

    void aTaxSwitchedOffIsZeroOnEveryLineAndTheBill()
    {
        // A voided line is added because the switch has to reach deleted lines too, not just those
        // that still count.
        SaleProductModel voided = savedLine(204, 4, QStringLiteral("5c000001-0009-4000-8000-000000000001"));
        voided.is_deleted = true;
        voided.tax_1_rate = 0.1;
        // Called for its effect: it also stores the amount in tax_1_amount, which the next line
        // reads.
        voided.get_tax_1_amount();
        QVERIFY(voided.tax_1_amount > 0);
        addLine(s.c, voided);
        select(s.c, 203);
        // Makes sure there is a tax to remove; otherwise the zeros below would prove nothing.
        QVERIFY(s.c->sale().get_tax_1_amount() > 0);

        s.c->onSaleChangeTaxSettingPressed();
        acceptTaxForm(s.ui(), true);
        QVERIFY(s.settle());

        const SaleModel &bill = s.c->sale();
        QCOMPARE(bill.is_sale_use_tax_1, std::optional<bool>(false));
        QCOMPARE(bill.tax_1_amount, 0.0);
        // Tax 2 must survive, so switching off one tax does not clear the other.
        QVERIFY(bill.get_tax_2_amount() > 0);
        for (const SaleProductModel &l : bill.get_sale_products()) {
            QCOMPARE(l.is_sale_use_tax_1, std::optional<bool>(false));
            QCOMPARE(l.tax_1_amount, 0.0);
        }
        // Applying the tax form replaces the bill, so a selection made before it is dropped and
        // its index becomes -1.
        QVERIFY(!s.c->selectedSaleProduct());
        QCOMPARE(s.c->selectedSaleProductIndex(), -1);
        QVERIFY(!s.ui().isDialogOpen());
        QCOMPARE(lastHistory(s.c)->title.value_or(QString()), QStringLiteral("Change TAX"));
        QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("tax_setting")));
        QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("sale_was_changed_tax_setting")));

        // The saved bill carries it.
        run(s.c->onSubmitPressed());
        // The request is checked as well, since the zeros must be sent and not just shown, down to
        // the lines.
        const Json body = s.station->lastSaveBody();
        JCOMPARE(body["is_sale_use_tax_1"], Json(false));
        JCOMPARE(body["tax_1_amount"], Json(0.0));
        for (const Json &l : body["sale_products"])
            JCOMPARE(l["tax_1_amount"], Json(0.0));
        // The tax entry must be the last one in the request.
        QCOMPARE(str(body["histories"].back()["title"]), QStringLiteral("Change TAX"));
    }

    void acceptingAnUntouchedFormWritesNoEntry_data()
    {
        QTest::addColumn<bool>("reasonAsked");
        QTest::newRow("no reason") << false;
        QTest::newRow("reason asked all the same") << true;
    }
    void acceptingAnUntouchedFormWritesNoEntry()
    {
        QFETCH(bool, reasonAsked);
        // Setting 43 decides whether accepting the form asks for a reason, even when nothing was
        // changed in it.
        setSetting(43, reasonAsked ? QStringLiteral("1") : QStringLiteral("0"));
        select(s.c, 203);
        const QString before = json::dump(s.c->sale().toJson());
        s.c->onSaleChangeTaxSettingPressed();
        if (reasonAsked)
            QVERIFY(s.ui().isDialogOpen());
        // With false the form reports no changed copy, just the acceptance.
        acceptTaxForm(s.ui(), false);
        QVERIFY(s.settle());
        if (reasonAsked) {
            // The picker is on top; choosing a reason pops it, then the dialog closes.
            QCOMPARE(s.ui().currentRoute(), note_screen::route);
            s.ui()
                .lastOpened(note_screen::route)
                ->args.value(note_screen::argOnAccept)
                .value<UiValueCallback>()(kReason);
            QVERIFY(s.settle());
            QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
        }
        QCOMPARE(json::dump(s.c->sale().toJson()), before);
        QVERIFY(!s.ui().isDialogOpen());
        // The message appears although nothing was changed, so it is no sign that an entry was
        // written.
        QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("sale_was_changed_tax_setting")));
        QVERIFY(s.c->selectedSaleProduct()); // the bill was not replaced
    }

    // The tax dialog closes before the reason picker opens (the page would lie under it); leaving the picker
    // changes nothing.
    void leavingTheReasonPickerChangesNoTax()
    {
        setSetting(43, QStringLiteral("1"));
        s.c->onSaleChangeTaxSettingPressed();
        acceptTaxForm(s.ui(), true);
        QCOMPARE(s.ui().currentRoute(), note_screen::route);
        QVERIFY(!s.ui().isDialogOpen());
        // Leaves the picker the way a user would, by going back, with no reason passed on.
        s.ui().back();
        QVERIFY(s.settle());
        QVERIFY(!s.ui().isDialogOpen());
        // The toggled copy had already been reported by then, yet the bill must keep tax 1 on.
        QCOMPARE(s.c->sale().is_sale_use_tax_1, std::optional<bool>(true));
    }

    void cancelClosesTheTaxDialogAndChangesNothing()
    {
        const QString before = json::dump(s.c->sale().toJson());
        s.c->onSaleChangeTaxSettingPressed();
        const QVariantMap args = s.ui().lastOpened(sale_tax_setting_dialog::name)->args;
        QCOMPARE(args.value(sale_tax_setting_dialog::argTitle).toString(), translate(QStringLiteral("tax_setting")));
        // Cancel has its own callback; it must close the dialog without applying anything.
        args.value(sale_tax_setting_dialog::argOnCancel).value<UiCallback>()();
        QVERIFY(s.settle());
        QVERIFY(!s.ui().isDialogOpen());
        QCOMPARE(json::dump(s.c->sale().toJson()), before);
    }

    // What counts is that the form reported a change, not whether the values differ in the end:
    // tax 2 finishes on, as it began, and the entry is still written.
    void toggledOffAndOnAgainCountsAsAChange()
    {
        s.c->onSaleChangeTaxSettingPressed();
        const QVariantMap args = s.ui().lastOpened(sale_tax_setting_dialog::name)->args;
        SaleModel copy = SaleModel::fromJson(json::parse(args.value(sale_tax_setting_dialog::argSale).toString()));
        // Fetched once and called twice, as the form does for two toggles. Both reports must come
        // before the acceptance.
        const auto report = args.value(sale_tax_setting_dialog::argOnChanged).value<UiValueCallback>();
        copy.is_sale_use_tax_2 = false;
        report(json::dump(copy.toJson()));
        copy.is_sale_use_tax_2 = true;
        report(json::dump(copy.toJson()));
        args.value(sale_tax_setting_dialog::argOnAccept).value<UiCallback>()();
        QVERIFY(s.settle());
        QCOMPARE(lastHistory(s.c)->title.value_or(QString()), QStringLiteral("Change TAX"));
        QCOMPARE(s.c->sale().is_sale_use_tax_2, std::optional<bool>(true));
    }

private:
    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSaleGuardedActions)
#include "tst_sale_guarded_actions.moc"
