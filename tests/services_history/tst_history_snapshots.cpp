// The snapshots a history entry keeps of a bill's lines and payments.

// Plain QString concatenation keeps the case tables readable.
#undef QT_USE_QSTRINGBUILDER

#include "history_fixture.h"

#include "core/app/app.h"
#include "models/test_registry.h"

#include <QTest>

namespace {

// Expected text for the bill's two live lines. A "^" joins the lines with none after the last, and
// each line reads name, quantity, then line total with two decimals.
const QString kSnapshot = QStringLiteral("- Fried Rice Large Egg x 2 = 10.00 $^- Iced Tea x 1 = 1.50 $");

} // namespace

// Both snapshots are compared as whole strings, so separators, key order and number formats count
// as much as the amounts. Each data row only names a case in "which"; the test body builds the
// models for that name, and a name without a branch leaves the list empty, which is how the "none"
// rows work.
class TstHistorySnapshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt runs this before every data row, not once per test function. Some payment rows edit
    // App::currencyList, which is static, so no row may lean on what an earlier one left there.
    void init() { fixture::setUpApp(QString()); }
    // App's state is static and outlives this object, so it is put back once the last test is
    // done.
    void cleanupTestCase() { App::resetForTests(); }

    void lineSnapshot_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("bill lines, deleted left out") << "bill" << kSnapshot;
        QTest::newRow("no line") << "none"
                                 << "";
        QTest::newRow("only deleted lines") << "deleted"
                                            << "";
        QTest::newRow("normal portion, no modifier") << "tea"
                                                     << "- Iced Tea x 1 = 1.50 $";
        // An absent name adds nothing but keeps the spaces around it, hence the two blanks between
        // "-" and "x". The total is 3 x 1 = 3.00.
        QTest::newRow("missing portion and name") << "bare"
                                                  << "-  x 3 = 3.00 $";
    }
    void lineSnapshot()
    {
        QFETCH(QString, which);
        QFETCH(QString, text);
        std::vector<SaleProductModel> lines;
        const SaleModel bill = fixture::bill();
        if (which == QLatin1String("bill")) {
            lines = bill.get_sale_products();
        } else if (which == QLatin1String("deleted")) {
            // The third line of the bill is its deleted one. Two of them in a row show that
            // skipped lines leave no stray "^" behind either.
            lines = { bill.get_sale_products()[2], bill.get_sale_products()[2] };
        } else if (which == QLatin1String("tea")) {
            lines = { bill.get_sale_products()[1] };
        } else if (which == QLatin1String("bare")) {
            SaleProductModel l;
            // The name is left as the model creates it and the portion is explicitly unset, so the
            // text has to be built without reading an empty optional.
            l.portion_name.reset();
            l.quantity = 3;
            l.price = 1;
            lines = { l };
        }
        QCOMPARE(App::getStringOfSaleProducts(lines), text);
    }

    // Reading the snapshot stores the lines' totals in the lines themselves.
    void lineSnapshotStoresTotals()
    {
        SaleModel bill = fixture::bill();
        // The total starts at zero, which proves that the 10.0 found afterwards came from the
        // snapshot call and not from the fixture.
        QCOMPARE(bill.get_sale_products()[0].total_amount, 0.0);
        App::getStringOfSaleProducts(bill.get_sale_products());
        QCOMPARE(bill.get_sale_products()[0].total_amount, 10.0);
        QCOMPARE(bill.get_sale_products()[0].net_sale, 10.0);
    }

    void paymentSnapshot_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");
        // With no payment that counts, the result is a bare "{}". Once one counts, both "received"
        // and "changed" are present, even if "changed" is an empty list.
        QTest::newRow("no payment") << "none"
                                    << "{}";
        QTest::newRow("all deleted") << "deleted"
                                     << "{}";
        QTest::newRow("none made at the terminal") << "notPos"
                                                   << "{}";
        // The 9.50 $ of change is listed in both currencies as alternatives, not as parts of a
        // sum: 9.5 x 4,000 = 38,000 R.
        QTest::newRow("dollars with change")
            << "usd"
            << "{\"received\":[{\"type\":\"Cash\",\"amt\":\"20.00 $\"}],\"changed\":[{\"type\":\"KHR\",\"amt\":"
               "\"38,000 R\"},{\"type\":\"USD\",\"amt\":\"9.50 $\"}]}";
        // The fee is added to what was received: 50,000 + 400 = 50,400 R. The change of 8,000 R
        // divided by 4,000 gives 2.00 $.
        QTest::newRow("riel with change and fee")
            << "khr"
            << "{\"received\":[{\"type\":\"Cash KHR\",\"amt\":\"50,400 R\"}],\"changed\":[{\"type\":\"KHR\",\"amt\":"
               "\"8,000 R\"},{\"type\":\"USD\",\"amt\":\"2.00 $\"}]}";
        // The riel payment gave its change at the riel rate (4,100), as the dialog showed it, not at the change
        // rate (4,000) that a change from a dollar payment is given at.
        QTest::newRow("riel change at its own rate")
            << "khrOwnRate"
            << "{\"received\":[{\"type\":\"Cash KHR\",\"amt\":\"50,000 R\"}],\"changed\":[{\"type\":\"KHR\",\"amt\":"
               "\"8,200 R\"},{\"type\":\"USD\",\"amt\":\"2.00 $\"}]}";
        QTest::newRow("no change") << "exact"
                                   << "{\"received\":[{\"type\":\"Cash\",\"amt\":\"10.50 $\"}],\"changed\":[]}";
        // A change of 0.0001 is too small to count, so the list stays empty instead of showing two
        // zero amounts.
        QTest::newRow("change at the threshold")
            << "tiny"
            << "{\"received\":[{\"type\":\"Cash\",\"amt\":\"10.50 $\"}],\"changed\":[]}";
        // Change is divided by the payment's rate to get dollars. With a rate of 0 that has no
        // result, so the 5 of change is left out while the received amount still shows.
        QTest::newRow("zero rate adds no change")
            << "zeroRate"
            << "{\"received\":[{\"type\":\"Cash\",\"amt\":\"10.50 $\"}],\"changed\":[]}";
        // Without a change rate the riel amount is worked out with a rate of 1, so 1 dollar of
        // change reads "1 R".
        QTest::newRow("currency without change rate")
            << "noChangeRate"
            << "{\"received\":[{\"type\":\"Cash\",\"amt\":\"11.00 $\"}],\"changed\":[{\"type\":\"KHR\",\"amt\":"
               "\"1 R\"},{\"type\":\"USD\",\"amt\":\"1.00 $\"}]}";
    }
    void paymentSnapshot()
    {
        QFETCH(QString, which);
        QFETCH(QString, text);
        // A plain dollar payment of 10.50 without change. The branches below alter only what their
        // case is about, and "exact" uses it as it is.
        SalePaymentModel cash;
        cash.payment_type_name_en = QStringLiteral("Cash");
        cash.currency_id = 1;
        cash.exchange_rate = 1;
        cash.payment_amount = 10.5;
        cash.change_amount = 0;
        std::vector<SalePaymentModel> payments;
        if (which == QLatin1String("deleted")) {
            cash.is_deleted = true;
            payments = { cash };
        } else if (which == QLatin1String("notPos")) {
            // One payment has the flag set to false and the other has it unset; both must be left
            // out, so unset does not count as true.
            cash.is_payment_from_pos = false;
            SalePaymentModel other = cash;
            other.is_payment_from_pos.reset();
            payments = { cash, other };
        } else if (which == QLatin1String("usd")) {
            cash.payment_amount = 20;
            cash.change_amount = 9.5;
            payments = { cash };
        } else if (which.startsWith(QLatin1String("khr"))) {
            // Two dollars of change, given in riel at the riel rate; the change rate stays 4,000.
            const bool ownRate = which == QLatin1String("khrOwnRate");
            const double rate = ownRate ? 4100 : 4000;
            // The currency's own rate and the payment's rate are moved together, while the change
            // rate is left alone. For "khrOwnRate" that makes 4,100 differ from 4,000, so using
            // the wrong one would show in the result.
            App::currencyList[1].exchange_rate = rate;
            cash.payment_type_name_en = QStringLiteral("Cash KHR");
            cash.currency_id = 2;
            cash.exchange_rate = rate;
            cash.payment_amount = 50000;
            cash.payment_fee_amount = ownRate ? 0 : 400;
            // The change is held in the payment's currency: 2 x 4,000 = 8,000 or 2 x 4,100 = 8,200
            // riel, both worth 2.00 $.
            cash.change_amount = 2 * rate;
            payments = { cash };
        } else if (which == QLatin1String("exact")) {
            payments = { cash };
        } else if (which == QLatin1String("tiny")) {
            cash.change_amount = 0.0001;
            payments = { cash };
        } else if (which == QLatin1String("zeroRate")) {
            cash.exchange_rate = 0;
            cash.change_amount = 5;
            payments = { cash };
        } else if (which == QLatin1String("noChangeRate")) {
            App::currencyList[1].change_exchange_rate.reset();
            cash.payment_amount = 11;
            cash.change_amount = 1;
            payments = { cash };
        }
        QCOMPARE(App::getHistorySalePaymentData(payments), text);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included at the
// end of that same file.
ORLIX_REGISTER_TEST(TstHistorySnapshots)
#include "tst_history_snapshots.moc"
