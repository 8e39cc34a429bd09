// Two stations on one store, on the table plan's roads that write a table's bills: pay all, print all and the
// check-in of a table. Another station adds a line, pays a bill or closes the shift after this plan showed the
// bills; the road writes only what is still as it was shown, names what it left, and never claims success for
// a bill it did not write. Nobody else acting, the roads write as before.

#include "choose_bill_fixture.h"
#include "models/test_registry.h"

#include <QTimer>

using namespace choose_bill_fixture;

namespace {

// Another station's line (Amok).
constexpr int kTheirDish = 102;

} // namespace

class TstTablePlanTwoStations : public QObject, public ChooseBillStation
{
    Q_OBJECT

    OtherStation other;

    // What the other station does to a bill between the list read and the press.
    void otherStationActs(const QString &what, const QString &id)
    {
        if (what == "shift closed") {
            OtherStation::closeShift(bo());
            return;
        }
        if (what == "nothing")
            return;
        SaleModel theirs = other.open(id);
        if (what == "line") {
            theirs.get_sale_products().push_back(line(kTheirDish));
            QVERIFY(other.save(theirs));
        } else if (what == "paid") {
            theirs.sale_payments->push_back(cashPayment(theirs.get_total_amount()));
            QVERIFY(other.save(theirs, true));
        }
    }

    bool shown(SnackbarKind kind, const QString &text)
    {
        for (const FakeUi::Snack &s : ui().snackbars) {
            if (s.kind == kind && s.message == text)
                return true;
        }
        return false;
    }

    QString skipped(const QString &id) const
    {
        return translate(QStringLiteral("bills_changed_on_other_devices_skipped"))
            .replace(QStringLiteral("@bills"), u'#' + str(station->storedBill(id)["sale_number"]));
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(restart(QStringLiteral("admin"))); }
    void cleanup() { closeStation(); }

    // The open and the printed bill of T1 listed; the other station acts on the open one.
    void payAllPaysOnlyWhatTheListShowed_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("otherPaid");
        QTest::addColumn<QString>("message"); // "" for none
        QTest::newRow("nobody else") << "nothing" << true << "";
        QTest::newRow("a line added elsewhere") << "line" << true << "skipped";
        QTest::newRow("paid elsewhere") << "paid" << true << "this_order_is_closed";
        QTest::newRow("the shift closed elsewhere")
            << "shift closed" << false << "cashier_shift_was_closed_bill_not_saved";
    }
    void payAllPaysOnlyWhatTheListShowed()
    {
        QFETCH(QString, theirs);
        QFETCH(bool, otherPaid);
        QFETCH(QString, message);
        TablePlanChooseBillController *c
            = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill), listed(bo(), kPrintedBill) });
        otherStationActs(theirs, kOpenBill);
        for (Json &row : bo().collection(QStringLiteral("Sale"))) {
            if (str(row["id"]) == kOpenBill)
                row["cashier_shift_id"] = "5e0000ff-0000-4000-8000-0000000000ff";
        }
        const Json theirBill = station->storedBill(kOpenBill);
        bo().clear();
        run(c->onPaymentPressed());
        ui().confirms.last().actions->at(1).onPressed();
        QVERIFY(QTest::qWaitFor([&] { return !c->isProcessing(); }, 10000));
        QVERIFY(station->settle());

        if (theirs == "nothing") {
            // Paid into this station's shift, whichever shift the bill was opened in.
            JCOMPARE(station->storedBill(kOpenBill)["is_closed"], Json(true));
            JCOMPARE(station->storedBill(kOpenBill)["cashier_shift_id"], Json(backoffice::kCashierShiftId));
        } else {
            // What the other station stored stands: not paid again, not paid at a total nobody was shown.
            JCOMPARE(station->storedBill(kOpenBill), theirBill);
        }
        QCOMPARE(station->storedBill(kPrintedBill)["is_closed"] == Json(true), otherPaid);
        QCOMPARE(printed(QStringLiteral("open_cashdrawer")).size(), otherPaid ? 1 : 0);
        if (message == "skipped")
            QVERIFY(shown(SnackbarKind::Warning, skipped(kOpenBill)));
        else if (message == "cashier_shift_was_closed_bill_not_saved")
            QVERIFY(ui().noticed(translate(message))); // stays until the cashier closes it
        else if (!message.isEmpty())
            QVERIFY(shown(SnackbarKind::Warning, translate(message)));
        else
            QCOMPARE(ui().count(SnackbarKind::Warning), 0);
        QCOMPARE(ui().count(SnackbarKind::Error), 0);
    }

    // The shift is closed on another station while pay all runs, just after its first bill was paid: each bill reads
    // the period before its own post, so the second is not paid into the closed shift, the drawer opens once for the
    // first bill's cash, and the cashier is told. Print all stops the same way.
    void aRunStopsAtAShiftClosedBetweenItsBills_data()
    {
        QTest::addColumn<bool>("pay"); // else print
        QTest::newRow("pay all") << true;
        QTest::newRow("print all") << false;
    }
    void aRunStopsAtAShiftClosedBetweenItsBills()
    {
        QFETCH(bool, pay);
        setSetting(18, layouts(1));
        // The second bill of the run: one to pay, or one not printed yet.
        const QString second = pay ? kPrintedBill : kHeldBill;
        TablePlanChooseBillController *c
            = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill), listed(bo(), second) });
        plan->tableSaleList = std::vector<SaleModel> { listed(bo(), kOpenBill), listed(bo(), second) };
        const Json secondBefore = station->storedBill(second);
        // The first bill's post reaches the server, then the other station closes the shift.
        const QMetaObject::Connection closing
            = QObject::connect(&bo(), &BackOffice::requestReceived, [this](const BackOffice::Request &r) {
                  if (r.path.startsWith(QStringLiteral("Sale/Save"), Qt::CaseInsensitive))
                      QTimer::singleShot(0, [this] { OtherStation::closeShift(bo()); });
              });
        bo().clear();
        if (pay) {
            run(c->onPaymentPressed());
            ui().confirms.last().actions->at(1).onPressed();
        } else {
            run(c->onPrinBillPressed());
        }
        QVERIFY(QTest::qWaitFor([&] { return !c->isProcessing(); }, 10000));
        QVERIFY(station->settle());
        QObject::disconnect(closing);

        QCOMPARE(station->saves().size(), 1);
        JCOMPARE(station->storedBill(second), secondBefore);
        if (pay) {
            JCOMPARE(station->storedBill(kOpenBill)["is_closed"], Json(true));
            QCOMPARE(printed(QStringLiteral("open_cashdrawer")).size(), 1);
        }
        QVERIFY(ui().noticed(translate(QStringLiteral("cashier_shift_was_closed_bill_not_saved"))));
        QCOMPARE(shown(SnackbarKind::Success, translate(QStringLiteral("print_success"))), false);
    }

    void printAllPrintsOnlyWhatTheListShowed_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("message"); // "" for success
        QTest::newRow("nobody else") << "nothing"
                                     << "";
        QTest::newRow("a line added elsewhere") << "line"
                                                << "skipped";
        QTest::newRow("its only bill paid elsewhere") << "paid"
                                                      << "this_order_is_closed";
        QTest::newRow("the shift closed elsewhere") << "shift closed"
                                                    << "cashier_shift_was_closed_bill_not_saved";
    }
    void printAllPrintsOnlyWhatTheListShowed()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, message);
        setSetting(18, layouts(1));
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        plan->tableSaleList = std::vector<SaleModel> { listed(bo(), kOpenBill) };
        otherStationActs(theirs, kOpenBill);
        const Json theirBill = station->storedBill(kOpenBill);
        bo().clear();
        run(c->onPrinBillPressed());
        QVERIFY(station->settle());

        const bool printedIt = theirs == "nothing";
        QCOMPARE(station->saves().size(), printedIt ? 1 : 0);
        QCOMPARE(printed(QStringLiteral("print_request_bill")).size(), printedIt ? 1 : 0);
        QCOMPARE(shown(SnackbarKind::Success, translate(QStringLiteral("print_success"))), printedIt);
        if (printedIt)
            return;
        JCOMPARE(station->storedBill(kOpenBill), theirBill);
        const QString text = message == "skipped" ? skipped(kOpenBill) : translate(message);
        QVERIFY(shown(SnackbarKind::Warning, text) || shown(SnackbarKind::Error, text) || ui().noticed(text));
    }

    // The cancel print of T1 reads every bill of the table first and cancels only the prints its list showed: a
    // printed bill paid elsewhere since, or a bill printed elsewhere since, is named as left alone and gets no
    // history entry (the server's cancel of the whole table would have cancelled it too); the open bill's print is
    // cancelled with its history entry.
    void cancelPrintOfATableCancelsOnlyWhatItShowed_data()
    {
        QTest::addColumn<bool>("heldListedPrinted"); // the list showed the held bill printed
        QTest::addColumn<QString>("theirs"); // what another station does to the held bill after the list showed it
        QTest::newRow("a printed bill paid elsewhere") << true << "paid";
        QTest::newRow("a bill printed elsewhere") << false << "printed";
        // Printed once the reads before the cancel were answered: only a cancel by the shown ids leaves it alone.
        QTest::newRow("a bill printed elsewhere in the last gap") << false << "printed in the gap";
    }
    void cancelPrintOfATableCancelsOnlyWhatItShowed()
    {
        QFETCH(bool, heldListedPrinted);
        QFETCH(QString, theirs);
        setSetting(21, QStringLiteral("0"));
        const auto markPrinted = [this](const QString &id) {
            for (Json &row : bo().collection(QStringLiteral("Sale"))) {
                if (str(row["id"]) == id) {
                    row["is_print_invoice"] = true;
                    row["status_id"] = 3;
                }
            }
        };
        markPrinted(kOpenBill);
        if (heldListedPrinted)
            markPrinted(kHeldBill);
        bo().setProcedure(QStringLiteral("sp_cancel_print_bill_by_table"), [this](const QString &) {
            for (Json &row : bo().collection(QStringLiteral("Sale"))) {
                if (row["table_id"] == Json(1) && row["is_closed"] != Json(true)) {
                    row["is_print_invoice"] = false;
                    row["status_id"] = 1;
                }
            }
            return BackOffice::Reply::json(Json::array());
        });
        TablePlanChooseBillController *c
            = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill), listed(bo(), kHeldBill) });
        Json theirBill;
        QMetaObject::Connection gap;
        if (theirs == "printed in the gap") {
            gap = connect(&bo(), &BackOffice::requestReceived, this, [&, markPrinted](const BackOffice::Request &r) {
                if (r.method != BackOffice::Method::Post || !theirBill.is_null())
                    return;
                markPrinted(kHeldBill);
                for (Json &row : bo().collection(QStringLiteral("Sale"))) {
                    if (str(row["id"]) == kHeldBill)
                        row["last_modified_date"] = "2024-06-01T11:00:00.000";
                }
                theirBill = station->storedBill(kHeldBill);
            });
        } else if (theirs == "paid") {
            otherStationActs("paid", kHeldBill);
        } else {
            markPrinted(kHeldBill);
            for (Json &row : bo().collection(QStringLiteral("Sale"))) {
                if (str(row["id"]) == kHeldBill)
                    row["last_modified_date"] = "2024-06-01T11:00:00.000";
            }
        }
        const bool inTheGap = theirs == "printed in the gap";
        if (!inTheGap)
            theirBill = station->storedBill(kHeldBill);
        bo().clear();
        run(c->onCancelPrintBillPressed());
        QVERIFY(QTest::qWaitFor([&] { return !c->isProcessing(); }, 10000));
        QVERIFY(station->settle());
        disconnect(gap);

        QVERIFY(!theirBill.is_null());
        JCOMPARE(station->storedBill(kHeldBill), theirBill);
        JCOMPARE(station->storedBill(kOpenBill)["is_print_invoice"], Json(false));
        // What the reads found changed is named; a print made after them was never seen, and is left alone.
        if (!inTheGap) {
            QVERIFY(shown(SnackbarKind::Warning, skipped(kHeldBill)));
            QCOMPARE(ui().count(SnackbarKind::Success), 0);
        }
        QVERIFY(QTest::qWaitFor([&] { return bo().requestsTo(QStringLiteral("History/Save")).size() == 1; }, 5000));
        QCOMPARE(str(bo().lastRequest(QStringLiteral("History/Save"))->json()["sale_id"]), kOpenBill);
    }

    // The shift closed on another station after the plan showed the table free: no check-in goes into it.
    void aCheckInIntoAShiftClosedElsewhereIsRefused()
    {
        setFeature(QStringLiteral("CHIO"), true);
        setSetting(4, QStringLiteral("0"));
        const TableModel vip = tableNamed(QStringLiteral("VIP 1"));
        const int bills = int(bo().collection(QStringLiteral("Sale")).size());
        OtherStation::closeShift(bo());
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(plan->onTablePressed(vip, true, 0));
        QVERIFY(station->settle());

        QVERIFY(station->saves().isEmpty());
        QCOMPARE(int(bo().collection(QStringLiteral("Sale")).size()), bills);
        QVERIFY(ui().noticed(translate(QStringLiteral("cashier_shift_was_closed_bill_not_saved"))));
        QCOMPARE(ui().count(SnackbarKind::Success), 0);
    }
};

ORLIX_REGISTER_TEST(TstTablePlanTwoStations)
#include "tst_table_plan_two_stations.moc"
