// Discounts on the bill and its lines: what onDiscountConfirm writes, as the next save sends it, and the
// guarded openers of the discount dialog and sheet with their reason step.

#include "core/app/registry.h"
#include "core/controllers/discount_controllers/discount_controller.h"
#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Builds the selection that the form would otherwise report. The type decides how the value is
// read, as a percentage or as money, and the ids are one comma separated string, so
// choice("Percent", 20, false, "1,2") is 20 % for product groups 1 and 2. Left out, ids and code
// are empty strings.
SaleDiscountSelectedModel choice(const char *type, double value, bool all, const char *ids = "", const char *code = "")
{
    SaleDiscountSelectedModel d;
    d.discountCode = QString::fromLatin1(code);
    d.discountType = QString::fromLatin1(type);
    d.discountValue = value;
    d.productGroupIds = QString::fromLatin1(ids);
    d.isAllProductGroup = all;
    return d;
}

// A line of the product at this price, in its product group.
SaleProductModel pricedLine(int productId, double price, int groupId)
{
    // Both price fields get the same value, so the expected shares hold whichever of the two a
    // calculation reads.
    SaleProductModel l = line(productId);
    l.price = price;
    l.reqular_price = price;
    l.product_group_id = groupId;
    return l;
}

// The bill's lines as the next save sends them, by product: [sale_discount_value, own value].
QMap<int, QPair<double, double>> savedShares(const Json &body)
{
    // A product that is not in the body reads as (0.0, 0.0) from value(), the default of the map.
    // The tests therefore compare with pairs that have one nonzero half, so a missing line cannot
    // pass as a match.
    QMap<int, QPair<double, double>> out;
    for (const Json &l : body["sale_products"]) {
        // A line without the flag counts as live; a voided one is left out because it takes no
        // share.
        if (l.value("is_deleted", false))
            continue;
        // Keyed by product, so of two live lines of the same product only the later one would be
        // kept. Use it on bills where each product stands on one line.
        out.insert(l["product_id"].get<int>(),
            { l["sale_discount_value"].get<double>(), l["sale_product_discount_value"].get<double>() });
    }
    return out;
}

// What the discount form does when it opens: it registers its controller and reports the first record.
DiscountController *openForm(const FakeUi::Opened &form)
{
    // The controller is looked up through the registry, so it has to be registered there and
    // initialised before its selection can be reported. Do not use the returned pointer after
    // accept or cancel: by then the registry is expected to have dropped the controller.
    auto *d = Registry::instance().put<DiscountController>();
    QCoro::waitFor(d->onInitState());
    form.args.value(sale_discount_dialog::argOnChanged)
        .value<UiValueCallback>()(QVariant::fromValue(d->discountSelected()));
    return d;
}

// Presses the percent code with this text and reports the new selection. The report has to follow
// the press, since otherwise the opener would last have heard of the selection sent by openForm.
// If no code has this text, nothing is pressed and the unchanged selection is reported again,
// which the value checks after an accept then show.
void pressPercentCode(DiscountController *d, const FakeUi::Opened &form, const QString &text)
{
    for (const DiscountCodeModel &code : d->discountPercents()) {
        if (code.discount_code == text)
            d->onDiscountPercentItemPressed(code);
    }
    form.args.value(sale_discount_dialog::argOnChanged)
        .value<UiValueCallback>()(QVariant::fromValue(d->discountSelected()));
}

// A membership card of the back office, good until the end of the year.
Json memberCard(const QString &code, const QString &type, double value)
{
    // The value is stored as given, so that a row can put a card of 150 or -50 percent in the back
    // office and leave the refusal to the sale. The id is fixed: store one such card per station.
    Json j = Json::object();
    j["id"] = "cc0000aa-0000-4000-8000-0000000000f1";
    j["customer_id"] = "c0000001-0000-4000-8000-000000000001";
    j["card_name"] = "Bound card";
    j["card_code"] = code.toStdString();
    j["discount_value"] = value;
    j["discount_type"] = type.toStdString();
    j["expiry_date"] = "2024-12-31T00:00:00.000";
    j["is_deleted"] = false;
    return j;
}

// A promotion of the category of this line that runs all of today.
DiscountPromotionModel promotionFor(const SaleProductModel &l, const QString &type, double value)
{
    DiscountPromotionModel promo;
    promo.title = QStringLiteral("Big deal");
    promo.is_hour = false;
    // The category is copied from the line itself, so the promotion matches it whatever category
    // the fixture gave the product.
    promo.pc_id = l.product_category_id;
    promo.disc = value;
    promo.disc_type = type;
    return promo;
}

} // namespace

// Each test acts on the sale controller s.c of a newly opened station and checks either the live
// bill or the body of the next save. A slot ending in _data supplies the rows for the slot of the
// same name, which Qt Test runs once per row with init and cleanup around it.
class TstSaleDiscounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        QVERIFY(s.open());
        // Settings 30 and 33 switch the PIN gate of the bill and the item discount, 31 and 34
        // their reason step. With all four at 0 the openers go straight to the form and accept
        // applies at once; a test that needs a gate or a reason turns on its own setting.
        for (int id : { 30, 31, 33, 34 })
            setSetting(id, QStringLiteral("0"));
        // Several tests compare titles and messages with literal English text, so the language
        // must not depend on what ran before.
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup() { s.close(); }

    // --- applying, read from the next save

    void aPercentOnAllGroupsSkipsALineWithItsOwnDiscount()
    {
        QVERIFY(
            s.c->onDiscountConfirm(choice("Percent", 50, false), QStringLiteral("staff"), false, indexOf(s.c, 202)));
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 10, true, "", "10%"), QStringLiteral("vip"), false));
        // The shares are read from the posted body and not from the model, so this also covers
        // what the save writes out.
        run(s.c->onSaveSale(s.c->sale()));
        const Json body = s.station->lastSaveBody();
        QCOMPARE(str(body["discount_code"]), QStringLiteral("10%"));
        QCOMPARE(str(body["discount_note"]), QStringLiteral("vip"));
        QCOMPARE(str(body["sale_discount_type"]), QStringLiteral("Percent"));
        QCOMPARE(body["sale_discount_value"].get<double>(), 10.0);
        const auto shares = savedShares(body);
        QCOMPARE(shares.value(202), qMakePair(0.0, 50.0));
        QCOMPARE(shares.value(101), qMakePair(10.0, 0.0));
        QCOMPARE(shares.value(203), qMakePair(10.0, 0.0));
        // 7 + 1.5 + 3 can share the bill discount; 202 has its own.
        QCOMPARE(s.c->sale().get_discountable_amount(), 11.5);
        QVERIFY(qFuzzyCompare(s.c->sale().get_sale_discount_amount(), 1.15));
        QCOMPARE(lastHistory(s.c)->title, QStringLiteral("Bill Discount"));
        QCOMPARE(lastHistory(s.c)->note, QStringLiteral("vip"));
    }

    void anAmountIsSharedAsAPercentOfTheDiscountableLines()
    {
        // Round prices make the share easy to follow: 120 + 80 = 200 can be discounted, and 10 of
        // 200 is 5 %, so both lines carry 5.0 although one costs more than the other.
        linesOf(s.c) = { pricedLine(101, 120, 1), pricedLine(201, 80, 2) };
        s.c->sale.refresh();
        QVERIFY(s.c->onDiscountConfirm(choice("Amount", 10, false, "2", "ignored"), std::nullopt, false));
        run(s.c->onSaveSale(s.c->sale()));
        const Json body = s.station->lastSaveBody();
        QCOMPARE(str(body["sale_discount_type"]), QStringLiteral("Amount"));
        QCOMPARE(str(body["discount_code"]), QString());
        QCOMPARE(body["sale_discount_value"].get<double>(), 10.0);
        const auto shares = savedShares(body);
        QCOMPARE(shares.value(101), qMakePair(5.0, 0.0));
        QCOMPARE(shares.value(201), qMakePair(5.0, 0.0));
        QCOMPARE(s.c->sale().get_sale_discount_amount(), 10.0);
    }

    void productGroupsGiveTheLinesTheirOwnDiscount()
    {
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 10, true, "", "10%"), QStringLiteral("vip"), false));
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 20, false, "2", "20%"), QStringLiteral("drinks"), false));
        run(s.c->onSaveSale(s.c->sale()));
        const Json body = s.station->lastSaveBody();
        // The bill's own fields stay those of the bill discount.
        QCOMPARE(str(body["discount_code"]), QStringLiteral("10%"));
        QCOMPARE(str(body["discount_note"]), QStringLiteral("vip"));
        QCOMPARE(body["sale_discount_value"].get<double>(), 10.0);
        const auto shares = savedShares(body);
        QCOMPARE(shares.value(101), qMakePair(10.0, 0.0));
        for (int drink : { 201, 202, 203 })
            QCOMPARE(shares.value(drink), qMakePair(0.0, 20.0));
        // The code and note of a group discount are stored on the lines it reaches, so they are
        // looked up on one of the drinks.
        for (const Json &l : body["sale_products"]) {
            if (l["product_id"] == 202) {
                QCOMPARE(str(l["discount_code"]), QStringLiteral("20%"));
                QCOMPARE(str(l["discount_note"]), QStringLiteral("drinks"));
            }
        }
    }

    void zeroOnAllGroupsClearsBothLevelsWithoutHistory()
    {
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 10, true, "", "10%"), std::nullopt, false));
        // Groups 1 and 2 together give lines a discount of their own on top of the bill's, so that
        // both levels hold something to clear.
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 20, false, "1,2"), std::nullopt, false));
        const size_t entries = s.c->sale().get_histories().size();
        // Zero with the all-groups flag is the removal. It succeeds like any other discount but
        // adds no history entry, which is why the entries are counted just before it.
        QVERIFY(s.c->onDiscountConfirm(choice("Amount", 0, true), std::nullopt, false));
        QCOMPARE(s.c->sale().get_histories().size(), entries);
        run(s.c->onSaveSale(s.c->sale()));
        const Json body = s.station->lastSaveBody();
        QCOMPARE(body["sale_discount_value"].get<double>(), 0.0);
        QCOMPARE(str(body["discount_code"]), QString());
        QVERIFY(body["discount_note"].is_null());
        for (const Json &l : body["sale_products"]) {
            QCOMPARE(l["sale_discount_value"].get<double>(), 0.0);
            QCOMPARE(l["sale_product_discount_value"].get<double>(), 0.0);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("emptyBill"); // every line is voided: nothing can be discounted
        QTest::addColumn<bool>("refused");
        // The limit is inclusive: 13.51 is one cent over the 13.5 that can be discounted and is
        // refused, while exactly 13.5 passes. On an empty bill the limit is 0, so 1.0 is refused
        // and 0.0 still goes through.
        QTest::newRow("over the discountable 13.5") << 13.51 << false << true;
        QTest::newRow("all of it") << 13.5 << false << false;
        QTest::newRow("anything on nothing") << 1.0 << true << true;
        QTest::newRow("nothing on nothing") << 0.0 << true << false;
    }
    void refusals()
    {
        QFETCH(double, amount);
        QFETCH(bool, emptyBill);
        QFETCH(bool, refused);
        if (emptyBill) {
            // The lines are voided and not removed, so the bill still has lines but none that
            // counts towards the discountable amount.
            for (SaleProductModel &l : linesOf(s.c))
                l.is_deleted = true;
        }
        // Opens the dialog first, because the outcome also shows in it: a refusal leaves it open
        // so another amount can be entered, and an accepted amount closes it.
        s.c->_onDiscount(std::nullopt);
        // Taken after the dialog is opened, so that the comparison covers only what the confirm
        // itself changes.
        const QString before = json::dump(s.c->sale().toJson());
        QCOMPARE(s.c->onDiscountConfirm(choice("Amount", amount, false)), !refused);
        if (refused) {
            QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Warning);
            QCOMPARE(s.ui().lastSnackbar().message,
                QStringLiteral("Discount amount cannot be more than the amount that can be discounted."));
            QCOMPARE(json::dump(s.c->sale().toJson()), before);
            QVERIFY(s.ui().isDialogOpen());
        } else {
            QCOMPARE(s.c->sale().get_sale_discount_amount(), amount);
            QVERIFY(!s.ui().isDialogOpen());
        }
    }

    // Every way a discount reaches the bill keeps it between nothing off and all of it off. The bill is
    // 7 + 1.5 + 2 + 3 (13.50, total 15.59); line 101 is the 7.00 one.
    void aDiscountOutOfItsBoundsIsNeverApplied_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("applied");
        const QString pc = QStringLiteral("Percent");
        const QString amt = QStringLiteral("Amount");
        // The rows sit on both sides of the limits for each path. Over 100 % or over the price
        // would push an amount below zero, and a negative value would raise the bill; exactly 100
        // %, 13.5 on the bill and 7.00 on the 7.00 line are still allowed.
        QTest::newRow("card 150 %") << "card" << pc << 150.0 << false;
        QTest::newRow("card -50 %") << "card" << pc << -50.0 << false;
        QTest::newRow("card amount -5") << "card" << amt << -5.0 << false;
        QTest::newRow("card 100 %") << "card" << pc << 100.0 << true;
        QTest::newRow("card amount of the whole bill") << "card" << amt << 13.5 << true;
        QTest::newRow("bill 120 %") << "bill" << pc << 120.0 << false;
        QTest::newRow("bill -1 %") << "bill" << pc << -1.0 << false;
        QTest::newRow("bill amount -5") << "bill" << amt << -5.0 << false;
        QTest::newRow("bill 100 %") << "bill" << pc << 100.0 << true;
        QTest::newRow("groups 150 %") << "groups" << pc << 150.0 << false;
        QTest::newRow("groups 100 %") << "groups" << pc << 100.0 << true;
        QTest::newRow("line amount 1000 on 7.00") << "line" << amt << 1000.0 << false;
        QTest::newRow("line amount -1") << "line" << amt << -1.0 << false;
        QTest::newRow("line 101 %") << "line" << pc << 101.0 << false;
        QTest::newRow("line amount 7.00 on 7.00") << "line" << amt << 7.0 << true;
        QTest::newRow("promotion amount 1e6") << "promotion" << amt << 1e6 << false;
        QTest::newRow("promotion -20 %") << "promotion" << pc << -20.0 << false;
        QTest::newRow("promotion 20 %") << "promotion" << pc << 20.0 << true;
    }
    void aDiscountOutOfItsBoundsIsNeverApplied()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(double, value);
        QFETCH(bool, applied);
        const int i = indexOf(s.c, 101);
        // The total before any discount is the upper bound for the check after it. It is higher
        // than the 13.5 subtotal, so the two must not be swapped.
        const double total = s.c->sale().get_total_amount();
        QVERIFY(qFuzzyCompare(s.c->sale().get_sub_total(), 13.5));
        QCOMPARE(linesOf(s.c)[i].get_sub_total(), 7.0);
        const QString before = json::dump(s.c->sale().toJson());
        // Only the groups path clears the all-groups flag, since with it set the percent would
        // become a bill discount. The type is filled in on the next line because the helper takes
        // a C string and the row holds a QString.
        SaleDiscountSelectedModel d = choice("", value, path != QLatin1String("groups"), "", "");
        d.discountType = type;
        if (path == QLatin1String("card")) {
            // The card has no confirm call of its own: its code is submitted in the product
            // search, with the feature switched on and the card already in the back office. The
            // result arrives later, hence the settle before anything is compared.
            setFeature(QStringLiteral("MSC"), true);
            s.station->bo->collection(QStringLiteral("CustomerCard")).push_back(memberCard("BOUND1", type, value));
            run(s.c->onSearchProductSubmitted(QStringLiteral("BOUND1")));
            QVERIFY(s.settle());
        } else if (path == QLatin1String("bill")) {
            QCOMPARE(s.c->onDiscountConfirm(d, std::nullopt, false), applied);
        } else if (path == QLatin1String("groups")) {
            d.productGroupIds = QStringLiteral("1,2");
            QCOMPARE(s.c->onDiscountConfirm(d, std::nullopt, false), applied);
        } else if (path == QLatin1String("line")) {
            QCOMPARE(s.c->onDiscountConfirm(d, std::nullopt, false, i), applied);
        } else {
            // A promotion is applied when its line is selected. The list is global to the
            // application, so it is emptied right after the selection and cannot discount lines in
            // later tests.
            App::discountPromotionList = { promotionFor(linesOf(s.c)[i], type, value) };
            s.c->selectSaleProductAt(i);
            App::discountPromotionList.clear();
        }
        const double after = s.c->sale().get_total_amount();
        // Checked for accepted and refused rows alike. The small allowance above the old total is
        // for floating point noise only.
        QVERIFY2(after >= 0 && after <= total + 1e-9, qPrintable(QString::number(after)));
        if (applied) {
            QVERIFY(json::dump(s.c->sale().toJson()) != before);
            QVERIFY(after < total);
            return;
        }
        // Refused, and the cashier is told why; the bill is as it was.
        QCOMPARE(json::dump(s.c->sale().toJson()), before);
        QVERIFY(!s.ui().snackbars.isEmpty());
        QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Warning);
    }

    void aPercentWithoutGroupsIsRefusedAndCloses()
    {
        s.c->_onDiscount(std::nullopt);
        const QString before = json::dump(s.c->sale().toJson());
        // No groups and no all-groups flag leave a percent with nothing to apply to. Unlike an
        // amount that is too high, this refusal closes the dialog.
        s.c->onDiscountConfirm(choice("Percent", 10, false));
        QCOMPARE(s.ui().lastSnackbar().title, QStringLiteral("Disc. on Bill"));
        QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Please select product group to apply discount."));
        QCOMPARE(json::dump(s.c->sale().toJson()), before);
        QVERIFY(!s.ui().isDialogOpen());
    }

    void aLineDiscountTakesTheLineOutOfTheBillDiscountAndBack_data()
    {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<double>("restored");
        // The 2.00 is spread over all four lines, which makes about 14.81 % per line.
        QTest::newRow("percent bill discount") << "Percent" << 10.0;
        // 2 over 7 + 1.5 + 2 + 3
        QTest::newRow("amount bill discount") << "Amount" << 2 / 13.5 * 100;
    }
    void aLineDiscountTakesTheLineOutOfTheBillDiscountAndBack()
    {
        QFETCH(QString, billType);
        QFETCH(double, restored);
        const bool percent = billType == QLatin1String("Percent");
        QVERIFY(s.c->onDiscountConfirm(
            choice(percent ? "Percent" : "Amount", percent ? 10 : 2, true), std::nullopt, false));
        const int i = indexOf(s.c, 202);
        QVERIFY(s.c->onDiscountConfirm(choice("Amount", 1, false), QStringLiteral("bent"), false, i));
        QCOMPARE(linesOf(s.c)[i].sale_discount_value, 0.0);
        QCOMPARE(linesOf(s.c)[i].get_sale_product_discount_amount(), 1.0);
        QCOMPARE(lastHistory(s.c)->title, QStringLiteral("Item Discount"));
        QCOMPARE(lastHistory(s.c)->amount, 1.0);
        // Zero on a single line removes its own discount, and the line has to rejoin the bill
        // discount. For the amount, the share must again be worked out over 13.5 with this line
        // included; over the other 11.5 it would be about 17.39 %.
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 0, false), std::nullopt, false, i));
        QCOMPARE(*linesOf(s.c)[i].sale_product_discount_type, QStringLiteral("Percent"));
        QVERIFY(qFuzzyCompare(linesOf(s.c)[i].sale_discount_value, restored));
    }

    void aDiscountBelowTheCouponHoldsIt()
    {
        SaleModel &bill = s.c->sale.raw();
        // Read before the discount and used as the coupon's amount, so the coupon starts out
        // covering the bill exactly. After 10 % off, the coupon counts only up to the new, lower
        // total and the amount due stays 0 instead of going negative.
        const double applied = bill.temp_total_amount();
        bill.coupon_voucher_amount = applied;
        bill.coupon_number = QStringLiteral("CPV0001");
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 10, true), std::nullopt, false));
        // The coupon still pays the whole bill, now less than it was applied for.
        QVERIFY(s.c->sale().couponAmount() < applied);
        QCOMPARE(s.c->sale().couponAmount(), s.c->sale().temp_total_amount());
        QCOMPARE(s.c->sale().get_total_amount(), 0.0);
        QCOMPARE(s.c->sale().coupon_number, QStringLiteral("CPV0001"));
    }

    // --- the openers

    void openersOpenTheFormPastTheGate_data()
    {
        QTest::addColumn<bool>("item");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("gate"); // off, pin, refused
        // Two targets, two screen sizes and three gates give twelve rows, each named after its
        // combination.
        for (bool item : { false, true }) {
            for (bool phone : { false, true }) {
                for (const char *gate : { "off", "pin", "refused" })
                    QTest::addRow("%s, %s, gate %s", item ? "item" : "bill", phone ? "phone" : "large", gate)
                        << item << phone << gate;
            }
        }
    }
    void openersOpenTheFormPastTheGate()
    {
        QFETCH(bool, item);
        QFETCH(bool, phone);
        QFETCH(QString, gate);
        // In the refused rows the setting stays at 0, so no PIN is asked and the refusal comes
        // from the permissions of the user set below.
        setSetting(item ? 33 : 30, gate == QLatin1String("pin") ? QStringLiteral("1") : QStringLiteral("0"));
        if (gate == QLatin1String("pin"))
            home_fixture::answerPinWith(s.ui(), kManagerPin);
        if (gate == QLatin1String("refused"))
            setOrderUser(QStringLiteral("dara"));
        select(s.c, 202);
        if (item)
            run(phone ? s.c->onSmallScreenDiscountItemPressed() : s.c->onDiscountItemPressed());
        else if (phone)
            run(s.c->onSmallScreenBillDiscountPressed());
        else
            s.c->onBillDiscountPressed();
        // The large-screen bill opener is called without run, so its result is awaited here; the
        // other three pass through the same wait.
        QVERIFY(s.settle());

        const QString name = phone ? sale_discount_sheet::name : sale_discount_dialog::name;
        const FakeUi::Opened *form = s.ui().lastOpened(name);
        if (gate == QLatin1String("refused")) {
            QVERIFY(!form);
            QCOMPARE(s.ui().lastSnackbar().message,
                translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
            return;
        }
        QVERIFY(form);
        QCOMPARE(s.ui().lastOpened(QStringLiteral("authorize")) != nullptr, gate == QLatin1String("pin"));
        // After a PIN the authorising user is the manager who entered it; without one it is the
        // signed-in admin.
        QCOMPARE(App::authUserName, gate == QLatin1String("pin") ? QStringLiteral("manager") : QStringLiteral("admin"));
        // The item argument is what tells the form whether it works on a line or on the bill. The
        // sheet is read with the dialog's key, so both must go on sharing it.
        QCOMPARE(form->args.contains(sale_discount_dialog::argSaleProduct), item);
        if (!phone) {
            QCOMPARE(form->args.value(sale_discount_dialog::argTitle).toString(),
                item ? QStringLiteral("Discount Item (") + *linesOf(s.c)[indexOf(s.c, 202)].product_name_en
                        + QStringLiteral(")")
                     : QStringLiteral("Disc. on Bill"));
        }
    }

    void thePhoneBillDiscountIsRefusedOnAPrintedBill()
    {
        // Set directly on the model, so the test needs no real print. The refusal has to come
        // before the sheet opens, not when it is accepted.
        s.c->sale.raw().is_print_invoice = true;
        run(s.c->onSmallScreenBillDiscountPressed());
        QVERIFY(!s.ui().lastOpened(sale_discount_sheet::name));
        QCOMPARE(s.ui().lastSnackbar().title, QStringLiteral("Disc. on Bill"));
        QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("please_cancel_print_bill")));
    }

    void acceptAppliesTheLastReportAfterTheReason_data()
    {
        QTest::addColumn<bool>("item");
        QTest::addColumn<QString>("reason"); // off, given, left
        for (bool item : { false, true }) {
            for (const char *reason : { "off", "given", "left" })
                QTest::addRow("%s, reason %s", item ? "item" : "bill", reason) << item << reason;
        }
    }
    void acceptAppliesTheLastReportAfterTheReason()
    {
        QFETCH(bool, item);
        QFETCH(QString, reason);
        setSetting(item ? 34 : 31, reason == QLatin1String("off") ? QStringLiteral("0") : QStringLiteral("1"));
        // An empty answer stands for a cashier who leaves the reason page without choosing. It has
        // to be set up before accept, which is what opens the page.
        answerReason(s.ui(), reason == QLatin1String("given") ? std::optional<QString>(kReason) : std::nullopt);
        select(s.c, 101);
        if (item)
            run(s.c->onDiscountItemPressed());
        else
            s.c->onBillDiscountPressed();
        // Copied, so the callbacks stay usable whatever the UI opens or closes later in the test.
        const FakeUi::Opened form = *s.ui().lastOpened(sale_discount_dialog::name);
        DiscountController *d = openForm(form);
        pressPercentCode(d, form, QStringLiteral("20%"));
        form.args.value(sale_discount_dialog::argOnAccept).value<UiCallback>()();
        QVERIFY(s.settle());

        // Looked up only after everything has settled, so the reference points at the line as the
        // accept left it.
        const SaleProductModel &rice = linesOf(s.c)[indexOf(s.c, 101)];
        if (reason == QLatin1String("left")) {
            // Nothing changes; the form closed before the reason page opened, which would lie under it.
            QVERIFY(!s.ui().isDialogOpen());
            QCOMPARE(s.c->sale().sale_discount_value, 0.0);
            QCOMPARE(rice.sale_product_discount_value, 0.0);
            return;
        }
        if (reason == QLatin1String("given")) {
            const QVariantMap picker = s.ui().lastOpened(note_screen::route)->args;
            QCOMPARE(picker.value(note_screen::argCategoryNoteId).toInt(), 12);
            QVERIFY(picker.value(note_screen::argIsRequired).toBool());
        } else {
            QVERIFY(!s.ui().lastOpened(note_screen::route));
        }
        // Without the reason step the expected note is empty. The history note is optional, and
        // its value_or check below treats a missing note like an empty one.
        const QString note = reason == QLatin1String("given") ? kReason : QString();
        if (item) {
            QCOMPARE(rice.sale_product_discount_value, 20.0);
            QCOMPARE(rice.discount_code, QStringLiteral("20%"));
            QCOMPARE(rice.discount_note, note);
            QCOMPARE(lastHistory(s.c)->title, QStringLiteral("Item Discount"));
        } else {
            QCOMPARE(s.c->sale().sale_discount_value, 20.0);
            QCOMPARE(s.c->sale().discount_code, QStringLiteral("20%"));
            QCOMPARE(s.c->sale().discount_note, note);
            QCOMPARE(rice.sale_discount_value, 20.0);
            QCOMPARE(lastHistory(s.c)->title, QStringLiteral("Bill Discount"));
        }
        QCOMPARE(lastHistory(s.c)->note.value_or(QString()), note);
        // The dialog has closed and the next opening starts a fresh form.
        QVERIFY(!s.ui().isDialogOpen());
        QVERIFY(!Registry::instance().find<DiscountController>());
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
    }

    void acceptingAnUntouchedFormRemovesTheBillDiscount()
    {
        QVERIFY(s.c->onDiscountConfirm(choice("Percent", 10, true, "", "10%"), std::nullopt, false));
        s.c->onBillDiscountPressed();
        const FakeUi::Opened form = *s.ui().lastOpened(sale_discount_dialog::name);
        // The only report is the one sent on opening, before any code is pressed. Accepting it
        // leaves value 0 and no code, so the 10 % applied earlier is gone. Setting 31 is 0, so no
        // reason is asked and the bill can be checked straight after the callback.
        openForm(form);
        form.args.value(sale_discount_dialog::argOnAccept).value<UiCallback>()();
        QCOMPARE(s.c->sale().sale_discount_value, 0.0);
        QCOMPARE(s.c->sale().discount_code, QString());
    }

    void cancelAppliesNothingAndDropsTheForm()
    {
        s.c->onBillDiscountPressed();
        const FakeUi::Opened form = *s.ui().lastOpened(sale_discount_dialog::name);
        DiscountController *d = openForm(form);
        // The 10 % is reported before the cancel, so the test shows that a reported choice alone
        // does not touch the bill.
        pressPercentCode(d, form, QStringLiteral("10%"));
        form.args.value(sale_discount_dialog::argOnCancel).value<UiCallback>()();
        QVERIFY(!s.ui().isDialogOpen());
        QVERIFY(!Registry::instance().find<DiscountController>());
        QCOMPARE(s.c->sale().sale_discount_value, 0.0);
    }

    void thePhoneSheetAcceptsAndCloses()
    {
        run(s.c->onSmallScreenBillDiscountPressed());
        const FakeUi::Opened sheet = *s.ui().lastOpened(sale_discount_sheet::name);
        DiscountController *d = openForm(sheet);
        pressPercentCode(d, sheet, QStringLiteral("10%"));
        // The sheet takes the same helpers as the dialog, but it is a bottom sheet to the UI, so
        // its closing is checked with isBottomSheetOpen and not with isDialogOpen.
        sheet.args.value(sale_discount_sheet::argOnAccept).value<UiCallback>()();
        QVERIFY(s.settle());
        QCOMPARE(s.c->sale().sale_discount_value, 10.0);
        QVERIFY(!s.ui().isBottomSheetOpen());
        QVERIFY(!Registry::instance().find<DiscountController>());
    }

private:
    // Opened in init and closed in cleanup, so its controller and UI must not be used outside a
    // running test.
    GuardedStation s;
    FakeUi &ui() { return s.ui(); }
};

// A class with Q_OBJECT that is defined in a source file needs its generated moc file included in
// that same file, as done below; without it the slots have no meta-object and the build fails.
ORLIX_REGISTER_TEST(TstSaleDiscounts)
#include "tst_sale_discounts.moc"
