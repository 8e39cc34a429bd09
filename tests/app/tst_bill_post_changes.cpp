// The rule by which a kept post of a saved bill is read in the server's copy: only the post's own changes against the
// copy it was made from count. Its own lines and payments decide before a change any station could have made; what
// another station changed besides, or changed again since, never makes the post absent.

#include "core/models/uuid.h"
#include "core/writes/bill_post_changes.h"
#include "models/test_registry.h"

#include <QTest>
#include <algorithm>

namespace {

const QString kStation = QStringLiteral("5a000001-0000-4000-8000-000000000001");

DateTime at(int minute, int ms = 0)
{
    return DateTime::local(2024, 6, 1, 10, minute, 0, ms);
}

SaleProductModel lineOf(const QString &id, int product, double quantity, int minute)
{
    SaleProductModel l;
    l.id = id;
    l.product_id = product;
    l.quantity = quantity;
    l.price = 2.0;
    l.created_by = QStringLiteral("sokha");
    l.created_date = at(minute);
    l.station_id = kStation;
    return l;
}

SalePaymentModel paymentOf(const QString &id, double amount, int minute)
{
    SalePaymentModel p;
    p.id = id;
    p.payment_type_id = 1;
    p.currency_id = 1;
    p.payment_amount = amount;
    p.created_date = at(minute);
    return p;
}

// The copy read before the post: two saved lines, two guests.
SaleModel before()
{
    SaleModel b;
    b.id = QStringLiteral("5b000001-0000-4000-8000-000000000001");
    b.status_id = 1;
    b.guest_cover = 2;
    b.sale_seat = QString();
    b.get_sale_products() = { lineOf(QStringLiteral("a1"), 101, 2, 0), lineOf(QStringLiteral("b2"), 203, 3, 0) };
    b.sale_payments = std::vector<SalePaymentModel> {};
    return b;
}

SaleProductModel &lineWith(SaleModel &bill, const QString &id)
{
    for (SaleProductModel &l : bill.get_sale_products()) {
        if (l.id == id)
            return l;
    }
    qFatal("no line %s", qPrintable(id));
}

// The post's new line as posted (all-zero id), and as the server holds it (an id of its own).
SaleProductModel newLine()
{
    return lineOf(uuid::kEmpty, 204, 1, 5);
}

bool samePayment(const SalePaymentModel &held, const SalePaymentModel &posted)
{
    return held.payment_type_id == posted.payment_type_id
        && std::abs(held.payment_amount.value_or(0) - posted.payment_amount.value_or(0)) < 0.005 && held.created_date
        && posted.created_date && held.created_date->msecsTo(*posted.created_date) == 0;
}

// Applies one named change to a bill.
void apply(SaleModel &bill, const QString &change)
{
    if (change.isEmpty())
        return;
    if (change == u"new line") {
        bill.get_sale_products().push_back(newLine());
    } else if (change == u"new line saved") {
        SaleProductModel l = newLine();
        l.id = QStringLiteral("n3");
        bill.get_sale_products().push_back(l);
    } else if (change == u"new line saved, voided") {
        SaleProductModel l = newLine();
        l.id = QStringLiteral("n3");
        l.is_deleted = true;
        bill.get_sale_products().push_back(l);
    } else if (change == u"new line saved, quantity 4") {
        SaleProductModel l = newLine();
        l.id = QStringLiteral("n3");
        l.quantity = 4;
        bill.get_sale_products().push_back(l);
    } else if (change == u"first line voided") {
        lineWith(bill, QStringLiteral("a1")).is_deleted = true;
    } else if (change == u"first line taken off") {
        auto &lines = bill.get_sale_products();
        lines.erase(lines.begin());
    } else if (change == u"first line quantity 3") {
        lineWith(bill, QStringLiteral("a1")).quantity = 3;
    } else if (change == u"first line quantity 5") {
        lineWith(bill, QStringLiteral("a1")).quantity = 5;
    } else if (change == u"second line quantity 5") {
        lineWith(bill, QStringLiteral("b2")).quantity = 5;
    } else if (change == u"line moved in") {
        bill.get_sale_products().push_back(lineOf(QStringLiteral("c4"), 102, 1, 0));
    } else if (change == u"guest count 7") {
        bill.guest_cover = 7;
    } else if (change == u"seat A2") {
        bill.sale_seat = QStringLiteral("A2");
    } else if (change == u"moved to T2") {
        bill.table_id = 2;
    } else if (change == u"paid") {
        bill.sale_payments->push_back(paymentOf(uuid::kEmpty, 10, 6));
        bill.is_closed = true;
        bill.status_id = 4;
    } else if (change == u"paid, saved") {
        bill.sale_payments->push_back(paymentOf(QStringLiteral("p5"), 10, 6));
        bill.is_closed = true;
        bill.status_id = 4;
    } else if (change == u"their payment, closed") {
        bill.sale_payments->push_back(paymentOf(QStringLiteral("t6"), 10, 7));
        bill.is_closed = true;
        bill.status_id = 4;
    } else if (change == u"ids in capitals") {
        for (SaleProductModel &l : bill.get_sale_products())
            l.id = l.id->toUpper();
    } else if (change == u"their line") {
        SaleProductModel l = lineOf(QStringLiteral("t7"), 102, 1, 7);
        l.created_by = QStringLiteral("dara");
        bill.get_sale_products().push_back(l);
    } else {
        qFatal("no change %s", qPrintable(change));
    }
}

void applyAll(SaleModel &bill, const QString &changes)
{
    for (const QString &change : changes.split(u';', Qt::SkipEmptyParts))
        apply(bill, change.trimmed());
}

// Two lines of one product the same cashier added within one second (at .100 and .700), unsaved; on the server's
// copy (`saved`) with ids of their own and the second they were made in, as a server keeping whole seconds has them.
std::vector<SaleProductModel> twins(bool saved)
{
    std::vector<SaleProductModel> out;
    for (const int ms : { 100, 700 }) {
        SaleProductModel l
            = lineOf(saved ? (ms == 100 ? QStringLiteral("m1") : QStringLiteral("m2")) : uuid::kEmpty, 204, 1, 5);
        l.created_date = saved ? at(5) : at(5, ms);
        out.push_back(l);
    }
    return out;
}

// Applies "first" or "second" twin changes: "voided", "quantity N".
void applyToTwins(std::vector<SaleProductModel> &lines, const QString &changes)
{
    for (const QString &change : changes.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = change.trimmed().split(u' ');
        SaleProductModel &l = lines.at(words.at(0) == u"first" ? 0 : 1);
        if (words.at(1) == u"voided")
            l.is_deleted = true;
        else
            l.quantity = words.at(2).toDouble();
    }
}

} // namespace

class TstBillPostChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What the post changed on the copy before it, and what the server's copy holds: whether the post went through.
    void aPostIsReadByItsOwnChanges_data()
    {
        QTest::addColumn<QString>("posted"); // changes the post made to the copy before it
        QTest::addColumn<QString>("held"); // changes the server's copy holds against that copy
        QTest::addColumn<bool>("wentThrough");
        QTest::newRow("its line, and the guests changed elsewhere") << "new line"
                                                                    << "new line saved; guest count 7" << true;
        QTest::newRow("its line, voided elsewhere since") << "new line"
                                                          << "new line saved, voided" << true;
        QTest::newRow("its line, re-quantified elsewhere since") << "new line"
                                                                 << "new line saved, quantity 4" << true;
        QTest::newRow("its line absent, another line changed elsewhere")
            << "new line"
            << "second line quantity 5; their line" << false;
        QTest::newRow("its line absent, the same seat set elsewhere") << "new line; seat A2"
                                                                      << "seat A2" << false;
        QTest::newRow("its line there, its seat set back elsewhere") << "new line; seat A2"
                                                                     << "new line saved" << true;
        QTest::newRow("a void, and a move elsewhere") << "first line voided"
                                                      << "first line voided; moved to T2" << true;
        QTest::newRow("a void of a line taken off the bill since") << "first line voided"
                                                                   << "first line taken off" << true;
        QTest::newRow("a void absent, a line added elsewhere") << "first line voided"
                                                               << "their line" << false;
        QTest::newRow("a quantity, another line's changed elsewhere")
            << "first line quantity 3"
            << "first line quantity 3; second line quantity 5" << true;
        QTest::newRow("a quantity absent, another line's changed elsewhere") << "first line quantity 3"
                                                                             << "second line quantity 5" << false;
        QTest::newRow("a quantity changed again since") << "first line quantity 3"
                                                        << "first line quantity 5" << true;
        QTest::newRow("a quantity there, its seat set back since") << "first line quantity 3; seat A2"
                                                                   << "first line quantity 3" << true;
        QTest::newRow("a seat, the guests changed elsewhere") << "seat A2"
                                                              << "seat A2; guest count 7" << true;
        QTest::newRow("a seat absent, the guests changed elsewhere") << "seat A2"
                                                                     << "guest count 7" << false;
        QTest::newRow("its payment, and a line added elsewhere") << "paid"
                                                                 << "paid, saved; their line" << true;
        QTest::newRow("its payment absent, paid elsewhere") << "paid"
                                                            << "their payment, closed" << false;
        QTest::newRow("a line moved in") << "line moved in"
                                         << "line moved in; guest count 7" << true;
        QTest::newRow("a line moved in, absent") << "line moved in"
                                                 << "guest count 7" << false;
        QTest::newRow("nothing changed") << ""
                                         << "guest count 7" << true;
        // A server may give ids back in capitals: a line is the same line whatever the case of its id.
        QTest::newRow("a quantity, the server's ids in capitals") << "first line quantity 3"
                                                                  << "first line quantity 3; ids in capitals" << true;
        QTest::newRow("a quantity absent, the server's ids in capitals")
            << "first line quantity 3"
            << "second line quantity 5; ids in capitals" << false;
    }
    void aPostIsReadByItsOwnChanges()
    {
        QFETCH(QString, posted);
        QFETCH(QString, held);
        QFETCH(bool, wentThrough);
        SaleModel post = before();
        applyAll(post, posted);
        SaleModel server = before();
        applyAll(server, held);
        QCOMPARE(bill_changes::read(server, post, before(), samePayment).wentThrough(), wentThrough);
    }

    // A press after a kept post of the same bill was found: it goes on as after that post's success only when nothing
    // it changed since that post is missing from the server's copy; what another station changed does not count.
    void aLaterPressHoldsOnlyWhatItChangedSince_data()
    {
        QTest::addColumn<QString>("since"); // what the page changed after the kept post
        QTest::addColumn<QString>("held"); // the server's copy against the copy before the kept post
        QTest::addColumn<bool>("holdsAll");
        QTest::newRow("pressed again as it was") << ""
                                                 << "new line saved" << true;
        QTest::newRow("pressed again, the bill moved and paid elsewhere")
            << ""
            << "new line saved; moved to T2; their payment, closed" << true;
        QTest::newRow("its line voided elsewhere since") << ""
                                                         << "new line saved, voided" << true;
        QTest::newRow("a line re-quantified here since") << "first line quantity 3"
                                                         << "new line saved" << false;
        QTest::newRow("a seat set here since") << "seat A2"
                                               << "new line saved" << false;
        QTest::newRow("a line added here since") << "line moved in"
                                                 << "new line saved" << false;
    }
    void aLaterPressHoldsOnlyWhatItChangedSince()
    {
        QFETCH(QString, since);
        QFETCH(QString, held);
        QFETCH(bool, holdsAll);
        SaleModel earlier = before();
        apply(earlier, QStringLiteral("new line"));
        SaleModel now = earlier;
        applyAll(now, since);
        SaleModel server = before();
        applyAll(server, held);
        QCOMPARE(bill_changes::read(server, now, earlier, samePayment).holdsAll(), holdsAll);
    }

    // A kept post carried two lines of one product made by one cashier within the same second; the next press changed
    // one of them, and another station changed or voided the other since. With the server keeping whole seconds both
    // lines have the same origin, and a server may list them in either order: each line of the press is read in the
    // server's line that stands for it, never in its twin.
    void twinLinesAreReadEachInItsOwn_data()
    {
        QTest::addColumn<QString>("since"); // what this press changed on the twins after the kept post
        QTest::addColumn<QString>("held"); // the twins as the server holds them
        QTest::addColumn<bool>("reversed"); // the server lists the second twin first
        QTest::addColumn<bool>("holdsAll");
        for (const bool reversed : { false, true }) {
            const char *order = reversed ? "listed the other way" : "listed as posted";
            QTest::addRow("its quantity there, its twin voided elsewhere, %s", order)
                << "second quantity 3"
                << "second quantity 3; first voided" << reversed << true;
            QTest::addRow("its quantity absent, its twin voided elsewhere, %s", order)
                << "second quantity 3"
                << "first voided" << reversed << false;
            QTest::addRow("its quantity absent, its twin re-quantified elsewhere, %s", order)
                << "second quantity 3"
                << "first quantity 4" << reversed << false;
            QTest::addRow("its quantity there, its twin re-quantified elsewhere, %s", order)
                << "second quantity 3"
                << "second quantity 3; first quantity 4" << reversed << true;
        }
    }
    void twinLinesAreReadEachInItsOwn()
    {
        QFETCH(QString, since);
        QFETCH(QString, held);
        QFETCH(bool, reversed);
        QFETCH(bool, holdsAll);
        SaleModel earlier = before();
        for (const SaleProductModel &l : twins(false))
            earlier.get_sale_products().push_back(l);
        SaleModel now = before();
        std::vector<SaleProductModel> pressed = twins(false);
        applyToTwins(pressed, since);
        for (const SaleProductModel &l : pressed)
            now.get_sale_products().push_back(l);
        SaleModel server = before();
        std::vector<SaleProductModel> stored = twins(true);
        applyToTwins(stored, held);
        if (reversed)
            std::reverse(stored.begin(), stored.end());
        for (const SaleProductModel &l : stored)
            server.get_sale_products().push_back(l);
        const bill_changes::Reading reading = bill_changes::read(server, now, earlier, samePayment);
        QCOMPARE(reading.holdsAll(), holdsAll);
        QCOMPARE(reading.wentThrough(), holdsAll);
    }

    // A line is this station's own by its product, moment and creator, and its station when both copies say one.
    void aLineIsKnownByItsOrigin()
    {
        const SaleProductModel posted = newLine();
        SaleProductModel held = posted;
        held.id = QStringLiteral("n3");
        held.quantity = 9;
        held.is_deleted = true;
        held.created_date = at(5, 3); // a server keeps 1/300 s
        QVERIFY(bill_changes::sameOrigin(held, posted));
        held.station_id = QStringLiteral("5a000002-0000-4000-8000-000000000002");
        QVERIFY(!bill_changes::sameOrigin(held, posted));
        held.station_id.reset();
        QVERIFY(bill_changes::sameOrigin(held, posted));
        held.created_by = QStringLiteral("dara");
        QVERIFY(!bill_changes::sameOrigin(held, posted));
        held.created_by = posted.created_by;
        // A server keeps whole seconds at the coarsest: a second later is another moment.
        held.created_date = DateTime::local(2024, 6, 1, 10, 5, 1, 0);
        QVERIFY(!bill_changes::sameOrigin(held, posted));
    }
};

ORLIX_REGISTER_TEST(TstBillPostChanges)
#include "tst_bill_post_changes.moc"
