// Parking bill lines and undoing it: the default expiry on the station's clock, the whole line, a part and
// more than the line, the gate, a park left at its confirmation, and un-parking into a redeemed line or a
// new line.

#include "core/controllers/sale_controllers/sale_park_routes.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Both ids are given to lines of product 203 in the un-park test, so a lookup by product could not
// tell the two apart. The tests find them with indexOfId instead.
const QString kParkedLineId = QStringLiteral("5c000001-0011-4000-8000-000000000001");
const QString kRedeemedLineId = QStringLiteral("5c000001-0012-4000-8000-000000000001");
const QString kNote = QStringLiteral("Keep cold");
// A fixed date that the fake confirmation hands back. Finding it on the line shows that the picked
// value is stored, not the default offered by the dialog.
const DateTime kPicked = DateTime::local(2024, 7, 20);

// The park confirmation: accepted with the picked expiry and the note, or left without a choice.
void answerConfirmPark(FakeUi &ui, bool accept = true)
{
    // The handler has to be registered before the press that opens the dialog. The choice travels
    // through the onConfirm callback alone: the handler returns an empty QVariant either way, so
    // leaving the dialog simply means the callback is not called. The flag is captured by value
    // because the handler runs after this function has returned.
    ui.answer(confirm_park_dialog::name, [accept](const QVariantMap &args) {
        if (accept) {
            const auto done = args.value(confirm_park_dialog::argOnConfirm).value<UiValueCallback>();
            done(QVariantMap { { confirm_park_dialog::argParkExpiredDate, kPicked.toIso8601() },
                { confirm_park_dialog::argParkNote, kNote } });
        }
        return QVariant();
    });
}

// Counts the bill's lines of one product. A result of 1 after a park attempt shows that no part
// was split off.
int count(SaleController *c, int productId)
{
    const auto &lines = linesOf(c);
    return int(std::count_if(
        lines.begin(), lines.end(), [productId](const SaleProductModel &l) { return l.product_id == productId; }));
}

// Returns the first line with this id, or -1. A line whose id is unset does not match, because an
// empty optional is unequal to any string. The callers index the bill directly with the result, so
// they may ask only for a line that must be there.
int indexOfId(SaleController *c, const QString &id)
{
    const auto &lines = linesOf(c);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

// Each test selects a line, registers the answers for the dialogs it expects, runs the press,
// waits with settle() and then reads the bill, the history and the fake UI. The answers must be in
// place before the press, because the dialogs open while it runs. Lines are read again after the
// press, since a split or an un-park may have added one.
class TstSalePark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        QVERIFY(s.open());
        // At "0" the press shows no PIN dialog and goes by the order user's permission, which
        // keeps the other tests free of a PIN step. The guard test overrides this with its own
        // value.
        setSetting(83, QStringLiteral("0"));
    }
    void cleanup() { s.close(); }

    void theDefaultExpiryIsTheSameDayNextMonth_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("expiry");
        const auto at
            = [](int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
        // One month on is 31 February. February 2025 has 28 days, so the 3 days left over run on
        // to 3 March.
        QTest::newRow("31 January runs on into March") << at(2025, 1, 31, 10) << QDate(2025, 3, 3);
        // With 29 days in February 2024 only 2 days are left over, which gives 2 March.
        QTest::newRow("31 January of a leap year") << at(2024, 1, 31, 10) << QDate(2024, 3, 2);
        // The month carries into the next year. The late hour checks that the time of day does not
        // push the date on.
        QTest::newRow("15 December gives January") << at(2024, 12, 15, 23, 59) << QDate(2025, 1, 15);
        QTest::newRow("31 March, April has 30 days") << at(2024, 3, 31, 8) << QDate(2024, 5, 1);
    }
    void theDefaultExpiryIsTheSameDayNextMonth()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, expiry);
        // The clock is set before the press because the press works out the default expiry from
        // it.
        s.station->clock.set(DateTime::fromQDateTime(now));
        select(s.c, 203);
        // The confirmation gets no accept in this test: only the arguments it was opened with
        // matter.
        answerNumber(s.ui(), 1);
        run(s.c->onParkItemPressed());
        QVERIFY(s.settle());
        const FakeUi::Opened *confirm = s.ui().lastOpened(confirm_park_dialog::name);
        QVERIFY(confirm);
        QCOMPARE(
            confirm->args.value(confirm_park_dialog::argTitle).toString(), translate(QStringLiteral("confirm_park")));
        // The expected value is built from the date alone, so the hour on the clock, such as 23:59
        // in the December row, must not show up in the offered expiry.
        QCOMPARE(confirm->args.value(confirm_park_dialog::argParkExpiredDate).toString(),
            DateTime::local(expiry.year(), expiry.month(), expiry.day()).toIso8601());
        // Nothing is parked before the confirmation's accept.
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].is_park, std::optional<bool>(false));
    }

    void aParkTakesTheWholeLineOrSplitsOffAPart_data()
    {
        QTest::addColumn<int>("productId");
        QTest::addColumn<double>("typed");
        // The two expected quantities also steer the checks: parked at 0 means refused, and left
        // above 0 means a new line was split off. The refused row keeps its 3 in left, but the
        // test returns before it reads that as a split.
        QTest::addColumn<double>("parked"); // quantity of the parked line; 0: nothing parked
        QTest::addColumn<double>("left"); // quantity left on the line it came from; 0: that line was parked
        // 203: new, 3 of them, an inventory product. 101: submitted, 2 of them, with a modifier.
        QTest::newRow("the line's quantity") << 203 << 3.0 << 3.0 << 0.0;
        QTest::newRow("0 parks the whole line") << 203 << 0.0 << 3.0 << 0.0;
        // 1 of 2 leaves 1 on the submitted line and puts 1 on a new parked line. This row uses the
        // product with a modifier so that the copying of modifiers is checked too.
        QTest::newRow("a part splits off a parked line") << 101 << 1.0 << 1.0 << 1.0;
        QTest::newRow("more than the line is refused") << 203 << 4.0 << 0.0 << 3.0;
    }
    void aParkTakesTheWholeLineOrSplitsOffAPart()
    {
        QFETCH(int, productId);
        QFETCH(double, typed);
        QFETCH(double, parked);
        QFETCH(double, left);
        answerConfirmPark(s.ui());
        const int index = indexOf(s.c, productId);
        // The id, quantity and counts are noted before the press, as they are what the bill is
        // compared with afterwards.
        const QString id = linesOf(s.c)[index].id.value_or(QString());
        const double lineQuantity = linesOf(s.c)[index].quantity;
        const int before = int(linesOf(s.c).size());
        const int entries = int(s.c->sale().get_histories().size());
        // A leftover keypad entry must neither become the parked quantity nor survive the park.
        // The number dialog is expected to start from the line's own quantity, and the entry to be
        // empty at the end.
        s.c->quantityInput = QStringLiteral("7"); // typed on the keypad before
        s.c->selectSaleProductAt(index);
        answerNumber(s.ui(), typed);
        run(s.c->onParkItemPressed());
        QVERIFY(s.settle());

        QCOMPARE(s.ui().lastOpened(number_input_dialog::name)->args.value(number_input_dialog::argText).toString(),
            App::numberFormat(lineQuantity));
        QCOMPARE(s.c->quantityInput(), QString());
        if (parked == 0) {
            QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("quantity")));
            QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("over_quantity")));
            // The refusal comes before the confirmation, so that dialog must not have opened even
            // though an accepting answer is registered for it.
            QVERIFY(!s.ui().lastOpened(confirm_park_dialog::name));
            QCOMPARE(int(linesOf(s.c).size()), before);
            QCOMPARE(linesOf(s.c)[index].is_park, std::optional<bool>(false));
            QCOMPARE(int(s.c->sale().get_histories().size()), entries);
            return;
        }
        const bool split = left > 0;
        QCOMPARE(int(linesOf(s.c).size()), before + (split ? 1 : 0));
        // A split-off line is appended, so its index is the old line count: a bill of 4 lines
        // would have it at index 4. Without a split the line is parked where it stands.
        const int parkedIndex = split ? before : index;
        QCOMPARE(s.c->selectedSaleProductIndex(), parkedIndex);
        const SaleProductModel &p = linesOf(s.c)[parkedIndex];
        QCOMPARE(p.quantity, parked);
        QCOMPARE(p.is_park, std::optional<bool>(true));
        QCOMPARE(p.is_redeem_park, std::optional<bool>(false));
        // Product 203 is an inventory product, yet its line must stop counting as one while it is
        // parked.
        QCOMPARE(p.is_inventory_product, std::optional<bool>(false));
        QVERIFY(p.park_expired_date && *p.park_expired_date == kPicked);
        QCOMPARE(p.park_note.value_or(QString()), kNote);
        if (split) {
            // The split-off line must not keep the id of the line it came from, or two lines of
            // the bill would share one identity. Its modifiers are held to the same rule below.
            QCOMPARE(p.id.value_or(QString()), uuid::kEmpty);
            // Product 101 was submitted already. The print queues of that line stay with it and
            // are not copied to the new one.
            QVERIFY(p.sale_product_print_queues->empty());
            // Without this check the loop below could pass by having no modifiers to look at.
            QVERIFY(!p.sale_product_modifiers->empty());
            for (const SaleProductModifierModel &m : *p.sale_product_modifiers) {
                QCOMPARE(m.id.value_or(QString()), uuid::kEmpty);
                QCOMPARE(m.sale_product_id.value_or(QString()), uuid::kEmpty);
            }
            const SaleProductModel &rest = linesOf(s.c)[index];
            // The remainder keeps the old id and its place in the bill, and stays unparked.
            QCOMPARE(rest.id.value_or(QString()), id);
            QCOMPARE(rest.quantity, left);
            QCOMPARE(rest.is_park, std::optional<bool>(false));
        } else {
            QCOMPARE(p.id.value_or(QString()), id);
        }
        const HistoryModel &entry = *lastHistory(s.c);
        // One park adds one history entry, also when it splits a line.
        QCOMPARE(int(s.c->sale().get_histories().size()), entries + 1);
        QCOMPARE(entry.title.value_or(QString()), QStringLiteral("Park Item"));
        QCOMPARE(entry.note.value_or(QString()), kNote);
        QCOMPARE(entry.created_by.value_or(QString()), QStringLiteral("admin"));
        QVERIFY(entry.description.value_or(QString()).startsWith(QStringLiteral("User admin park on Item: (")));
    }

    void theParkIsGuardedBySetting83_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("who"); // "manager": the PIN of the manager; "left": the PIN dialog left
        QTest::addColumn<QString>("parkedBy"); // "": nothing parked
        // The history must name the owner of the PIN, not the user who has the order open.
        QTest::newRow("PIN of the manager") << "1"
                                            << "manager"
                                            << "manager";
        QTest::newRow("PIN dialog left") << "1"
                                         << "left"
                                         << "";
        QTest::newRow("order user with the permission") << "0"
                                                        << "admin"
                                                        << "admin";
        QTest::newRow("order user without the permission") << "0"
                                                           << "dara"
                                                           << "";
    }
    void theParkIsGuardedBySetting83()
    {
        QFETCH(QString, setting);
        QFETCH(QString, who);
        QFETCH(QString, parkedBy);
        setSetting(83, setting);
        if (who == QLatin1String("manager"))
            home_fixture::answerPinWith(s.ui(), kManagerPin);
        else if (who == QLatin1String("left"))
            answerPinCancelled(s.ui());
        else
            setOrderUser(who);
        // The accept is registered for the refused rows too. If nothing is parked there, the guard
        // stopped it and not an unanswered confirmation.
        answerConfirmPark(s.ui());
        select(s.c, 203);
        // 0 parks the whole line, so product 203 keeps a single line and indexOf finds the one
        // that was or was not parked.
        answerNumber(s.ui(), 0);
        run(s.c->onParkItemPressed());
        QVERIFY(s.settle());

        const FakeUi::Opened *pin = s.ui().lastOpened(QStringLiteral("authorize"));
        // The PIN dialog belongs to setting "1" alone. At "0" the permission is decided without
        // asking, also when the user is refused.
        QCOMPARE(pin != nullptr, setting == QLatin1String("1"));
        if (pin)
            QCOMPARE(pin->args.value(QStringLiteral("permission")).toString(), QStringLiteral("park_item"));
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].is_park, std::optional<bool>(!parkedBy.isEmpty()));
        if (!parkedBy.isEmpty())
            QCOMPARE(lastHistory(s.c)->created_by.value_or(QString()), parkedBy);
        if (who == QLatin1String("dara"))
            QCOMPARE(s.ui().lastSnackbar().message,
                translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
    }

    void aParkLeftAtItsConfirmationLeavesNoQuantityForTheNextProduct()
    {
        answerConfirmPark(s.ui(), false);
        select(s.c, 203);
        // 2 of 3 would be a split if it were accepted. Leaving the confirmation must keep the one
        // line of 3 and drop the typed 2.
        answerNumber(s.ui(), 2);
        run(s.c->onParkItemPressed());
        QVERIFY(s.settle());
        QVERIFY(s.ui().lastOpened(confirm_park_dialog::name));
        QCOMPARE(count(s.c, 203), 1);
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].is_park, std::optional<bool>(false));

        // Fish Amok: one portion, no modifiers, not on the bill yet.
        run(s.c->onMenuProductPressed(std::nullopt, product(103)));
        QVERIFY(s.settle());
        // Had the typed 2 stayed behind as the keypad quantity, this product would have been added
        // twice over.
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 103)].quantity, 1.0);
    }

    void aParkedLineSurvivesTheSave()
    {
        answerConfirmPark(s.ui());
        select(s.c, 101);
        // 1 of 2 splits the line, so the saved body holds product 101 both parked and unparked.
        // The loop below therefore filters on the flag as well as on the product.
        answerNumber(s.ui(), 1);
        run(s.c->onParkItemPressed());
        QVERIFY(s.settle());
        run(s.c->onSubmitPressed());
        QVERIFY(s.settle());
        const Json body = s.station->lastSaveBody();
        int parkedLines = 0;
        // The defaults given to value() let a line without one of these keys be skipped instead of
        // throwing.
        for (const Json &l : body["sale_products"]) {
            if (l.value("product_id", 0) != 101 || l.value("is_park", false) != true)
                continue;
            ++parkedLines;
            QCOMPARE(str(l["park_note"]), kNote);
            QCOMPARE(str(l["park_expired_date"]), kPicked.toIso8601());
            QCOMPARE(l.value("quantity", 0.0), 1.0);
        }
        // The count guards against a loop that matched nothing, and against both halves being sent
        // as parked.
        QCOMPARE(parkedLines, 1);
    }

    // --- removing the park

    void anUnparkGoesIntoARedeemedLineOrANewLine_data()
    {
        QTest::addColumn<bool>("withRedeemed"); // the bill also redeems Soft Drink
        QTest::addColumn<bool>("fromRedeemed"); // the parked line was parked from that redeemed line, at price 0
        QTest::addColumn<double>("typed");
        // The parked line starts at 3 in all rows and the redeemed one, where there is one, at 1.
        // The expected figures follow from these two.
        QTest::addColumn<double>("parkedLeft"); // quantity still parked; 0: the parked line became a normal line
        QTest::addColumn<double>("redeemed"); // the redeemed line's quantity after
        QTest::addColumn<double>("copy"); // quantity of a new un-parked line; 0: none
        // 1 of 3 goes back: the parked line drops to 2 and the redeemed line rises from 1 to 2,
        // with no new line.
        QTest::newRow("part back into the redeemed line it came from") << true << true << 1.0 << 2.0 << 2.0 << 0.0;
        // Joining the redeemed line would give the unit away and redeem the earlier park twice.
        QTest::newRow("part of another park: a new line at its price") << true << false << 1.0 << 2.0 << 1.0 << 1.0;
        QTest::newRow("part as a new line") << false << false << 1.0 << 2.0 << 0.0 << 1.0;
        // With the whole quantity the parked line itself turns normal again, so nothing is moved
        // over and the redeemed line stays at 1.
        QTest::newRow("whole line: the redeemed line keeps its quantity") << true << true << 3.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("0 un-parks the whole line") << false << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("more than the line is refused") << true << true << 4.0 << 3.0 << 1.0 << 0.0;
    }
    void anUnparkGoesIntoARedeemedLineOrANewLine()
    {
        QFETCH(bool, withRedeemed);
        QFETCH(bool, fromRedeemed);
        QFETCH(double, typed);
        QFETCH(double, parkedLeft);
        QFETCH(double, redeemed);
        QFETCH(double, copy);
        const QString parkedItem = QStringLiteral("5c000011-0009-4000-8000-000000000011");
        SaleProductModel parked = savedLine(203, 2, kParkedLineId, 3);
        parked.is_park = true;
        // These fields are set by hand to the state a park leaves behind, so the test does not
        // depend on the park press.
        parked.is_inventory_product = false;
        parked.park_expired_date = kPicked;
        parked.park_note = kNote;
        if (fromRedeemed) {
            parked.price = 0;
            // The shared park_sale_product_id is what ties this line to the redeemed one. The row
            // without it must not join them, although the product is the same.
            parked.park_sale_product_id = parkedItem;
        }
        addLine(s.c, parked);
        if (withRedeemed) {
            SaleProductModel r = savedLine(203, 2, kRedeemedLineId, 1);
            r.is_redeem_park = true;
            r.price = 0;
            r.park_sale_product_id = parkedItem;
            addLine(s.c, r);
        }
        const int before = int(linesOf(s.c).size());
        const int entries = int(s.c->sale().get_histories().size());
        // Selecting by id is needed here, since several lines of the bill can carry product 203.
        s.c->selectSaleProductAt(indexOfId(s.c, kParkedLineId));
        answerNumber(s.ui(), typed);
        run(s.c->onRemoveParkItemPressed());
        QVERIFY(s.settle());

        const SaleProductModel &p = linesOf(s.c)[indexOfId(s.c, kParkedLineId)];
        QCOMPARE(int(linesOf(s.c).size()), before + (copy > 0 ? 1 : 0));
        if (withRedeemed)
            QCOMPARE(linesOf(s.c)[indexOfId(s.c, kRedeemedLineId)].quantity, redeemed);
        if (typed > 3) {
            QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("over_quantity")));
            QCOMPARE(p.quantity, 3.0);
            QCOMPARE(p.is_park, std::optional<bool>(true));
            QCOMPARE(int(s.c->sale().get_histories().size()), entries);
            return;
        }
        if (parkedLeft > 0) {
            QCOMPARE(p.quantity, parkedLeft);
            QCOMPARE(p.is_park, std::optional<bool>(true));
        } else {
            // The line itself is a normal line again, counted in the inventory like its product.
            QCOMPARE(p.quantity, 3.0);
            QCOMPARE(p.is_park, std::optional<bool>(false));
            QVERIFY(!p.park_expired_date && !p.park_note && !p.park_sale_product_id);
            QCOMPARE(p.is_inventory_product, std::optional<bool>(true));
        }
        const SaleProductModel *selected = s.c->selectedLine();
        QVERIFY(selected);
        if (copy > 0) {
            const SaleProductModel &c = linesOf(s.c).back();
            // The new line is appended and becomes the selected one, so its index equals the old
            // line count.
            QCOMPARE(s.c->selectedSaleProductIndex(), before);
            QCOMPARE(c.id.value_or(QString()), uuid::kEmpty);
            QCOMPARE(c.quantity, copy);
            // In the rows that make a copy the parked line has its normal price, so the unit must
            // not take over the 0 of the redeemed line.
            QCOMPARE(c.price, parked.price);
            QCOMPARE(c.is_park, std::optional<bool>(false));
            QVERIFY(!c.park_expired_date && !c.park_note);
            QCOMPARE(c.is_inventory_product, std::optional<bool>(true));
        } else if (parkedLeft > 0) {
            // Only the row that joins the redeemed line gets here, so that line exists and must be
            // the selected one.
            QCOMPARE(selected->id.value_or(QString()), kRedeemedLineId);
        } else {
            QCOMPARE(selected->id.value_or(QString()), kParkedLineId);
        }
        const HistoryModel &entry = *lastHistory(s.c);
        QCOMPARE(int(s.c->sale().get_histories().size()), entries + 1);
        QCOMPARE(entry.title.value_or(QString()), QStringLiteral("Remove Park Item"));
        // The "?" fallback tells an unset note from an empty one: the entry must carry a note, and
        // it must be empty.
        QCOMPARE(entry.note.value_or(QStringLiteral("?")), QString());
        QVERIFY(entry.description.value_or(QString()).startsWith(QStringLiteral("User admin remove park Item: (")));
        QCOMPARE(s.c->quantityInput(), QString());
    }

private:
    // One fixture serves the whole class, opened in init and closed in cleanup, so a test must not
    // rely on what an earlier one left on the bill.
    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSalePark)
#include "tst_sale_park.moc"
