// The code search of the sale screens (product, membership card, then coupon), the line note and
// the seat numbers of the bill and its lines.

#include "core/app/registry.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Builds a CustomerCard record as the back office stores it. The id is a fixed stem plus the last
// two characters of the code, so TODAY01 ends in 01 and LATE02 in 02. Two cards whose codes end
// alike would share an id.
Json card(const QString &code, const QString &expiry, const char *type = "Percent", double value = 10)
{
    Json j = Json::object();
    j["id"] = QString(QStringLiteral("cc0000aa-0000-4000-8000-0000000000") + code.right(2)).toStdString();
    j["customer_id"] = "c0000001-0000-4000-8000-000000000001";
    j["card_name"] = "Test card";
    j["card_code"] = code.toStdString();
    j["discount_value"] = value;
    j["discount_type"] = type;
    j["expiry_date"] = expiry.toStdString();
    j["is_deleted"] = false;
    return j;
}

} // namespace

// Each row runs init and cleanup around it, so every case starts from its own station and a new,
// empty bill on T1.
class TstSaleCodeSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        // The expected titles and messages are written out in English, so the language is fixed
        // before the bill opens.
        Language::setCurrent(QStringLiteral("en"));
        c = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")), "2");
        QVERIFY(c);
        // The clock reads 2024-06-01 10:00: one card runs out today at midnight, one ran out yesterday.
        station->bo->collection(QStringLiteral("CustomerCard"))
            .push_back(card(QStringLiteral("TODAY01"), QStringLiteral("2024-06-01T00:00:00.000")));
        station->bo->collection(QStringLiteral("CustomerCard"))
            .push_back(card(QStringLiteral("LATE02"), QStringLiteral("2024-05-31T23:59:00.000")));
        // Opening the bill sends requests and may show messages. The records are emptied last, so
        // the counts below see only what the search does; the two cards added above stay in their
        // collection.
        station->bo->clear();
        ui().opened.clear();
        ui().snackbars.clear();
        ui().finishSnackbars();
    }
    void cleanup()
    {
        // The pointer is dropped with the station, so a later test cannot reach the controller of
        // an earlier one.
        c = nullptr;
        station.reset();
    }

    // An empty discountCode means the bill's code stays as it was, and an empty title means no
    // message at all. cardReads tells how far the search went: 0 when it ended before the card
    // lookup, 1 when the back office was asked.
    void aCodeIsAProductThenACardThenNotFound_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("msc");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("discountCode");
        QTest::addColumn<int>("cardReads");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString none;
        // MSC is on here, yet no card is read: a product match ends the search.
        QTest::newRow("product code") << "F03" << true << false << 1 << none << 0 << none << none;
        // Only the case differs from F03, and that is enough to miss. With MSC off the miss goes
        // straight to the message.
        QTest::newRow("product code is exact") << "f03" << false << false << 0 << none << 0 << "Product not found"
                                               << "Product code: f03";
        QTest::newRow("card") << "VIP0001" << true << false << 0 << "MSC_VIP0001" << 1 << "Membership Card"
                              << "Membership Card VIP0001 has been applied. Discount 15 %";
        // The expiry is compared by day, not by hour: midnight is ten hours before the clock's
        // 10:00, yet the card still holds for the whole of its last day.
        QTest::newRow("card running out today")
            << "TODAY01" << true << false << 0 << "MSC_TODAY01" << 1 << "Membership Card"
            << "Membership Card TODAY01 has been applied. Discount 10 %";
        // The card is found, hence one read, and then refused with its own message instead of
        // "Product not found".
        QTest::newRow("card ran out yesterday") << "LATE02" << true << false << 0 << none << 1 << "Membership Card"
                                                << "Card (LATE02) was expired.";
        QTest::newRow("no such card") << "NOPE" << true << false << 0 << none << 1 << "Product not found"
                                      << "Product code: NOPE";
        // The same code as the card row above. With MSC off it is not looked up, so the cashier is
        // told about a product.
        QTest::newRow("cards off") << "VIP0001" << false << false << 0 << none << 0 << "Product not found"
                                   << "Product code: VIP0001";
        // F03 would match a product, but the printed bill is refused before that: no line, no card
        // read.
        QTest::newRow("printed bill") << "F03" << true << true << 0 << none << 0 << "SCAN"
                                      << "Please cancel print bill";
    }
    void aCodeIsAProductThenACardThenNotFound()
    {
        QFETCH(QString, code);
        QFETCH(bool, msc);
        QFETCH(bool, printed);
        QFETCH(int, lines);
        QFETCH(QString, discountCode);
        QFETCH(int, cardReads);
        QFETCH(QString, title);
        QFETCH(QString, message);
        setFeature(QStringLiteral("MSC"), msc);
        c->sale.raw().is_print_invoice = printed;
        // A new bill starts with its table's discount code; "" stands for that code left as it was.
        const QString before = c->sale().discount_code.value_or(QString());
        // The bill's own code is taken as the expected one, since T1 may already have given it a
        // code that is not empty.
        if (discountCode.isEmpty())
            discountCode = before;

        run(c->onSearchProductSubmitted(code, MyResponsiveScreen { 1280, nullptr }));
        QVERIFY(station->settle());

        QCOMPARE(int(c->sale().get_sale_products().size()), lines);
        QCOMPARE(c->sale().discount_code.value_or(QString()), discountCode);
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CustomerCard/Get/") + code).size(), cardReads);
        // The loading flag must be down after every outcome, the refusals included, or the screen
        // would stay busy.
        QVERIFY(!c->isLoading());
        if (title.isEmpty()) {
            QVERIFY(ui().snackbars.isEmpty());
            return;
        }
        // Exactly one message: a card that fails must not also report a missing product.
        QCOMPARE(ui().snackbars.size(), 1);
        QCOMPARE(ui().lastSnackbar().title, title);
        QCOMPARE(ui().lastSnackbar().message, message);
    }

    void anAppliedCardDiscountsTheBillAndNamesItsHolder()
    {
        setFeature(QStringLiteral("MSC"), true);
        // The bill needs a line first, so that there is an amount for the percentage to work on.
        addLine(c, line(101));
        run(c->onSearchProductSubmitted(QStringLiteral("VIP0001")));
        QVERIFY(station->settle());
        const SaleModel &bill = c->sale();
        QCOMPARE(bill.discount_code, QStringLiteral("MSC_VIP0001"));
        QCOMPARE(bill.customer_id, QStringLiteral("c0000002-0000-4000-8000-000000000002"));
        // The holder comes with the card itself, whose read expands the customer, and the bill's
        // id, name and code fields are filled from it.
        QVERIFY(bill.customer);
        QCOMPARE(bill.customer_name, bill.customer->getCustomerName());
        QCOMPARE(bill.customer_code, QStringLiteral("CUS-000002"));
    }

    // A card the bill cannot take leaves the bill as it was: no code, no holder, no word of success.
    void aRefusedCardIsNotStampedOnTheBill()
    {
        setFeature(QStringLiteral("MSC"), true);
        // The card is valid until the end of the year, so only its amount is at issue: 1000 is
        // more than the single line can be discounted by.
        station->bo->collection(QStringLiteral("CustomerCard"))
            .push_back(card(QStringLiteral("AMT03"), QStringLiteral("2024-12-31T00:00:00.000"), "Amount", 1000));
        addLine(c, line(101));
        // The whole bill is compared as text, so a stamp on any serialised field shows up, not
        // just the code or the holder.
        const QString before = json::dump(c->sale().toJson());
        run(c->onSearchProductSubmitted(QStringLiteral("AMT03")));
        QVERIFY(station->settle());
        QCOMPARE(json::dump(c->sale().toJson()), before);
        QVERIFY(!c->isLoading());
        QCOMPARE(ui().snackbars.size(), 1);
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui().lastSnackbar().message,
            QStringLiteral("Discount amount cannot be more than the amount that can be discounted."));
    }

    void aCardCodeGoesOutAsOnePathSegment()
    {
        setFeature(QStringLiteral("MSC"), true);
        // The code holds the two characters that would break the address: a bare slash would start
        // another path segment and a bare question mark would start the query.
        run(c->onSearchProductSubmitted(QStringLiteral("C/1?x")));
        QVERIFY(station->settle());
        const auto reads = station->bo->requests();
        const auto read = std::find_if(reads.begin(), reads.end(),
            [](const BackOffice::Request &r) { return r.rawPath.startsWith("CustomerCard/Get/"); });
        QVERIFY(read != reads.end());
        // The raw path is checked because the decoded one would look the same with or without the
        // escapes: / goes out as %2F and ? as %3F.
        QCOMPARE(read->rawPath, QByteArray("CustomerCard/Get/C%2F1%3Fx"));
        QCOMPARE(read->query, QStringLiteral("$expand=customer"));
        // The message shows the code as typed, not in its escaped form.
        QCOMPARE(ui().lastSnackbar().message, QStringLiteral("Product code: C/1?x"));
    }

    void anEmptyCodeDoesNothing()
    {
        // An empty code returns before the lookup, so it causes neither a request nor a "not
        // found" message.
        run(c->onSearchProductSubmitted(QString()));
        QVERIFY(station->bo->requests().isEmpty());
        QVERIFY(ui().snackbars.isEmpty());
    }

    // --- line note

    void theLineNoteIsPickedForTheSelectedLine()
    {
        // The first line already has a note and the second has none, so the test can tell a
        // replaced note from an added one and see that the other line is left alone.
        SaleProductModel l = line(101);
        l.note = QStringLiteral("No ice");
        addLine(c, l);
        addLine(c, line(102));
        // Selected by hand, so the test does not depend on which line is selected after two adds.
        c->selectSaleProductAt(0);
        // The answer has to be in place before the press, because the picker is answered as it
        // opens.
        answerReason(ui(), QStringLiteral("No ice,Less salt"));
        c->onItemNotePressed();
        const FakeUi::Opened *picker = ui().lastOpened(note_screen::route);
        QVERIFY(picker);
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 4);
        QCOMPARE(picker->args.value(note_screen::argNoteText).toString(), QStringLiteral("No ice"));
        QCOMPARE(picker->args.value(note_screen::argProductId).toInt(), 101);
        QCOMPARE(picker->args.value(note_screen::argIsRequired).toBool(), false);
        QCOMPARE(c->sale().get_sale_products()[0].note, QStringLiteral("No ice,Less salt"));
        // The selected line is checked apart from the bill's own list, since both must carry the
        // new note.
        QCOMPARE(c->selectedSaleProduct()->note, QStringLiteral("No ice,Less salt"));
        QVERIFY(!c->sale().get_sale_products()[1].note);
        QCOMPARE(ui().currentRoute(), sale_routes::saleScreen);
        // The picker's controller must be gone once it closes, so the next note does not start
        // from this one's state.
        QVERIFY(!Registry::instance().isRegistered<NoteController>());
    }

    // --- seats

    void aSeatIsTheNextWholeNumberAndAtLeastOne_data()
    {
        // The typed number is rounded up and then held at 1 or more: 2.3 gives 3, 0 and -2 give 1,
        // and 4 stays 4.
        QTest::addColumn<bool>("bill");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QString>("seat");
        QTest::newRow("bill 2.3") << true << 2.3 << QStringLiteral("3");
        QTest::newRow("bill 0") << true << 0.0 << QStringLiteral("1");
        QTest::newRow("line 4") << false << 4.0 << QStringLiteral("4");
        QTest::newRow("line -2") << false << -2.0 << QStringLiteral("1");
    }
    void aSeatIsTheNextWholeNumberAndAtLeastOne()
    {
        QFETCH(bool, bill);
        QFETCH(double, typed);
        QFETCH(QString, seat);
        SaleProductModel l = line(101);
        // The line starts with seat 2, which the pad must show as its text; the bill has no seat
        // yet, so its pad starts blank.
        l.seat_number = QStringLiteral("2");
        addLine(c, l);
        c->selectSaleProductAt(0);
        answerNumber(ui(), typed);
        run(c->onSeatNumberPressed(bill));
        const FakeUi::Opened *pad = ui().lastOpened(number_input_dialog::name);
        QVERIFY(pad);
        QCOMPARE(pad->args.value(number_input_dialog::argTitle).toString(), QStringLiteral("Change Seat"));
        QCOMPARE(pad->args.value(number_input_dialog::argText).toString(), bill ? QString() : QStringLiteral("2"));
        if (bill) {
            QCOMPARE(c->sale().sale_seat, seat);
        } else {
            // As with the note, the seat must reach both the line in the bill and the selected
            // line.
            QCOMPARE(c->sale().get_sale_products()[0].seat_number, seat);
            QCOMPARE(c->selectedSaleProduct()->seat_number, seat);
        }
    }

    void seatsAreOfferedInTableModeWithSeatsOn_data()
    {
        QTest::addColumn<QString>("seats");
        QTest::addColumn<QString>("tableMode");
        QTest::addColumn<bool>("visible");
        // Both settings must be "1"; either one alone at "0" hides the seats.
        QTest::newRow("both on") << "1"
                                 << "1" << true;
        QTest::newRow("counter mode") << "1"
                                      << "0" << false;
        QTest::newRow("seats off") << "0"
                                   << "1" << false;
    }
    void seatsAreOfferedInTableModeWithSeatsOn()
    {
        QFETCH(QString, seats);
        QFETCH(QString, tableMode);
        QFETCH(bool, visible);
        // The settings change after the controller was opened, so the answer must be worked out at
        // the call and not kept from the start.
        setSetting(5, seats);
        setSetting(99, tableMode);
        QCOMPARE(c->isSeatNumberVisibled(), visible);
    }

    void aLineSeatIsDisabledWithoutALineForTimeChargesAndOnAPrintedBill()
    {
        // Nothing is selected on the new bill, which alone is enough to disable the button.
        QVERIFY(c->isSeatNumberDisabled());
        addLine(c, line(101));
        c->selectSaleProductAt(0);
        QVERIFY(!c->isSeatNumberDisabled());
        c->sale.raw().get_sale_products()[0].is_time_charge = true;
        QVERIFY(c->isSeatNumberDisabled());
        // The time charge is taken back first, so that the printed bill is the only reason left
        // for the last check.
        c->sale.raw().get_sale_products()[0].is_time_charge = false;
        c->sale.raw().is_print_invoice = true;
        QVERIFY(c->isSeatNumberDisabled());
    }

private:
    FakeUi &ui() { return station->fakeUi(); }

    std::unique_ptr<SaleStation> station;
    // Not owned here: set by init from openSale and valid only while the station of the same test
    // lives.
    SaleController *c = nullptr;
};

ORLIX_REGISTER_TEST(TstSaleCodeSearch)
#include "tst_sale_code_search.moc"
