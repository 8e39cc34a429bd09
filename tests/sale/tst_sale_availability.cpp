// Which bill and line actions the sale screens offer: the availability getters as a truth table over
// bill and line states.

#include "core/languages/language.h"
#include "sale_fixture.h"

#include <functional>
#include <map>

using namespace sale_fixture;

// Drives a real sale controller through prepared bill and line states and checks what its
// availability getters answer. A fresh station and open sale are built before each test run, and
// the shared pointer c always refers to the controller in use. The table test turns a setup name
// into a changed line, bill, setting or station flag, selects the line where the row needs it,
// then calls the getters the row lists by name. A separate test adds products through the
// controller itself, because the time charge answer depends on the line ordered last.
class TstSaleAvailability : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once, while init() and cleanup() run around each test function and again
    // around each data row.
    void initTestCase() { setupLocator(); }
    void init()
    {
        // A new station per row keeps the bill changes made by one row out of the next one.
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")), "2");
        QVERIFY(c);
    }
    void cleanup()
    {
        // The pointer is borrowed, so it is cleared before the station behind it is destroyed.
        c = nullptr;
        station.reset();
    }

    // --- which actions are offered

    void theActionGettersFollowTheBillAndTheSelectedLine_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected"); // getter=0|1
        // The bill still holds one line of product 103 here; only the selection is missing. That
        // is why payment and printing stay enabled while the line actions are off.
        QTest::newRow("no line selected")
            << "noSelection"
            << QStringList { "isCanVoidItem=0", "isVoidedDisabled=1", "isCanChangeQuantity=0", "isDisableQuantity=1",
                   "isDisablePrice=1", "isFreeVisibled=1", "isDisableFree=1", "isRemoveFreeVisibled=0",
                   "isDisableRemoveFree=1", "isDisableDiscountOnItem=1", "isVisibledParkItem=1", "isDisableParkItem=1",
                   "isCanReOrder=1", "isNoteItemDisabled=1", "isCanRedeemItem=0", "isAllowPayment=1",
                   "isAllowQuickPayment=1", "isDisablePayment=0", "isDisablePrintBill=0", "isKitchenMessageVisibled=0",
                   "canChangeTable=1", "canChangeSaleType=1", "isItemCanDrag=1", "getApplyCouponVoucher=1",
                   "isNotCheckedOut=1", "isCheckOutVisibled=0" };
        // No branch in the test body matches "newLine", so this row shows the default: an unsaved
        // bill with product 103, unchanged and selected.
        QTest::newRow("new line selected")
            << "newLine"
            << QStringList { "isCanVoidItem=1", "isVoidedDisabled=0", "isCanChangeQuantity=1", "isDisableQuantity=0",
                   "isDisablePrice=0", "isDisableFree=0", "isDisableDiscountOnItem=0", "isDisableParkItem=0",
                   "isCanReOrder=0", "isNoteItemDisabled=0" };
        QTest::newRow("printed bill, tip line")
            << "printedTip"
            << QStringList { "isVoidedDisabled=0", "isDisablePrice=0", "isDisableQuantity=1", "isDisableFree=1",
                   "isDisableDiscountOnItem=1", "isCanRedeemItem=1", "isCanReOrder=1", "isNoteItemDisabled=1",
                   "isDiscountBillDisabled=1", "isItemCanDrag=0", "canChangeTable=0", "canChangeSaleType=0",
                   "isEnableRemoveParkItem=0" };
        QTest::newRow("free line") << "free"
                                   << QStringList { "isFreeVisibled=0", "isRemoveFreeVisibled=1",
                                          "isDisableRemoveFree=0", "isDisablePrice=1", "isDisableDiscountOnItem=1" };
        // Parking alone does not lock the quantity, in contrast to the redeemed row below, which
        // expects isDisableQuantity=1.
        QTest::newRow("parked line") << "parked"
                                     << QStringList { "isVisibledParkItem=0", "isVisibledRemoveParkItem=1",
                                            "isEnableRemoveParkItem=1", "isDisableParkItem=1", "isDisableQuantity=0" };
        QTest::newRow("redeemed line") << "redeemed"
                                       << QStringList { "isDisableQuantity=1", "isDisablePrice=1", "isDisableFree=1",
                                              "isDisableRemoveFree=1", "isDisableDiscountOnItem=1" };
        // isTimeChargeItem is 0 although the line has is_time_charge set: the line is written
        // straight into the bill, not ordered through the controller, and the getter follows the
        // last ordered line.
        QTest::newRow("time charge after check-out")
            << "checkedOut"
            << QStringList { "getIsCheckInTable=1", "isCanVoidItem=0", "isVoidedDisabled=1", "isCanChangeQuantity=0",
                   "isDisableParkItem=1", "isCanReOrder=1", "isCheckOutVisibled=1", "isNotCheckedOut=1",
                   "canChangeSaleType=0", "canChangeTable=1", "isTimeChargeItem=0" };
        // The setting is a whole number, whatever its text: "0501" names product 501.
        QTest::newRow("time charge after check-out, setting 0501")
            << "checkedOut0501" << QStringList { "getIsCheckInTable=1", "isCanVoidItem=0", "isVoidedDisabled=1" };
        // "501x" does not parse as a whole number, so product 501 is not recognised and its line
        // stays voidable even though the bill is checked out.
        QTest::newRow("time charge after check-out, setting not a number")
            << "checkedOutNoNumber" << QStringList { "getIsCheckInTable=1", "isCanVoidItem=1" };
        QTest::newRow("product gone from the list")
            << "missingProduct" << QStringList { "isCanChangeQuantity=1", "isCanReOrder=0" };
        // isAllowPayment and isDisablePayment are independent: payment is allowed here, yet
        // disabled because the bill has no lines.
        QTest::newRow("saved bill without lines")
            << "savedEmpty"
            << QStringList { "isDisablePrintBill=0", "isDisablePayment=1", "isDiscountBillDisabled=1",
                   "isAllowPayment=1", "isVisibledSubmitSmallScreen=1", "isKitchenMessageVisibled=1" };
        QTest::newRow("unsaved bill on an order station")
            << "orderStation" << QStringList { "isAllowPayment=0", "isAllowQuickPayment=0" };
        QTest::newRow("merge pending") << "merge" << QStringList { "canChangeTable=0", "canChangeSaleType=0" };
        // The print flag has three states. Unset must not lock the line as a printed bill does:
        // freeing and dragging remain possible, while redeeming is offered just as on a printed
        // bill.
        QTest::newRow("null print flag") << "nullPrint"
                                         << QStringList { "isCanRedeemItem=1", "isDisableFree=0", "isItemCanDrag=1" };
        QTest::newRow("coupon applied") << "coupon" << QStringList { "getApplyCouponVoucher=0" };
    }
    void theActionGettersFollowTheBillAndTheSelectedLine()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        // The prefix match covers three setups: "checkedOut", "checkedOut0501" and
        // "checkedOutNoNumber". They share the table, line and bill changes and differ only in
        // setting 110.
        const bool checkedOut = setup.startsWith(QStringLiteral("checkedOut"));
        // The setting is written before the sale is reopened below, so the new controller sees it
        // from the start.
        if (setup == "checkedOut0501")
            setSetting(110, QStringLiteral("0501"));
        if (setup == "checkedOutNoNumber")
            setSetting(110, QStringLiteral("501x"));
        if (checkedOut) {
            // The controller opened by init() is on table T1. It is taken out of the registry
            // before the sale on VIP 1 is opened, and c is replaced at once because the old
            // pointer must not be used any more.
            Registry::instance().remove<SaleController>();
            c = station->openSale(
                uuid::kEmpty, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Dine in")));
            QVERIFY(c);
        }
        // Product 502 serves as the tip line, 501 as the time charge, and 103 as the ordinary line
        // for the remaining setups.
        SaleProductModel l = line(setup == "printedTip" ? 502 : checkedOut ? 501 : 103);
        if (setup == "free")
            l.is_free = true;
        if (setup == "parked")
            l.is_park = true;
        if (setup == "redeemed")
            l.is_redeem_park = true;
        if (checkedOut)
            l.is_time_charge = true;
        // Only the id changes, after the line was built from product 103, so the line keeps its
        // other data but points to a product that is not in the list.
        if (setup == "missingProduct")
            l.product_id = 999;
        // The line is copied into the bill here, so changes to l must come before this call. The
        // previous lines are replaced, which leaves exactly one at index 0.
        c->sale.update([&](SaleModel &b) {
            b.sale_products = std::vector<SaleProductModel> { l };
            if (setup == "printedTip")
                b.is_print_invoice = true;
            if (checkedOut) {
                b.is_checked_out = true;
                // An id other than the empty one makes the bill count as saved.
                b.id = kOpenBill;
            }
            if (setup == "savedEmpty") {
                b.id = kOpenBill;
                b.sale_products = std::vector<SaleProductModel> {};
            }
            // Resetting the optional gives "no value", which is different from storing false.
            if (setup == "nullPrint")
                b.is_print_invoice.reset();
            if (setup == "coupon")
                b.coupon_voucher_amount = 1.0;
        });
        // These flags change after the sale was opened, so the row passes only if the getters read
        // the current station at the time of the call.
        if (setup == "orderStation") {
            App::currentStation.is_order_station = true;
            App::currentStation.order_station_allow_payment = false;
        }
        // A copy of the bill itself is enough, as the row only needs mergeSale to be set.
        if (setup == "merge")
            c->mergeSale = c->sale();
        // Selection comes after the update because the index refers to the replaced list. The
        // "savedEmpty" bill has no line at index 0 to select.
        if (setup != "noSelection" && setup != "savedEmpty")
            c->selectSaleProductAt(0);

        // Maps the names used in the rows to calls. The lambdas run only when looked up, so they
        // see the state prepared above; a getter must be entered here before a row can name it.
        const std::map<QString, std::function<bool()>> getters {
            { "isInvoicePrinted", [&] { return c->isInvoicePrinted(); } },
            { "getIsCheckInTable", [&] { return c->getIsCheckInTable(); } },
            { "isCanVoidItem", [&] { return c->isCanVoidItem(); } },
            { "isVoidedDisabled", [&] { return c->isVoidedDisabled(); } },
            { "isCanChangeQuantity", [&] { return c->isCanChangeQuantity(); } },
            { "isDisableQuantity", [&] { return c->isDisableQuantity(); } },
            { "isDisablePrice", [&] { return c->isDisablePrice(); } },
            { "isFreeVisibled", [&] { return c->isFreeVisibled(); } },
            { "isDisableFree", [&] { return c->isDisableFree(); } },
            { "isRemoveFreeVisibled", [&] { return c->isRemoveFreeVisibled(); } },
            { "isDisableRemoveFree", [&] { return c->isDisableRemoveFree(); } },
            { "isDisableDiscountOnItem", [&] { return c->isDisableDiscountOnItem(); } },
            { "isVisibledParkItem", [&] { return c->isVisibledParkItem(); } },
            { "isDisableParkItem", [&] { return c->isDisableParkItem(); } },
            { "isVisibledRemoveParkItem", [&] { return c->isVisibledRemoveParkItem(); } },
            { "isEnableRemoveParkItem", [&] { return c->isEnableRemoveParkItem(); } },
            { "isCanRedeemItem", [&] { return c->isCanRedeemItem(); } },
            { "isCanReOrder", [&] { return c->isCanReOrder(); } },
            { "isNoteItemDisabled", [&] { return c->isNoteItemDisabled(); } },
            { "isKitchenMessageVisibled", [&] { return c->isKitchenMessageVisibled(); } },
            { "isDiscountBillDisabled", [&] { return c->isDiscountBillDisabled(); } },
            { "isDisablePayment", [&] { return c->isDisablePayment(); } },
            { "isAllowPayment", [&] { return c->isAllowPayment(); } },
            { "isAllowQuickPayment", [&] { return c->isAllowQuickPayment(); } },
            { "isDisablePrintBill", [&] { return c->isDisablePrintBill(); } },
            { "isCheckOutVisibled", [&] { return c->isCheckOutVisibled(); } },
            { "isNotCheckedOut", [&] { return c->isNotCheckedOut(); } },
            { "canChangeTable", [&] { return c->canChangeTable(); } },
            { "canChangeSaleType", [&] { return c->canChangeSaleType(); } },
            { "getApplyCouponVoucher", [&] { return c->getApplyCouponVoucher(); } },
            { "isItemCanDrag", [&] { return c->isItemCanDrag(); } },
            { "isVisibledSubmitSmallScreen", [&] { return c->isVisibledSubmitSmallScreen(); } },
            { "isTimeChargeItem", [&] { return c->isTimeChargeItem(); } },
        };
        // A row checks only the getters it lists, and the first mismatch ends that row.
        for (const QString &entry : expected) {
            // "isCanVoidItem=0" splits into the name "isCanVoidItem" and the value "0". Only "1"
            // means true; other text expects false.
            const QStringList pair = entry.split(u'=');
            const auto it = getters.find(pair[0]);
            // A misspelt name fails with that name in the message, before the end iterator could
            // be dereferenced.
            QVERIFY2(it != getters.end(), qPrintable(pair[0]));
            QVERIFY2(it->second() == (pair[1] == QStringLiteral("1")), qPrintable(entry));
        }
    }

    // Follows the last ordered line through three states: none on a fresh sale, then product 501,
    // which makes isTimeChargeItem true, then product 103, which makes it false again.
    void theLastOrderedLineNamesTheTimeChargeItem()
    {
        Registry::instance().remove<SaleController>();
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        QVERIFY(!c->getLastSaleProductOrder());
        const ProductModel timeCharge = product(501);
        // The product must have at least one portion, since the first is taken without a check.
        c->onAddSaleProduct({}, 6, timeCharge.product_portions->front(), timeCharge);
        QVERIFY(c->getLastSaleProductOrder());
        QVERIFY(c->isTimeChargeItem());
        QCOMPARE(c->getCountSaleProduct(), 1);
        run(c->onMenuProductPressed(2, product(103)));
        // QCOMPARE needs both sides to have the same type, so 103 is wrapped in an optional.
        QCOMPARE(c->getLastSaleProductOrder()->product_id, std::optional<int>(103));
        QVERIFY(!c->isTimeChargeItem());
    }

private:
    // Owns the station for one test run; c below only borrows the controller.
    std::unique_ptr<SaleStation> station;
    SaleController *c = nullptr;
};

ORLIX_REGISTER_TEST(TstSaleAvailability)
#include "tst_sale_availability.moc"
