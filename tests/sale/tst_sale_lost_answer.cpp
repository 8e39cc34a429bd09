// A bill post whose answer is lost, on every road a bill is saved by from the sale screens (lost_answer_fixture.h).
// Whatever happened, after the cashier's presses the server holds the bill once and the page ends as after a
// success.

#include "core/writes/kept_bill_posts.h"
#include "core/writes/save_check.h"
#include "lost_answer_fixture.h"

#include <utility>

using namespace lost_answer;

Q_DECLARE_METATYPE(BackOffice::TimePrecision)

class TstSaleLostAnswer : public QObject, public LostAnswerStation
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void aLostAnswerNeverDoublesOrLosesTheSale_data()
    {
        QTest::addColumn<QString>("roadName");
        QTest::addColumn<Loss>("loss");
        // What another station changes on the bill between the post and the read that checks it (empty: nothing).
        QTest::addColumn<QString>("theirs");
        const QStringList roads { "submit", "submit on the phone", "hold", "back, then hold", "new bill", "print bill",
            "counter mode: pay", "counter mode: pay an unrounded total", "saved bill: submit", "saved bill: pay",
            "saved bill: print", "saved bill: delete", "merge bill", "merge table", "split, then save the rest",
            "check-in" };
        const QString none;
        for (const QString &r : roads) {
            QTest::addRow("%s, kept", qPrintable(r)) << r << Loss::Kept << none;
            QTest::addRow("%s, kept, then dropped", qPrintable(r)) << r << Loss::KeptThenDropped << none;
            QTest::addRow("%s, kept, answer cut", qPrintable(r)) << r << Loss::KeptCut << none;
            QTest::addRow("%s, kept after the first read", qPrintable(r)) << r << Loss::KeptLate << none;
            QTest::addRow("%s, kept, answered with what is not the bill", qPrintable(r))
                << r << Loss::KeptNotRecord << none;
            QTest::addRow("%s, dropped", qPrintable(r)) << r << Loss::Dropped << none;
        }
        const QStringList checked { "submit", "counter mode: pay", "saved bill: pay", "merge bill",
            "split, then save the rest", "check-in" };
        for (const QString &r : checked) {
            QTest::addRow("%s, kept, not checked", qPrintable(r)) << r << Loss::KeptUnchecked << none;
            QTest::addRow("%s, dropped, not checked", qPrintable(r)) << r << Loss::DroppedUnchecked << none;
        }
        QTest::addRow("submit, server error") << QStringLiteral("submit") << Loss::ServerError << none;
        // The post went through and another station touched the bill before it was read back: it is found by its
        // own changes, a new bill by what this station gave it, wherever it stands now and whatever it holds.
        const QStringList touched { "submit", "saved bill: submit", "saved bill: pay", "counter mode: pay" };
        const QStringList changes { "guest count", "note", "a line's quantity", "a line voided", "a line added",
            "a payment", "paid", "a move" };
        for (const QString &r : touched) {
            for (const QString &theirs : changes) {
                QTest::addRow("%s, kept, %s elsewhere", qPrintable(r), qPrintable(theirs)) << r << Loss::Kept << theirs;
                QTest::addRow("%s, kept, not checked, %s elsewhere", qPrintable(r), qPrintable(theirs))
                    << r << Loss::KeptUnchecked << theirs;
            }
        }
    }
    void aLostAnswerNeverDoublesOrLosesTheSale()
    {
        QFETCH(QString, roadName);
        QFETCH(Loss, loss);
        QFETCH(QString, theirs);
        noteBillsBefore();
        const Road road = this->road(roadName);
        QVERIFY(c);
        bo().clear();
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();

        window.theirs = theirs;
        arm(road, loss);
        road.press();
        disarm();
        settle();
        QVERIFY(aimedPosts >= 1);
        // A post that could not be checked is kept for a check at the next press.
        if (roadName != u"split, then save the rest")
            QCOMPARE(c->hasUnsettledSave(), isUnchecked(loss));
        // A cashier who is shown a failure presses again.
        ui().finishSnackbars();
        const bool failed = ui().count(SnackbarKind::Error) > 0;
        if (failed) {
            road.press();
            settle();
        }
        ui().finishSnackbars();
        QCOMPARE(road.faults(), QString());
        // A split whose new bill is read back not there at once puts back the bills it saved before it.
        if (roadName == u"split, then save the rest")
            QCOMPARE(toldPutBack(), loss == Loss::Dropped);

        // The first press said that the save may have gone through and that it was being checked.
        QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("save_outcome_unknown"))));
        // A post the server kept is never sent again; found at once, the page went on without a failure.
        if (isKept(loss))
            QCOMPARE(aimedPosts, 1);
        QCOMPARE(failed, !isFoundAtOnce(loss));
        if (isUnchecked(loss))
            QVERIFY(ui().saidCheckCouldNotRead());
        if (loss == Loss::ServerError)
            // The server's fault, told as every record's: the server did not keep the save, with what it answered.
            QVERIFY(showed(SnackbarKind::Error, save_check::notThere(500, QStringLiteral("Tableis locked"))));
    }

    // A server that keeps times to the whole second: a new bill kept with its outcome unknown is found by the moment
    // this station made it all the same (with its station and creator), never posted a second time.
    void aKeptNewBillIsFoundAtWholeSeconds_data()
    {
        QTest::addColumn<QString>("roadName");
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<QString>("theirs");
        for (const char *r : { "submit", "counter mode: pay", "check-in" }) {
            QTest::addRow("%s, kept", r) << QString::fromLatin1(r) << Loss::Kept << QString();
            QTest::addRow("%s, kept, not checked", r) << QString::fromLatin1(r) << Loss::KeptUnchecked << QString();
        }
    }
    void aKeptNewBillIsFoundAtWholeSeconds()
    {
        // Made at .600 s: the server keeps the next second.
        station->clock.set(DateTime::local(2024, 6, 1, 10, 0, 0, 600));
        bo().setTimePrecision(BackOffice::TimePrecision::WholeSeconds);
        aLostAnswerNeverDoublesOrLosesTheSale();
    }

    // The server kept a submit of a new bill that could not be checked, and the cashier went on with the bill: a line
    // added, the line the kept post made changed (its quantity, note or modifiers), the bill moved to another table,
    // its guests or note changed. The next press finds the bill, shows the server's copy with what was changed here
    // since, says it is not saved yet and sends nothing; the press after that saves it on the bill the server holds.
    void aBillChangedBeforeTheCheckTakesTheServersCopyFirst_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : { "a line added", "the kept line's quantity", "the kept line's note",
                 "the kept line's modifiers", "moved to another table", "the guests", "the bill's note" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void aBillChangedBeforeTheCheckTakesTheServersCopyFirst()
    {
        QFETCH(QString, change);
        const Road road = submitNewBill(false);
        noteBillsBefore();
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());
        SaleProductModifierModel egg;
        egg.id = uuid::kEmpty;
        egg.product_modifier_id = QStringLiteral("extra-egg");
        egg.modifier_name = QStringLiteral("Extra egg");
        egg.price = 0.5;
        const TableModel t5 = tableNamed(QStringLiteral("T5"));
        const auto kept = [this]() -> SaleProductModel & { return c->sale.raw().get_sale_products().front(); };
        if (change == u"a line added") {
            addQueuedLine(c, 201);
        } else if (change == u"the kept line's quantity") {
            kept().quantity = 2;
        } else if (change == u"the kept line's note") {
            kept().note = QStringLiteral("no chilli");
        } else if (change == u"the kept line's modifiers") {
            kept().sale_product_modifiers = std::vector<SaleProductModifierModel> { egg };
        } else if (change == u"moved to another table") {
            c->movedTableSeen = QStringList {};
            run(c->_onChangeTableSelected(t5));
        } else if (change == u"the guests") {
            c->sale.raw().guest_cover = 5;
        } else {
            c->sale.raw().sale_note = QStringLiteral("birthday");
        }
        c->sale.refresh();
        ui().finishSnackbars();
        ui().snackbars.clear();

        run(c->onSubmitPressed());
        settle();
        ui().finishSnackbars();
        QCOMPARE(aimedPosts, 1);
        // What was changed here is not on the server yet, and the screen says so.
        QVERIFY(ui().noticed(translate(QStringLiteral("save_outcome_found_changed_here"))));
        QVERIFY(!showed(SnackbarKind::Success, translate(QStringLiteral("save_outcome_found"))));
        QVERIFY(onSaleScreen());
        QCOMPARE(newBills().size(), 1);
        const QString id = str(newBills()[0]["id"]);
        QCOMPARE(c->sale().id, std::optional<QString>(id));
        QCOMPARE(contents(c->sale()),
            change == u"a line added"                   ? QStringLiteral("101:1 201:1")
                : change == u"the kept line's quantity" ? QStringLiteral("101:2")
                                                        : QStringLiteral("101:1"));

        run(c->onSubmitPressed());
        settle();
        QCOMPARE(newBills().size(), 1);
        const Json stored = station->storedBill(id);
        QCOMPARE(linesOf(stored, 101), 1);
        QCOMPARE(linesOf(stored, 201), change == u"a line added" ? 1 : 0);
        const Json &line = stored["sale_products"][0];
        QCOMPARE(line["quantity"].get<double>(), change == u"the kept line's quantity" ? 2.0 : 1.0);
        QCOMPARE(str(line.value("note", Json(""))),
            change == u"the kept line's note" ? QStringLiteral("no chilli") : QString());
        int eggs = 0;
        for (const Json &m : line.value("sale_product_modifiers", Json::array()))
            eggs += str(m["product_modifier_id"]) == u"extra-egg" && !isTrue(m, "is_deleted") ? 1 : 0;
        QCOMPARE(eggs, change == u"the kept line's modifiers" ? 1 : 0);
        JCOMPARE(stored["table_id"],
            Json(*tableNamed(change == u"moved to another table" ? QStringLiteral("T5") : QStringLiteral("T4")).id));
        if (change == u"the guests")
            JCOMPARE(stored["guest_cover"], Json(5));
        if (change == u"the bill's note")
            QCOMPARE(str(stored["sale_note"]), QStringLiteral("birthday"));
        QVERIFY(!onSaleScreen());
    }

    // Two lines of one product added by the cashier within one second, kept with the bill (a server keeping whole
    // seconds gives both the same moment), then a quantity typed on one of them: the next press finds the bill and
    // keeps what was typed on that line, never on its twin; the press after that saves it on that line alone.
    void twinLinesKeepWhatWasTypedOnEach_data()
    {
        QTest::addColumn<int>("typedOn"); // the line typed on after the kept post: 0 the first, 1 the second
        QTest::newRow("the first") << 0;
        QTest::newRow("the second") << 1;
    }
    void twinLinesKeepWhatWasTypedOnEach()
    {
        QFETCH(int, typedOn);
        station->clock.set(DateTime::local(2024, 6, 1, 10, 0, 0, 100));
        bo().setTimePrecision(BackOffice::TimePrecision::WholeSeconds);
        const Road road = submitNewBill(false);
        addQueuedLine(c, 101);
        c->sale.update([](SaleModel &b) {
            b.get_sale_products()[0].created_date = DateTime::local(2024, 6, 1, 10, 0, 0, 100);
            b.get_sale_products()[1].created_date = DateTime::local(2024, 6, 1, 10, 0, 0, 700);
        });
        noteBillsBefore();
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());
        c->sale.update([typedOn](SaleModel &b) { b.get_sale_products()[std::size_t(typedOn)].quantity = 3; });
        ui().finishSnackbars();
        ui().snackbars.clear();

        run(c->onSubmitPressed());
        settle();
        ui().finishSnackbars();
        QCOMPARE(aimedPosts, 1);
        QVERIFY(ui().noticed(translate(QStringLiteral("save_outcome_found_changed_here"))));
        QCOMPARE(contents(c->sale()), typedOn == 0 ? QStringLiteral("101:3 101:1") : QStringLiteral("101:1 101:3"));

        run(c->onSubmitPressed());
        settle();
        QCOMPARE(newBills().size(), 1);
        const Json stored = station->storedBill(str(newBills()[0]["id"]));
        QCOMPARE(linesOf(stored, 101), 2);
        double total = 0;
        for (const Json &l : stored["sale_products"])
            total += l["quantity"].get<double>();
        QCOMPARE(total, 4.0);
    }

    // The same user submits another new bill within the same second, at a millisecond of its own, on this station or
    // on another (a shared login); then this station's new bill is submitted and its post never reaches the server,
    // or reaches it with its answer lost. The other bill is never taken for it: left as it was, while this one is told
    // not there (another station's bill is no bill of this station) or that whether it went through cannot be told,
    // kept until the cashier sets it aside; pressed again, it is saved once. Arrived, each is paired with its own.
    void aNewBillIsNeverTakenForItsUsersOtherBill_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<BackOffice::TimePrecision>("precision");
        for (const auto &[name, precision] : { std::pair { "1/300 s", BackOffice::TimePrecision::SqlDatetime },
                 std::pair { "whole seconds", BackOffice::TimePrecision::WholeSeconds } }) {
            for (const bool elsewhere : { false, true }) {
                const char *where = elsewhere ? "on another station" : "on this station";
                QTest::addRow("%s, other bill %s, ours never arrived", name, where) << elsewhere << false << precision;
                QTest::addRow("%s, other bill %s, ours arrived, answer lost", name, where)
                    << elsewhere << true << precision;
            }
        }
    }
    void aNewBillIsNeverTakenForItsUsersOtherBill()
    {
        QFETCH(bool, elsewhere);
        QFETCH(bool, arrived);
        QFETCH(BackOffice::TimePrecision, precision);
        bo().setTimePrecision(precision);
        station->clock.set(DateTime::local(2024, 6, 1, 10, 17, 42, 200));
        noteBillsBefore();
        const StationModel mine = App::currentStation;
        if (elsewhere)
            App::currentStation.id = QStringLiteral("5a7a7102-0000-4000-8000-0000000000b2");
        SaleController *other = newBillOn(QStringLiteral("T3"));
        addQueuedLine(other, 102);
        run(other->onSubmitPressed(false));
        settle();
        QCOMPARE(newBills().size(), 1);
        const Json made = newBills().front();
        // Its save ended as a success: told, and its kitchen ticket out.
        QVERIFY(waitUntil(
            [this] { return showed(SnackbarKind::Success, translate(QStringLiteral("sale_was_submited"))); }));
        QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), str(made["id"])) == 1; }));
        settle();
        // Its screen, gone on to a next bill of its own, goes with its station.
        Registry::instance().remove<SaleController>();
        App::currentStation = mine;
        const Json twin = station->storedBill(str(made["id"]));
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();

        station->clock.set(DateTime::local(2024, 6, 1, 10, 17, 42, 700));
        noteBillsBefore();
        const Road road = submitNewBill(false);
        arm(road, arrived ? Loss::Kept : Loss::Dropped);
        road.press();
        disarm();
        settle();
        ui().finishSnackbars();
        QCOMPARE(aimedPosts, 1);
        QVERIFY(station->storedBill(str(twin["id"])) == twin);
        const QString kept = translate(QStringLiteral("kept_post_cannot_tell_set_aside"));
        const ConfirmRequest *asked = nullptr;
        for (const ConfirmRequest &r : ui().confirms) {
            if (r.actions && r.message.startsWith(kept.left(kept.indexOf(u'@'))))
                asked = &r;
        }
        if (arrived) {
            QVERIFY(!asked);
            QCOMPARE(road.faults(), QString());
            return;
        }
        QVERIFY(newBills().isEmpty());
        QVERIFY(!showed(SnackbarKind::Success, translate(QStringLiteral("sale_was_submited"))));
        QVERIFY(onSaleScreen());
        // Another station's bill is not read for it at all; one of this station's cannot be told from it.
        QCOMPARE(asked != nullptr, !elsewhere);
        QCOMPARE(c->hasUnsettledSave(), !elsewhere);
        if (asked) {
            const QList<DialogAction> actions = *asked->actions;
            // Read back again as a page opens, it is listed as one that cannot be told, never as one the server could
            // not be asked about; it stays kept.
            ui().notices.clear();
            run(kept_bill_posts::settleAll());
            const QString cannotTell = translate(QStringLiteral("kept_bill_cannot_tell"));
            const QString stillUnknown = translate(QStringLiteral("kept_bill_still_unknown"));
            QCOMPARE(ui().notices.size(), 1);
            QVERIFY(ui().notices.front().message.contains(cannotTell.mid(cannotTell.indexOf(u'@') + 5)));
            QVERIFY(!ui().notices.front().message.contains(stillUnknown.mid(stillUnknown.indexOf(u'@') + 5)));
            QVERIFY(c->hasUnsettledSave());
            for (const DialogAction &a : actions) {
                if (a.label == translate(QStringLiteral("set_aside")))
                    a.onPressed();
            }
            QVERIFY(!c->hasUnsettledSave());
        }

        ui().snackbars.clear();
        run(c->onSubmitPressed());
        settle();
        QCOMPARE(road.faults(), QString());
        QVERIFY(station->storedBill(str(twin["id"])) == twin);
    }

    // While the server is asked, the controller itself starts no post of the bill and does not leave it.
    void noPostStartsWhileTheServerIsAsked()
    {
        const Road road = submitNewBill(false);
        bo().clear();
        ui().snackbars.clear();
        // The post is kept and its answer lost; the check's read answers late, so the presses come while it runs.
        bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(4000), BackOffice::Method::Post);
        bo().failNext(QStringLiteral("Sale"), BackOffice::Fault::delay(500), BackOffice::Method::Get);
        c->onSubmitPressed();
        QVERIFY(waitUntil([this] { return c->isCheckingSaveOutcome(); }, 10000));
        c->onNavigationBackPressed();
        c->onPrintBillPressed();
        c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
        c->paymentBalance = 0.0;
        c->onPaymentProcces(QStringLiteral("no_print"));
        c->onPaymentPressed();
        QVERIFY(ui().confirms.isEmpty());
        QVERIFY(onSaleScreen());
        QVERIFY(waitUntil([this] { return !c->isCheckingSaveOutcome(); }, 10000));
        settle();
        QCOMPARE(station->saves().size(), 1);
        QCOMPARE(road.faults(), QString());
    }
};

ORLIX_REGISTER_TEST(TstSaleLostAnswer)
#include "tst_sale_lost_answer.moc"
