// The bill's customer, membership card and coupon voucher against the back office's cards and vouchers:
// the card dialog on the open bill, the card list's pages, picking and removing the customer, and coupons
// from the dialog and from the product search.

#include "core/controllers/customer_controller/customer_picker.h"
#include "core/app/registry.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "core/controllers/sale_controllers/sale_apply_coupon_voucher_controller.h"
#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "core/controllers/sale_controllers/sale_membership_card_controller.h"
#include "core/controllers/sale_controllers/sale_membership_card_filter_controller.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Id of the customer whom card 1001 brings onto the bill. The card tests expect it as customer_id,
// and picking it again in the customer picker counts as the holder again.
const QString kVanna = QStringLiteral("c0000002-0000-4000-8000-000000000002");
const QString kRithy = QStringLiteral("c0000003-0000-4000-8000-000000000003");

// Pads n to four decimal digits, so that the first group keeps its eight characters: voucherId(6)
// gives c7100006-0000-4000-8000-000000000000. It must match the ids of the loaded vouchers, as the
// tests compare a bill's coupon_voucher_id with it.
QString voucherId(int n)
{
    return QStringLiteral("c710%1-0000-4000-8000-000000000000").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

// The slots share one station. Qt Test calls init and cleanup around each test function and each
// row of its data, so a card, voucher or void put on the bill by one row is not carried into the
// next.
class TstSaleBillCustomer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init, so the locator is ready when the first station opens.
    void initTestCase() { setupLocator(); }
    // The station has to be open before its back office can be given the cards and vouchers. A
    // QVERIFY that fails here leaves init at once, and Qt Test then skips the test function.
    void init()
    {
        QVERIFY(s.open());
        s.station->bo->loadCardsAndVouchers();
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
        setFeature(QStringLiteral("MSC"), true);
        // The coupon lookup from the search depends on this feature: theSearchLooksNoCouponUp
        // switches it off and then expects no request at all.
        setFeature(QStringLiteral("CPV"), true);
        setSetting(30, QStringLiteral("0"));
        // The voucher messages expected below carry this pattern with the code filled in, such as
        // "No. CPV1003". Changing the text here changes those messages too.
        setSetting(119, QStringLiteral("No. [CODE]"));
    }
    // Qt Test calls this after a failed test as well, so the station is closed even when a QVERIFY
    // leaves the test early.
    void cleanup() { s.close(); }

    // --- membership card

    void aCardPutsItsDiscountAndHolderOnTheBill()
    {
        // The press opens the dialog in the fake UI, and the test then registers the dialog's
        // controller itself. From there the card takes two steps: the submit looks the code up,
        // and accept puts the card found on the bill.
        s.c->onMembershipCardPressed();
        QVERIFY(s.ui().lastOpened(membership_card_routes::cardDialog));
        auto *card = Registry::instance().put<SaleMembershipCardController>();
        // Scanning is off while the card is being entered. It is checked again after the
        // controller is removed below, when it has to be back on.
        QVERIFY(!s.c->isScanEnabled());
        QVERIFY(run(card->onMembershipCardSubmited(QStringLiteral("1001"))));
        run(card->onAcceptPressed());

        const SaleModel &bill = s.c->sale();
        // The bill does not hold the bare card code: MSC_ is put before it, so 1001 becomes
        // MSC_1001. The customer tests below tell by this code whether the card is still on the
        // bill.
        QCOMPARE(bill.discount_code, QStringLiteral("MSC_1001"));
        QCOMPARE(bill.discount_note, QStringLiteral("Gold"));
        QCOMPARE(bill.sale_discount_value, 10.0);
        QCOMPARE(bill.customer_id, kVanna);
        QCOMPARE(bill.customer_code, QStringLiteral("CUS-000002"));
        QCOMPARE(lastHistory(s.c)->title, QStringLiteral("Bill Discount"));
        QVERIFY(!s.ui().isDialogOpen());
        Registry::instance().remove<SaleMembershipCardController>();
        QVERIFY(s.c->isScanEnabled());

        // The save is run to its end before the body is read, so the checks see what the back
        // office received and not just the model in memory.
        run(s.c->onSaveSale(s.c->sale()));
        const Json body = s.station->lastSaveBody();
        QCOMPARE(str(body["discount_code"]), QStringLiteral("MSC_1001"));
        QCOMPARE(str(body["customer_id"]), kVanna);
        for (const Json &l : body["sale_products"]) {
            // A line without is_deleted counts as not voided. Voided lines are passed over, and
            // each remaining line must carry the card's 10 itself, next to the code on the bill.
            if (!l.value("is_deleted", false))
                QCOMPARE(l["sale_discount_value"].get<double>(), 10.0);
        }
    }

    // Two kinds of refusal: a code the back office does not know, and a card it does know whose
    // date has passed. Each row names the exact snackbar, as the two differ in title and text.
    void cardsThatDoNotApply_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "9999"
                                 << "Not found"
                                 << "9999 membership not found";
        QTest::newRow("expired yesterday") << "1002"
                                           << "Membership Card"
                                           << "Card (1002) was expired.";
        // A card whose expiry is the midnight that began today is already refused. Vouchers are
        // treated differently: CPV1004 expires today and still applies.
        QTest::newRow("expired at midnight") << "1003"
                                             << "Membership Card"
                                             << "Card (1003) was expired.";
        // The slash and the question mark would split the address if they were sent as typed.
        // Encoded, the code goes out as 10%2F01%3Fx, while the message still shows it as entered.
        QTest::newRow("a code that is no path") << "10/01?x"
                                                << "Not found"
                                                << "10/01?x membership not found";
    }
    void cardsThatDoNotApply()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The whole bill is kept as text, so the comparison after accept catches a change to any
        // field that toJson writes, not just to the discount.
        const QString before = json::dump(s.c->sale().toJson());
        auto *card = Registry::instance().put<SaleMembershipCardController>();
        QVERIFY(!run(card->onMembershipCardSubmited(code)));
        QCOMPARE(s.ui().lastSnackbar().title, title);
        QCOMPARE(s.ui().lastSnackbar().message, message);
        // Accept is pressed although the lookup failed. It must find no usable card and leave the
        // bill as it was.
        run(card->onAcceptPressed());
        QCOMPARE(json::dump(s.c->sale().toJson()), before);
        // Since this is the last request, accept sent nothing different after the lookup.
        QCOMPARE(
            s.station->bo->requests().last().rawPath, QByteArray("CustomerCard/Get/") + QUrl::toPercentEncoding(code));
    }

    void cardDiscountsReachTheBillAsTheyAre_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("value");
        QTest::newRow("no expiry") << "1004"
                                   << "Percent" << 15.0;
        QTest::newRow("an amount") << "1005"
                                   << "Amount" << 3.0;
    }
    // Type and value are taken over without conversion: the card with an amount of 3 leaves
    // "Amount" and 3.0 on the bill, not a percentage worked out from the total.
    void cardDiscountsReachTheBillAsTheyAre()
    {
        QFETCH(QString, code);
        QFETCH(QString, type);
        QFETCH(double, value);
        auto *card = Registry::instance().put<SaleMembershipCardController>();
        QVERIFY(run(card->onMembershipCardSubmited(code)));
        run(card->onAcceptPressed());
        QCOMPARE(s.c->sale().sale_discount_type, type);
        QCOMPARE(s.c->sale().sale_discount_value, value);
        QCOMPARE(s.c->sale().discount_code, QStringLiteral("MSC_") + code);
    }

    void theCardListPagesByTenAndASearchStartsAgain()
    {
        Registry::instance().put<SaleMembershipCardController>();
        auto *list = Registry::instance().put<SaleMembershipCardFilterController>();
        // The list loads by itself when its controller is registered. That load must be over
        // before the request log is cleared, or its $skip would turn up among those of the search.
        QVERIFY(QTest::qWaitFor([&] { return !list->isLoading(); }, 5000));
        s.station->bo->clear();
        list->onSearchChanged(QStringLiteral("Paging"));
        // Not loading could also be true before the search has started, so the wait asks for the
        // new total of 25 as well.
        QVERIFY(QTest::qWaitFor([&] { return !list->isLoading() && list->totalCount() == 25; }, 5000));
        run(list->onPull());
        run(list->onPull());
        run(list->onPull()); // 30 rows asked for: nothing more to read
        // The search itself reads from 0 and the first two pulls from 10 and 20, which brings 10 +
        // 10 + 5 = 25 cards. The third pull would start at 30, past the total, and must send no
        // request.
        QStringList skips;
        for (const auto &r : s.station->bo->requestsTo(QStringLiteral("CustomerCard")))
            skips << r.queryItem(QStringLiteral("$skip"));
        QCOMPARE(skips, QStringList({ "0", "10", "20" }));
        QCOMPARE(list->customerCardList().size(), size_t(25));

        // The card that expires at today's midnight is still listed.
        list->onSearchChanged(QStringLiteral("Bronze"));
        QVERIFY(QTest::qWaitFor([&] { return !list->isLoading(); }, 5000));
        // A new search text starts from the first row again, although the search before it had
        // read up to 20.
        QCOMPARE(s.station->bo->lastRequest(QStringLiteral("CustomerCard"))->queryItem(QStringLiteral("$skip")),
            QStringLiteral("0"));
        QCOMPARE(list->customerCardList().size(), size_t(1));
        // Listing and applying follow different rules: the list shows this card, yet the check for
        // expiry already calls it expired.
        QVERIFY(SaleMembershipCardController::isExpired(list->customerCardList().front()));
    }

    // --- the customer

    void anotherCustomerDropsTheCardDiscount_data()
    {
        QTest::addColumn<QString>("picked"); // "" none
        QTest::addColumn<bool>("keepsCard");
        QTest::newRow("the holder again") << kVanna << true;
        QTest::newRow("another customer") << kRithy << false;
        QTest::newRow("no customer") << "" << false;
    }
    // Applies Vanna's card, opens the picker and then calls the picker's own callback the way its
    // screen would. Whether the card's code stays depends on whether the picked customer is the
    // holder.
    void anotherCustomerDropsTheCardDiscount()
    {
        QFETCH(QString, picked);
        QFETCH(bool, keepsCard);
        applyCard(QStringLiteral("1001"));
        // A number is put on the bill first so that its fate can be seen: Rithy's own phone
        // replaces it, and picking no customer clears it.
        s.c->sale.raw().phone_number = QStringLiteral("012 345 678");
        s.c->onSearchCustomerPressed();
        const FakeUi::Opened *picker = s.ui().lastOpened(customer_picker::route);
        QVERIFY(picker);
        QCOMPARE(s.ui().currentRoute(), customer_picker::route);
        // Left invalid when no customer is picked, which is how the callback is told to take the
        // customer off. Otherwise it holds the customer as JSON text.
        QVariant chosen;
        if (!picked.isEmpty())
            chosen = json::dump(*s.station->bo->store().findById(QStringLiteral("Customer"), picked));
        picker->args.value(customer_picker::argOnCustomerPressed).value<UiValueCallback>()(chosen);

        const SaleModel &bill = s.c->sale();
        // value_or treats a field that was reset and one that was set to empty text alike, so the
        // test does not depend on which of the two the controller leaves.
        QCOMPARE(bill.discount_code.value_or(QString()), keepsCard ? QStringLiteral("MSC_1001") : QString());
        QCOMPARE(bill.discount_note.value_or(QString()), keepsCard ? QStringLiteral("Gold") : QString());
        // The card's share stays on the lines; only its code and note go.
        QCOMPARE(bill.sale_discount_value, 10.0);
        QCOMPARE(bill.customer_id.value_or(QString()), picked);
        if (picked == kRithy) {
            // The expected name and phone are worked out by the model from the same JSON the
            // callback received, so the test does not repeat how a customer's name is put
            // together.
            const CustomerModel rithy
                = CustomerModel::fromJson(chosen.toString().isEmpty() ? Json() : json::parse(chosen.toString()));
            QVERIFY(bill.customer_name.value_or(QString()).contains(QStringLiteral("Rithy Kim")));
            QCOMPARE(bill.customer_name, rithy.getCustomerName());
            QCOMPARE(bill.customer_code, QStringLiteral("CUS-000003"));
            QCOMPARE(bill.phone_number, rithy.phone());
        }
        if (picked.isEmpty())
            QVERIFY(!bill.phone_number);
        // A pick ends the picker: the sale screen is current again and no CustomerController is
        // left in the registry.
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
        QVERIFY(!Registry::instance().find<CustomerController>());
    }

    // The callback for a saved customer follows other rules than the one for a pick. Rithy
    // replaces Vanna on the bill, but MSC_1001 stays although he is not its holder, and the picker
    // remains the current screen.
    void aCustomerSavedInThePickerGoesOnTheBillAndThePickerStays()
    {
        applyCard(QStringLiteral("1001"));
        s.c->onSearchCustomerPressed();
        const FakeUi::Opened *picker = s.ui().lastOpened(customer_picker::route);
        picker->args.value(customer_picker::argOnSavedCustomerChanged)
            .value<UiValueCallback>()(json::dump(*s.station->bo->store().findById(QStringLiteral("Customer"), kRithy)));
        QCOMPARE(s.c->sale().customer_id, kRithy);
        QCOMPARE(s.c->sale().discount_code, QStringLiteral("MSC_1001"));
        QCOMPARE(s.ui().currentRoute(), customer_picker::route);
    }

    void removingTheCustomer_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("dropsCard");
        QTest::newRow("a card with its name") << "Gold" << true;
        QTest::newRow("a card without a note") << "" << false;
    }
    // The removal goes by the note the card left. With "Gold" the card's code goes along with the
    // customer, while with an empty note the code stays on the bill.
    void removingTheCustomer()
    {
        QFETCH(QString, note);
        QFETCH(bool, dropsCard);
        applyCard(QStringLiteral("1001"));
        // Overwritten after the card was applied, since applying it writes the card's own note.
        s.c->sale.raw().discount_note = note;
        s.c->sale.raw().phone_number = QStringLiteral("012 345 678");
        s.c->onRemoveCustomerPressed();
        const SaleModel &bill = s.c->sale();
        QCOMPARE(bill.discount_code.value_or(QString()), dropsCard ? QString() : QStringLiteral("MSC_1001"));
        QVERIFY(!bill.customer && !bill.customer_id && !bill.customer_code && !bill.customer_name);
        // The phone outlives the removal, unlike in the picker, where choosing no customer clears
        // it.
        QCOMPARE(bill.phone_number, QStringLiteral("012 345 678"));
    }

    // --- coupon vouchers

    void aCouponCodeFromTheSearch_data()
    {
        // notACoupon is the expected return value: true means that the code was not taken as a
        // voucher. An expired or short voucher still gives false, because the code was recognised.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("notACoupon");
        QTest::addColumn<QString>("outcome"); // applied, short, expired, none
        QTest::newRow("enough credit") << "CPV1001" << false << "applied";
        QTest::newRow("short of credit") << "CPV1002" << false << "short";
        QTest::newRow("unknown") << "NOPE" << true << "none";
        QTest::newRow("expired yesterday") << "CPV1003" << false << "expired";
        QTest::newRow("expires today") << "CPV1004" << false << "applied";
        // An unlimited voucher is not held to its date, so it applies where CPV1003 is refused.
        QTest::newRow("unlimited, long past its date") << "CPV1005" << false << "applied";
        QTest::newRow("a code with / and ?") << "A/B?1" << false << "applied";
    }
    void aCouponCodeFromTheSearch()
    {
        QFETCH(QString, code);
        QFETCH(bool, notACoupon);
        QFETCH(QString, outcome);
        const double total = s.c->sale().temp_total_amount();
        // CPV1002 has a credit of 1.0 left. With a total of 1 or less it would cover the bill, and
        // the row for a short credit would prove nothing.
        QVERIFY(total > 1);
        QCOMPARE(run(s.c->onApplyCouponVoucher(code)), notACoupon);
        QCOMPARE(s.station->bo->requests().last().rawPath,
            QByteArray("CouponVoucher/Code/") + QUrl::toPercentEncoding(code));
        const SaleModel &bill = s.c->sale();
        if (outcome == QLatin1String("applied")) {
            // The voucher is charged the bill's total and not its whole credit, which brings the
            // amount to pay down to 0.
            QCOMPARE(bill.coupon_voucher_amount, total);
            QCOMPARE(bill.get_total_amount(), 0.0);
            QVERIFY(bill.coupon_voucher_id && bill.coupon_number == code);
            QVERIFY(s.ui().snackbars.isEmpty());
            return;
        }
        QCOMPARE(bill.coupon_voucher_amount, 0.0);
        // An unknown code stays silent here, since it was typed into the product search. In the
        // coupon dialog the same code brings up an error text.
        if (outcome == QLatin1String("none")) {
            QVERIFY(s.ui().snackbars.isEmpty());
        } else if (outcome == QLatin1String("expired")) {
            QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Error);
            QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Coupon was expired. (No. CPV1003)"));
        } else {
            QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Warning);
            QCOMPARE(s.ui().lastSnackbar().message,
                QStringLiteral("Coupon not enough credit balance\nRemain credit balance: ")
                    + App::mainCurrencyFormat(1.0));
        }
    }

    void theSearchLooksNoCouponUp_data()
    {
        QTest::addColumn<bool>("feature");
        QTest::addColumn<bool>("emptyBill");
        QTest::newRow("vouchers off") << false << false;
        QTest::newRow("nothing to pay") << true << true;
    }
    void theSearchLooksNoCouponUp()
    {
        QFETCH(bool, feature);
        QFETCH(bool, emptyBill);
        setFeature(QStringLiteral("CPV"), feature);
        if (emptyBill) {
            // Voiding each line leaves nothing to pay without removing the lines from the bill.
            for (SaleProductModel &l : linesOf(s.c))
                l.is_deleted = true;
        }
        QVERIFY(run(s.c->onApplyCouponVoucher(QStringLiteral("CPV1001"))));
        // The result alone could also come from a lookup that found nothing, so the log has to
        // show that no request was sent.
        QVERIFY(s.station->bo->requestsTo(QStringLiteral("CouponVoucher/Code/CPV1001")).isEmpty());
    }

    // The credit of a voucher already on the bill is its balance plus the amount the bill took
    // from it before. Here that is 0 + total, which just covers the total, so the voucher applies
    // although its balance is used up.
    void theBillsOwnVoucherCountsItsEarlierAmount()
    {
        SaleModel &bill = s.c->sale.raw();
        const double total = bill.temp_total_amount();
        bill.temp_coupon_voucher_id = voucherId(6); // balance 0 on the server
        bill.temp_coupon_voucher_amount = total;
        QVERIFY(!run(s.c->onApplyCouponVoucher(QStringLiteral("CPV1006"))));
        QCOMPARE(s.c->sale().coupon_voucher_amount, total);

        // Another voucher with nothing left is refused, its credit shown as 0.
        auto *dialog = Registry::instance().put<SaleApplyCouponVoucherController>();
        QVERIFY(run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1002"))));
        // Emptied in the loaded copy, as the back office gives this voucher a credit of 1. It is
        // not the bill's earlier voucher, so nothing is added and the credit reads 0.
        dialog->couponVoucher.raw()->total_balance = 0;
        QCOMPARE(dialog->couponCreditBalance(), App::mainCurrencyFormat(0.0));
        QVERIFY(run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1006"))));
        QCOMPARE(dialog->couponCreditBalance(), App::mainCurrencyFormat(total));
    }

    void theCouponDialog()
    {
        run(s.c->onApplyCouponVoucherPressed());
        QVERIFY(s.ui().lastOpened(sale_coupon_voucher_dialog::name));
        auto *dialog = Registry::instance().put<SaleApplyCouponVoucherController>();
        const double total = s.c->sale().temp_total_amount();

        // Not found: the typed code stays on the card, without accept.
        QVERIFY(!run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("NOPE"))));
        QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Invalid coupon number: (No. NOPE)"));
        QCOMPARE(dialog->couponVoucher()->coupon_number, QStringLiteral("NOPE"));
        QVERIFY(!dialog->canAccept());

        // Short of credit: a warning, and the dialog stays.
        s.ui().finishSnackbars();
        // The lookup succeeds although the credit is too small. Credit is compared with the total
        // at accept, which is where the warning comes from.
        QVERIFY(run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1002"))));
        run(dialog->onAcceptPressed());
        QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Warning);
        QVERIFY(s.ui().isDialogOpen());
        QCOMPARE(s.c->sale().coupon_voucher_amount, 0.0);

        // Expired: refused at the lookup and again at accept.
        s.ui().finishSnackbars();
        QVERIFY(!run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1003"))));
        // The expired voucher was found, so accept stays enabled, unlike after an unknown code.
        // Accept therefore has to check the date once more.
        QVERIFY(dialog->canAccept());
        s.ui().finishSnackbars();
        run(dialog->onAcceptPressed());
        // This text has a blank after the bracket, and the one from the search has none. Both are
        // compared letter by letter.
        QCOMPARE(s.ui().lastSnackbar().message, QStringLiteral("Coupon was expired. ( No. CPV1003)"));
        QCOMPARE(s.c->sale().coupon_voucher_amount, 0.0);

        // Enough: the voucher pays the whole bill and the dialog closes.
        QVERIFY(run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1001"))));
        QCOMPARE(dialog->couponCreditBalance(), App::mainCurrencyFormat(500.0));
        run(dialog->onAcceptPressed());
        QCOMPARE(s.c->sale().coupon_voucher_id, voucherId(1));
        QCOMPARE(s.c->sale().coupon_voucher_amount, total);
        QVERIFY(!s.ui().isDialogOpen());

        // Removing it keeps the voucher's id.
        s.ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(s.c->onRemoveCouponPressed());
        QCOMPARE(s.ui().confirms.last().title, translate(QStringLiteral("remove_coupon")));
        QCOMPARE(s.c->sale().coupon_voucher_amount, 0.0);
        QVERIFY(!s.c->sale().coupon_number);
        QCOMPARE(s.c->sale().coupon_voucher_id, voucherId(1));
    }

    // Starts a delayed lookup and then a second one that overtakes it. The late answer has to be
    // dropped, or accept would charge a voucher other than the one last typed.
    void aLateVoucherLookupNeverReplacesALaterOne()
    {
        auto *dialog = Registry::instance().put<SaleApplyCouponVoucherController>();
        s.station->bo->failNext(QStringLiteral("CouponVoucher/Code/CPV1002"), BackOffice::Fault::delay(300));
        std::optional<bool> slow;
        dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1002")).then([&](bool r) { slow = r; });
        QVERIFY(run(dialog->onApplyCouponVoucherSubmited(QStringLiteral("CPV1001"))));
        // The continuation writes to a local variable by reference, so the test must wait for it
        // before it ends. The wait also makes sure that the late answer has arrived before the
        // voucher is checked.
        QVERIFY(QTest::qWaitFor([&] { return slow.has_value(); }, 5000));
        // The overtaken lookup ends with false although its voucher exists, so its caller does not
        // take it for a success.
        QVERIFY(!*slow);
        QCOMPARE(dialog->couponVoucher()->coupon_number, QStringLiteral("CPV1001"));
    }

    void printedBillsRefuseCouponChanges()
    {
        s.c->sale.raw().is_print_invoice = true;
        run(s.c->onApplyCouponVoucherPressed());
        QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("apply_coupon_voucher")));
        s.ui().finishSnackbars();
        run(s.c->onRemoveCouponPressed());
        QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("remove_coupon")));
        QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("please_cancel_print_bill")));
        // The refusal comes before anything is shown: no dialog was opened for applying and no
        // question was asked for removing.
        QVERIFY(!s.ui().lastOpened(sale_coupon_voucher_dialog::name));
        QVERIFY(s.ui().confirms.isEmpty());
    }

private:
    // Puts a card on the bill the way the dialog does, lookup first and then accept. A failed
    // check returns from this helper only, so the calling test still runs on and may report
    // further failures.
    void applyCard(const QString &code)
    {
        auto *card = Registry::instance().put<SaleMembershipCardController>();
        QVERIFY(run(card->onMembershipCardSubmited(code)));
        run(card->onAcceptPressed());
        // Taken out again so that the customer tests go on without a card controller in the
        // registry.
        Registry::instance().remove<SaleMembershipCardController>();
        QCOMPARE(s.c->sale().discount_code, QStringLiteral("MSC_") + code);
    }

    GuardedStation s;
};

// The moc output is included after this line because the class with Q_OBJECT is defined in the
// .cpp itself.
ORLIX_REGISTER_TEST(TstSaleBillCustomer)
#include "tst_sale_bill_customer.moc"
