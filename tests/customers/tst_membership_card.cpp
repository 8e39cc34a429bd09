// The membership-card entry and its card list against the back office: lookups, the scan gate, the
// expiry checks, applying a card to the bill through the sale side, and the paged card list.

#include "core/app/setup_locator.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "core/controllers/sale_controllers/membership_card_sale.h"
#include "core/controllers/sale_controllers/sale_membership_card_controller.h"
#include "core/controllers/sale_controllers/sale_membership_card_filter_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "customer_fixture.h"
#include "models/test_registry.h"

using namespace customer_fixture;

namespace {

// The sale side as the sale controller will offer it: records what the card dialog asks of it.
class FakeSale : public IMembershipCardSale
{
public:
    // Starts as true, so a test that finds it false knows the card controller turned it off, and
    // can later see it turned back on.
    bool scanEnabled = true;
    SaleModel bill;
    // Keeps both arguments of one onDiscountConfirm call together. The note stays optional, so a
    // discount sent without a note can be told from one with an empty note.
    struct Discount
    {
        SaleDiscountSelectedModel discount;
        std::optional<QString> note;
    };
    QList<Discount> discounts;
    int refreshes = 0;

    bool isScanEnabled() const override { return scanEnabled; }
    void setScanEnabled(bool on) override { scanEnabled = on; }
    // Stores copies, so a test can inspect the call after the controller's own objects are gone.
    // The result is always true, so these tests cover only the path where the sale takes the
    // discount.
    bool onDiscountConfirm(const SaleDiscountSelectedModel &discount, const std::optional<QString> &note) override
    {
        discounts.append({ discount, note });
        // The accept test sends an empty discountCode and still ends with MSC_M001 on the bill, so
        // the card's code has to be written after this step. Written before it, the code would be
        // overwritten with the empty one.
        bill.discount_code = discount.discountCode; // what the discount step writes
        return true;
    }
    // Hands out a reference, so the customer and code that accepting a card writes land in bill,
    // where the tests read them.
    SaleModel &sale() override { return bill; }
    void refreshSale() override { ++refreshes; }
};

// Builds one CustomerCard row as the back office stores it. An empty expiry or a missing type
// becomes a JSON null with the key still present, which is how the tests express "no expiry date"
// and "no type".
Json card(const QString &code, const QString &expiry, const std::optional<QString> &type = QStringLiteral("Percent"),
    double value = 10)
{
    Json c = Json::object();
    // The counter lives for the whole run, so ids stay unique across tests as well as within one.
    // The first card gets cd000001 as its first group, the second cd000002.
    static int next = 0;
    c["id"] = QStringLiteral("cd%1-0000-4000-8000-000000000000").arg(++next, 6, 10, QLatin1Char('0')).toStdString();
    c["created_date"] = "2024-05-01T10:00:00.000";
    c["is_deleted"] = false;
    c["status"] = true;
    // Every card belongs to this one customer. The scan test relies on it when it expects the
    // expanded customer to be Vanna Chea with code CUS-000002.
    c["customer_id"] = "c0000002-0000-4000-8000-000000000002";
    c["card_name"] = "Gold";
    c["card_code"] = code.toStdString();
    c["discount_type"] = type ? Json(type->toStdString()) : Json(nullptr);
    c["discount_value"] = value;
    c["expiry_date"] = expiry.isEmpty() ? Json(nullptr) : Json(expiry.toStdString());
    return c;
}

class TstMembershipCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        // Each test, and each data row, gets its own station and sale, so recorded requests,
        // snackbars and discounts start from nothing.
        station = std::make_unique<Station>();
        sale = std::make_unique<FakeSale>();
        // Only a raw pointer is passed and the fixture keeps ownership, so the sale must be
        // installed before a test creates a controller and stay alive until it is uninstalled.
        membership_card_sale::install(sale.get());
    }
    void cleanup()
    {
        // The order matters: the station goes first, while a sale is still installed for anything
        // that runs during its teardown. The pointer is then cleared before the sale is destroyed,
        // so it never dangles.
        station.reset();
        membership_card_sale::install(nullptr);
        sale.reset();
    }

    void aScanIsLookedUpAndAcceptPutsTheCardOnTheBill()
    {
        QVERIFY(startWithGroups(*station));
        station->bo->collection(QStringLiteral("CustomerCard"))
            .push_back(card(QStringLiteral("M001"), "2030-12-31T23:59:59.000"));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        // While the dialog is open the sale screen's own listener is off.
        QVERIFY(!sale->scanEnabled);

        // A scan gives nothing to wait on, so the test polls canAccept below. The code must be in
        // the text field as soon as this call returns, before any reply.
        c->onBarcodeScanned(QStringLiteral("M001"));
        QCOMPARE(c->codeTextController->text(), QStringLiteral("M001"));
        QVERIFY(QTest::qWaitFor([&] { return c->canAccept(); }, 5000));
        // One lookup is expected, with the customer expanded in the same request. That is where
        // the customer's name and code on the bill come from.
        QCOMPARE(targets(*station->bo, QStringLiteral("CustomerCard/Get/M001")),
            QStringList { "CustomerCard/Get/M001?$expand=customer" });
        QCOMPARE(c->customerCard()->customer->customer_name_en, QStringLiteral("Vanna Chea"));

        QCoro::waitFor(c->onAcceptPressed());
        QCOMPARE(sale->discounts.size(), 1);
        const SaleDiscountSelectedModel &d = sale->discounts.front().discount;
        // The discount itself carries no code. The bill's code is checked separately below and is
        // the card code with a prefix: M001 becomes MSC_M001.
        QCOMPARE(d.discountCode, QString());
        QCOMPARE(d.discountType, QStringLiteral("Percent"));
        QCOMPARE(d.discountValue, 10.0);
        QCOMPARE(d.productGroupIds, QString());
        QVERIFY(d.isAllProductGroup);
        // The note that goes with the discount is the card's name.
        QCOMPARE(sale->discounts.front().note, QStringLiteral("Gold"));
        QCOMPARE(sale->bill.discount_code, QStringLiteral("MSC_M001"));
        QCOMPARE(sale->bill.customer_id, QStringLiteral("c0000002-0000-4000-8000-000000000002"));
        QCOMPARE(sale->bill.customer_code, QStringLiteral("CUS-000002"));
        // The bill's customer name joins the local name and the English one, with the English in
        // brackets.
        QCOMPARE(sale->bill.customer_name, QStringLiteral("ជា វណ្ណា (Vanna Chea)"));
        QCOMPARE(sale->bill.customer->customer_name_en, QStringLiteral("Vanna Chea"));
        QCOMPARE(sale->refreshes, 1);

        // The dialog closes with its controller: the sale listener comes back on.
        Registry::instance().remove<SaleMembershipCardController>();
        QVERIFY(sale->scanEnabled);
    }

    void theDiscountReachesTheSaleUnchanged_data()
    {
        // A QVariant column is used because a null QVariant can stand for a card without a type,
        // which a QString column could not tell from an empty string.
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an amount") << QVariant(QStringLiteral("Amount")) << "Amount";
        // A card without a type is the one case not passed on as it is: it reaches the sale as
        // Percent.
        QTest::newRow("no type") << QVariant() << "Percent";
    }
    void theDiscountReachesTheSaleUnchanged()
    {
        QFETCH(QVariant, type);
        QFETCH(QString, expected);
        QVERIFY(startWithGroups(*station));
        std::optional<QString> t;
        if (!type.isNull())
            t = type.toString();
        // The empty expiry keeps the date check out of this test, and 2.5 would show up any
        // rounding to a whole number.
        station->bo->collection(QStringLiteral("CustomerCard")).push_back(card(QStringLiteral("A002"), "", t, 2.5));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        QVERIFY(QCoro::waitFor(c->onMembershipCardSubmited(QStringLiteral("A002"))));
        QCoro::waitFor(c->onAcceptPressed());
        QCOMPARE(sale->discounts.size(), 1);
        QCOMPARE(sale->discounts.front().discount.discountType, expected);
        QCOMPARE(sale->discounts.front().discount.discountValue, 2.5);
    }

    void scansAreIgnoredUnlessScanningAndMembershipCardsAreOn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("feature");
        QTest::addColumn<bool>("inputMode");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<bool>("looksUp");
        // The base row, where the scan is looked up. Each row after it changes a single condition,
        // so a failure points at the gate that broke.
        QTest::newRow("a scan") << "M001" << true << false << false << true;
        QTest::newRow("MSC off") << "M001" << false << false << false << false;
        QTest::newRow("input mode") << "M001" << true << true << false << false;
        QTest::newRow("card list open") << "M001" << true << false << true << false;
        QTest::newRow("an empty scan") << "" << true << false << false << false;
    }
    void scansAreIgnoredUnlessScanningAndMembershipCardsAreOn()
    {
        QFETCH(QString, code);
        QFETCH(bool, feature);
        QFETCH(bool, inputMode);
        QFETCH(bool, listOpen);
        QFETCH(bool, looksUp);
        // Set before the start, so whatever the start reads from the back office already has this
        // row's value.
        station->bo->setFeature(QStringLiteral("MSC"), feature);
        QVERIFY(startWithGroups(*station));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        // The controller opens in scan mode, so one toggle is enough to reach input mode.
        if (inputMode)
            c->onScanModeToggled();
        if (listOpen)
            Registry::instance().put<SaleMembershipCardFilterController>();
        station->bo->clear();
        c->onBarcodeScanned(code);
        // A lookup puts the code on the face at once; a dropped scan leaves the face empty.
        QCOMPARE(c->customerCard().has_value(), looksUp);
        if (looksUp)
            QVERIFY(waitForRequests(*station->bo, QStringLiteral("CustomerCard/Get/") + code));
        else
            QCOMPARE(c->codeTextController->text(), QString());
        if (!inputMode)
            return;
        // A code typed in input mode is looked up all the same.
        QCoro::waitFor(c->onMembershipCardSubmited(QStringLiteral("M001")));
        // Exactly one request shows two things: the scan dropped earlier sent none, and the typed
        // code sent its own.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CustomerCard/Get/M001")).size(), 1);
    }

    void aLookupThatFindsNoUsableCard_data()
    {
        QTest::addColumn<QString>("expiry"); // "" none; "-" no such card
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown code") << "-" << false << "not_found"
                                      << "P404 membership not found";
        // This row and the next lie either side of the station's clock, 09:30 on 2026-01-15. The
        // lookup therefore compares the time of day and not just the date: 09:29 is refused and
        // 09:31 is accepted.
        QTest::newRow("expired a minute ago") << "2026-01-15T09:29:00.000" << false << "membership_card"
                                              << "Card (P404) was expired.";
        QTest::newRow("expires in a minute") << "2026-01-15T09:31:00.000" << true << ""
                                             << "";
        QTest::newRow("no expiry date") << "" << true << ""
                                        << "";
    }
    void aLookupThatFindsNoUsableCard()
    {
        QFETCH(QString, expiry);
        QFETCH(bool, found);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QVERIFY(startWithGroups(*station));
        // The expected messages are written out in English, so the language is fixed first. The
        // titles are translation keys and go through translate instead.
        App::currentLanguage = QStringLiteral("en");
        Language::setCurrent(QStringLiteral("en"));
        if (expiry != QStringLiteral("-"))
            station->bo->collection(QStringLiteral("CustomerCard")).push_back(card(QStringLiteral("P404"), expiry));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        // The result of the lookup and canAccept must agree: a card that was not found or has
        // expired gives false for both.
        QCOMPARE(QCoro::waitFor(c->onMembershipCardSubmited(QStringLiteral("P404"))), found);
        QCOMPARE(c->canAccept(), found);
        QCOMPARE(c->customerCard()->card_code, QStringLiteral("P404"));
        if (found) {
            QVERIFY(ui().snackbars.isEmpty());
            return;
        }
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(ui().lastSnackbar().title, translate(title));
        QCOMPARE(ui().lastSnackbar().message, message);
        // The face keeps the typed code and offers no accept.
        QVERIFY(!c->customerCard()->id);
    }

    // Picking from the list does not check the expiry, so the check at accept is the one that
    // keeps an expired card off the bill.
    void aPickedExpiredCardIsRefusedAtAccept()
    {
        QVERIFY(startWithGroups(*station));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        ui().showDialog(membership_card_routes::cardList, {});
        // Midnight at the start of the station's own day, so the card ran out nine and a half
        // hours ago. The list's filter compares with the date alone, so a card like this can still
        // be offered there.
        CustomerCardModel picked = CustomerCardModel::fromJson(card(QStringLiteral("OLD9"), "2026-01-15T00:00:00.000"));
        c->onMembershipCardPressed(picked);
        QVERIFY(!ui().isDialogOpen());
        QVERIFY(c->canAccept());
        QCoro::waitFor(c->onAcceptPressed());
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("card_was_expired"), { { "code", "OLD9" } }));
        // A refused card must leave the sale untouched: no discount sent and no code on the bill.
        QVERIFY(sale->discounts.isEmpty());
        QVERIFY(!sale->bill.discount_code);
    }

    // Two lookups overlap and the first one answers last. The later request must win, whatever
    // order the replies come in.
    void aLateLookupNeverReplacesALaterOne()
    {
        QVERIFY(startWithGroups(*station));
        Json &cards = station->bo->collection(QStringLiteral("CustomerCard"));
        cards.push_back(card(QStringLiteral("SLOW1"), "2030-01-01T00:00:00.000"));
        cards.push_back(card(QStringLiteral("FAST2"), "2030-01-01T00:00:00.000"));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        // Holds back only the reply for SLOW1, by 500 ms, which leaves time for FAST2 to finish
        // first.
        station->bo->failNext(QStringLiteral("CustomerCard/Get/SLOW1"), BackOffice::Fault::delay(500));
        // Empty until the slow lookup ends, so "not finished yet" can be told from "finished with
        // false".
        std::optional<bool> slow;
        // Started without waiting, so it is still under way when FAST2 is submitted. The callback
        // writes to a local variable, so the test has to see it finish before returning.
        c->onMembershipCardSubmited(QStringLiteral("SLOW1")).then([&](bool r) { slow = r; });
        QVERIFY(QCoro::waitFor(c->onMembershipCardSubmited(QStringLiteral("FAST2"))));
        QVERIFY(QTest::qWaitFor([&] { return slow.has_value(); }, 5000));
        // An overtaken lookup reports false but is not an error, so no snackbar is shown for it
        // either.
        QVERIFY(!*slow);
        QCOMPARE(c->customerCard()->card_code, QStringLiteral("FAST2"));
        QVERIFY(ui().snackbars.isEmpty());
    }

    void theKeyboardLooksTheTypedCodeUp()
    {
        QVERIFY(startWithGroups(*station));
        station->bo->collection(QStringLiteral("CustomerCard")).push_back(card(QStringLiteral("K77"), ""));
        SaleMembershipCardController *c = Registry::instance().put<SaleMembershipCardController>();
        c->onScanModeToggled();
        // In input mode this opens the keyboard sheet, which the fake UI records along with its
        // arguments.
        c->onTextInput();
        const auto *sheet = ui().lastOpened(QStringLiteral("keyboard"));
        QVERIFY(sheet);
        QCOMPARE(sheet->args.value(QStringLiteral("title")).toString(), translate(QStringLiteral("search")));
        // Plays the user's confirmation by calling the callback passed in the sheet's arguments.
        // It must fill the text field and start the lookup by itself, as nothing else in the test
        // submits the code.
        sheet->args.value(QStringLiteral("onAccept")).value<UiValueCallback>()(QStringLiteral("K77"));
        QVERIFY(QTest::qWaitFor([&] { return c->canAccept(); }, 5000));
        QCOMPARE(c->codeTextController->text(), QStringLiteral("K77"));
    }

    void theCardListPagesByTenUpToTheCount()
    {
        QVERIFY(startWithGroups(*station));
        App::currentLanguage = QStringLiteral("en");
        Language::setCurrent(QStringLiteral("en"));
        Json &cards = station->bo->collection(QStringLiteral("CustomerCard"));
        // Emptied first, so the totals below depend only on the cards added here.
        cards.clear();
        // Thirteen cards make one full page of ten and a short one of three. The codes are padded
        // to three digits, L001 to L013, which the search at the end relies on.
        for (int i = 1; i <= 13; ++i)
            cards.push_back(card(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')), "2030-01-01T00:00:00.000"));
        // Expired before the station's date, so the filter must leave it out of both the rows and
        // the count: 13, not 14.
        cards.push_back(card(QStringLiteral("GONE"), "2025-12-31T23:59:59.000"));
        SaleMembershipCardController *entry = Registry::instance().put<SaleMembershipCardController>();
        // Creating the list controller starts the first load; no pull is needed.
        auto *list = Registry::instance().put<SaleMembershipCardFilterController>();
        QVERIFY(!entry->isScanEnabled());
        // Waits for the count as well as the end of loading, since only the count proves that a
        // reply has arrived.
        QVERIFY(QTest::qWaitFor([&] { return !list->isLoading() && list->totalCount() == 13; }, 5000));
        QCOMPARE(targets(*station->bo, QStringLiteral("CustomerCard")),
            QStringList { "CustomerCard?keyword=&$expand=customer&$top=10&$skip=0&$filter=expiry_date ge "
                          "2026-01-15&$count=true" });
        QCOMPARE(list->customerCardList().size(), size_t(10));
        QCOMPARE(list->showingText(), QStringLiteral("Showing 1 - 10 of 13"));

        // The second page is added to the first: 10 rows plus the remaining 3. The range shown
        // therefore still begins at 1.
        QCoro::waitFor(list->onPull());
        QCOMPARE(list->customerCardList().size(), size_t(13));
        QCOMPARE(list->page(), 2);
        QCOMPARE(list->showingText(), QStringLiteral("Showing 1 - 13 of 13"));
        // Everything is loaded: a further pull only completes.
        QCoro::waitFor(list->onPull());
        // Two requests in all, from the first load and the first pull. The second pull sent none,
        // yet it still has to end the refresh state, or the indicator would keep running.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CustomerCard")).size(), 2);
        QVERIFY(!list->refreshController->isLoading());

        // A search starts again from the first row.
        list->onSearchChanged(QStringLiteral("L01"));
        // Page and rows are reset as soon as the text changes, before the reply, so results of the
        // old search are never shown under the new keyword.
        QCOMPARE(list->page(), 1);
        QVERIFY(list->customerCardList().empty());
        QVERIFY(QTest::qWaitFor([&] { return !list->isLoading(); }, 5000));
        const auto r = station->bo->lastRequest(QStringLiteral("CustomerCard"));
        QCOMPARE(r->queryItem(QStringLiteral("keyword")), QStringLiteral("L01"));
        QCOMPARE(r->queryItem(QStringLiteral("$skip")), QStringLiteral("0"));
        // L001 to L009 have a zero as their third character, so they do not contain L01.
        QCOMPARE(list->customerCardList().size(), size_t(4)); // L010 .. L013
    }

    void theListTurnsScanningOffUntilItsCloseIcon()
    {
        QVERIFY(startWithGroups(*station));
        SaleMembershipCardController *entry = Registry::instance().put<SaleMembershipCardController>();
        // Closed by its icon: scanning is back on.
        ui().showDialog(membership_card_routes::cardList, {});
        // Creating the list's controller is what turns scanning off; showing the dialog only gives
        // the close icon something to close.
        Registry::instance().put<SaleMembershipCardFilterController>();
        QVERIFY(!entry->isScanEnabled());
        // The close handler runs before the list's controller is removed, and scanning must be on
        // once both are done.
        entry->onClosePressed();
        Registry::instance().remove<SaleMembershipCardFilterController>();
        QVERIFY(entry->isScanEnabled());
        QVERIFY(!ui().isDialogOpen());

        // Left by a pick: off until the mode is switched to input and back.
        ui().showDialog(membership_card_routes::cardList, {});
        Registry::instance().put<SaleMembershipCardFilterController>();
        entry->onMembershipCardPressed(CustomerCardModel::fromJson(card(QStringLiteral("X1"), "")));
        Registry::instance().remove<SaleMembershipCardFilterController>();
        // Removing the list's controller does not turn scanning back on by itself; that is the
        // difference from closing by the icon.
        QVERIFY(!entry->isScanEnabled());
        // Picking left the mode at scan with scanning off, so mode and enabled state are separate.
        // The first toggle goes to input, where scanning stays off, and the second returns to scan
        // and turns it on.
        entry->onScanModeToggled();
        QVERIFY(!entry->isScanEnabled());
        entry->onScanModeToggled();
        QVERIFY(entry->isScanEnabled());
        QVERIFY(entry->isScanMode());
    }

private:
    // Reads through station, so it may be used only between init and cleanup.
    FakeUi &ui() { return station->fakeUi(); }

    std::unique_ptr<Station> station;
    // The owner of the sale that membership_card_sale points to.
    std::unique_ptr<FakeSale> sale;
};

} // namespace

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
ORLIX_REGISTER_GUI_TEST(TstMembershipCard)
#include "tst_membership_card.moc"
