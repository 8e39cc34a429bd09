// The roads of the sale screens that write bills, each taken through the one order of steps: a kept post blocks
// only its own bill and is found under that bill whatever table it stands on now; another station acting in the
// pause between two posts of a merge or a split loses nothing; a cancelled print whose answer is lost is read back; a
// bill put onto a table, and the next bill's check-in, read that table first.

#include "lost_answer_fixture.h"

#include "core/controllers/sale_controllers/sale_change_sale_type_controller.h"

#include <QFileInfo>

using namespace lost_answer;

namespace {

// Another station's line (Amok).
constexpr int kTheirDish = 102;

Json *billRow(BackOffice &bo, const QString &id)
{
    for (Json &s : bo.collection(QStringLiteral("Sale"))) {
        if (str(s["id"]) == id)
            return &s;
    }
    return nullptr;
}

// Another station's save of a bill as it stands in the store: stamped anew, as the server stamps every save.
void stampedElsewhere(Json &bill, const char *stamp = "2031-01-01T10:00:00.000")
{
    bill["last_modified_date"] = stamp;
}

} // namespace

class TstBillWriteRoads : public QObject, public LostAnswerStation
{
    Q_OBJECT

    int savesOf(const QString &id)
    {
        int n = 0;
        for (const auto &r : station->saves())
            n += str(r.json()["id"]) == id ? 1 : 0;
        return n;
    }
    // The dialog of a page that opened tells of a kept post in the words of `key` (what follows its bill's name).
    bool toldOnOpening(const QString &key)
    {
        QString text = translate(key).section(QStringLiteral("@bill"), 1).section(u'@', 0, 0);
        while (!text.isEmpty() && (text.back().isPunct() || text.back().isSpace() || text.back() == QChar(0x200B)))
            text.chop(1);
        for (const FakeUi::Snack &r : ui().notices) {
            if (r.title == translate(QStringLiteral("kept_bills_checked")) && r.message.contains(text))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { start(); }
    void cleanup() { stop(); }

    // A payment at the counter whose answer is lost, and whose check keeps failing: it blocks no other sale. The
    // page opened again says the payment may have gone through, and the next customer pays a bill of their own;
    // once the server can be asked, the next page says it went through.
    void aKeptPostBlocksOnlyItsOwnBill()
    {
        setSetting(99, QStringLiteral("0"));
        noteBillsBefore();
        c = newBillOn(QString(), QStringLiteral("Takeaway"));
        addQueuedLine(c, 301);
        c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
        c->paymentBalance = 0.0;
        bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(4000), BackOffice::Method::Post);
        bo().setFault(QStringLiteral("Sale"), BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
        run(c->onPaymentProcces(QStringLiteral("no_print")));
        settle();
        QVERIFY(c->hasUnsettledSave());
        QVERIFY(ui().saidCheckCouldNotRead());

        // The page is left and opened again; the check still cannot read.
        ui().finishSnackbars();
        Registry::instance().remove<SaleController>();
        ui().reset();
        c = newBillOn(QString(), QStringLiteral("Takeaway"));
        QVERIFY(c);
        settle();
        QVERIFY(toldOnOpening(QStringLiteral("kept_bill_still_unknown")));
        QVERIFY(c->hasUnsettledSave());

        ui().finishSnackbars();
        ui().snackbars.clear();
        addQueuedLine(c, 301);
        c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
        c->paymentBalance = 0.0;
        run(c->onPaymentProcces(QStringLiteral("no_print")));
        settle();
        ui().finishSnackbars();
        QCOMPARE(newBills().size(), 2);
        for (const Json &bill : newBills())
            QVERIFY(isTrue(bill, "is_closed"));
        QVERIFY(showed(
            SnackbarKind::Success, translate(QStringLiteral("payment")) + u' ' + translate(QStringLiteral("success"))));

        bo().clearFaults();
        Registry::instance().remove<SaleController>();
        ui().reset();
        c = newBillOn(QString(), QStringLiteral("Takeaway"));
        settle();
        QVERIFY(toldOnOpening(QStringLiteral("kept_bill_saved")));
        QVERIFY(!c->hasUnsettledSave());
        QCOMPARE(newBills().size(), 2);
    }

    // A new bill on T4 submitted, its answer lost and its check unreadable; the waiter moves it to T5 and submits.
    // The kept post is found under the bill, not under the table shown: one bill, on T5.
    void aNewBillKeptIsFoundWhateverTableItStandsOn()
    {
        noteBillsBefore();
        const Road road = submitNewBill(false);
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());
        ui().finishSnackbars();
        ui().snackbars.clear();

        const TableModel t5 = tableNamed(QStringLiteral("T5"));
        c->movedTableSeen = QStringList {};
        run(c->_onChangeTableSelected(t5));
        run(c->onSubmitPressed());
        settle();
        ui().finishSnackbars();
        // Found on T4, where the server holds it: the screen says the move to T5 is not saved yet.
        QVERIFY(!showed(SnackbarKind::Success, translate(QStringLiteral("save_outcome_found"))));
        QVERIFY(ui().noticed(translate(QStringLiteral("save_outcome_found_changed_here"))));
        QCOMPARE(newBills().size(), 1);
        JCOMPARE(newBills()[0]["table_id"], Json(*tableNamed(QStringLiteral("T4")).id));
        QCOMPARE(c->table().id, t5.id);
        run(c->onSubmitPressed());
        settle();

        // Posted new once, then as the bill the server kept, never new again.
        int postedNew = 0;
        for (const auto &r : station->saves())
            postedNew += uuid::isEmpty(str(r.json()["id"])) ? 1 : 0;
        QCOMPARE(postedNew, 1);
        QCOMPARE(newBills().size(), 1);
        JCOMPARE(newBills()[0]["table_id"], Json(*t5.id));
        QCOMPARE(linesOf(newBills()[0], 101), 1);
    }

    // A kept bill post whose stored body cannot be read as a bill post (not JSON, an empty object, a list) is set
    // aside in a file of its own and named, never a block. Met by a press, that press stops there with the notice
    // and the next one goes on; met by the page as it opens, its dialog names it. The lost post had gone through:
    // the bill read again holds its dish, and the dish is never carried onto it a second time.
    void aKeptEntryThatIsNoBillPostIsSetAside_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("atOpening");
        for (const char *body : { "not JSON {", "{}", "[]" }) {
            QTest::addRow("%s, met by the next press", body) << QString::fromLatin1(body) << false;
            QTest::addRow("%s, met by the page opening", body) << QString::fromLatin1(body) << true;
        }
    }
    void aKeptEntryThatIsNoBillPostIsSetAside()
    {
        QFETCH(QString, body);
        QFETCH(bool, atOpening);
        noteBillsBefore();
        const Road road = savedBillAgain(QStringLiteral("submit"));
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());
        QCOMPARE(linesOf(station->storedBill(kHeldBill), 201), 1);

        LocalStore &store = LocalStore::get(QString::fromUtf16(unsettled::kStoreName));
        QCOMPARE(store.keys().size(), 1);
        const QString name = store.keys().first();
        Json entry = *store.read(name);
        entry["body"] = body.toStdString();
        QVERIFY(store.write(name, entry));
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().notices.clear();
        bo().clear();

        const auto named = [&name](const QString &text) { return text.contains(name) && text.contains(u".bad"); };
        if (atOpening) {
            Registry::instance().remove<SaleController>();
            ui().reset();
            c = savedBill(kHeldBill);
            QVERIFY(c);
            settle();
            QCOMPARE(ui().notices.size(), 1);
            QVERIFY2(named(ui().notices.first().message), qPrintable(ui().notices.first().message));
            ui().notices.clear();
            ui().notices.clear();
        } else {
            run(c->onSubmitPressed());
            settle();
            QVERIFY(station->saves().isEmpty());
            QVERIFY(std::any_of(ui().snackbars.begin(), ui().snackbars.end(),
                [&](const FakeUi::Snack &s) { return s.kind == SnackbarKind::Warning && named(s.message); }));
        }
        QVERIFY(!store.contains(name));
        QVERIFY(!c->hasUnsettledSave());
        QVERIFY(QFileInfo::exists(store.filePath() + QStringLiteral(".bad")));

        // The next press is not blocked. The page that stayed holds a copy older than the lost post's: that press is
        // refused and reads the bill again, which holds the dish once and takes no second one.
        ui().finishSnackbars();
        ui().snackbars.clear();
        if (!atOpening) {
            run(c->onSubmitPressed());
            settle();
            QVERIFY(ui().noticed(translate(QStringLiteral("this_order_was_modified_read_again"))));
            ui().finishSnackbars();
        }
        int onScreen = 0;
        for (const SaleProductModel &l : c->sale().get_sale_products())
            onScreen += l.product_id == 201 ? 1 : 0;
        QCOMPARE(onScreen, 1);
        run(c->onSubmitPressed());
        settle();
        QCOMPARE(linesOf(station->storedBill(kHeldBill), 201), 1);
        QVERIFY(!onSaleScreen());
        QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), kHeldBill) == 1; }));
        QVERIFY(newBills().isEmpty());
    }

    // The bill on screen merged into the held bill; another station pays the held bill in the pause after the
    // merged-away bill's post. The merged-away bill is posted back as it was, so every line stays on an open bill.
    void aMergeWhoseTargetIsPaidInThePauseKeepsEveryLine()
    {
        c = savedBill(kOpenBill);
        const Json source = station->storedBill(kOpenBill);
        const QMap<int, double> before = unitsOnBills();
        const SaleModel target = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
        QVERIFY(run(sale_merge::mergeInto(
            c, target, QStringLiteral("Merge Bill"), translate(QStringLiteral("merge_bills")), 1)));
        const QMetaObject::Connection paid
            = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                  if (r.path != QStringLiteral("Sale/Save") || str(r.json()["id"]) != kOpenBill
                      || !isTrue(r.json(), "is_deleted"))
                      return;
                  Json &held = *billRow(bo(), kHeldBill);
                  held["is_closed"] = true;
                  held["status_id"] = 4;
                  stampedElsewhere(held);
              });
        run(c->onSubmitPressed());
        disconnect(paid);
        settle();

        const Json after = station->storedBill(kOpenBill);
        QVERIFY(!isTrue(after, "is_deleted"));
        JCOMPARE(after["status_id"], source["status_id"]);
        QCOMPARE(after["sale_products"].size(), source["sale_products"].size());
        QCOMPARE(unitsOnBills(), before);
        QCOMPARE(savesOf(kHeldBill), 0);
        QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("this_order_is_closed"))));
        QVERIFY(!c->mergeSale());
    }

    // One fried rice of the open bill moves to the held bill of the same table. The open bill is posted first;
    // in the pause before the held bill's post another station changes the held bill or closes the day. The split
    // stops there: the held bill is not written, the open bill is put back as it was read, the fried rice is on
    // exactly one bill, nothing of the other station's is lost, and the cashier is told what was put back.
    void aSplitWhoseLaterBillChangesInThePauseLosesNothing_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::newRow("a line added to the later bill") << QStringLiteral("line");
        QTest::newRow("the later bill paid") << QStringLiteral("paid");
        QTest::newRow("the working day closed") << QStringLiteral("day closed");
    }
    void aSplitWhoseLaterBillChangesInThePauseLosesNothing()
    {
        QFETCH(QString, theirs);
        SaleSplitBillController *s = openSplit();
        QVERIFY(s);
        s->_onItemPressed(kOpenBill, 0);
        s->onSaleProductItemMoved(0, 0, 0, 1);
        QMap<int, double> expected = unitsOnBills();
        bool acted = false;
        if (theirs == u"line")
            expected[kTheirDish] += 1;
        const Json held = station->storedBill(kHeldBill);
        const Json open = station->storedBill(kOpenBill);
        const QMetaObject::Connection meanwhile
            = connect(&bo(), &BackOffice::requestReceived, this, [this, theirs, &acted](const BackOffice::Request &r) {
                  if (acted || r.path != QStringLiteral("Sale/Save") || str(r.json()["id"]) != kOpenBill)
                      return;
                  acted = true;
                  Json &bill = *billRow(bo(), kHeldBill);
                  if (theirs == u"line") {
                      SaleProductModel l = line(kTheirDish);
                      l.id = uuid::v4();
                      l.sale_id = kHeldBill;
                      bill["sale_products"].push_back(l.toJson());
                  } else if (theirs == u"paid") {
                      bill["is_closed"] = true;
                      bill["status_id"] = 4;
                  } else {
                      for (Json &day : bo().collection(QStringLiteral("WorkingDay")))
                          day["is_closed"] = true;
                  }
                  stampedElsewhere(bill);
              });
        run(s->onSavePressed());
        disconnect(meanwhile);
        settle();

        QCOMPARE(savesOf(kHeldBill), 0);
        QCOMPARE(unitsOnBills(), expected);
        const Json heldNow = station->storedBill(kHeldBill);
        if (theirs == u"line")
            QCOMPARE(linesOf(heldNow, kTheirDish), 1);
        if (theirs == u"paid")
            QVERIFY(isTrue(heldNow, "is_closed"));
        QCOMPARE(heldNow["sale_products"].size(), held["sale_products"].size() + (theirs == u"line" ? 1 : 0));
        QVERIFY(!showed(SnackbarKind::Success,
            translate(QStringLiteral("split_bills")) + u' ' + translate(QStringLiteral("success"))));
        if (theirs != u"day closed") {
            const QString told = translate(QStringLiteral("split_stopped_read_again"))
                                     .replace(QStringLiteral("@bill"), str(held["sale_number"]));
            QVERIFY(showed(SnackbarKind::Warning, told));
        }
        // The open bill, saved before the stop, was put back as it was read, and the cashier told so.
        QVERIFY(toldPutBack());
        QCOMPARE(station->storedBill(kOpenBill)["sale_products"].size(), open["sale_products"].size());
    }

    // The answer of a cancelled print is lost: it is read back, and the printed state the server holds decides.
    // Kept: the cancel counts, once, with its history entry, and the next save of the bill is not refused as
    // changed elsewhere. Not kept: the bill stays printed, and the next press cancels it.
    void aCancelledPrintWhoseAnswerIsLostIsReadBack_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::newRow("kept, answer late") << Loss::Kept;
        QTest::newRow("kept, answer cut") << Loss::KeptCut;
        QTest::newRow("kept after the first read") << Loss::KeptLate;
        QTest::newRow("dropped") << Loss::Dropped;
    }
    void aCancelledPrintWhoseAnswerIsLostIsReadBack()
    {
        QFETCH(Loss, loss);
        setSetting(21, QStringLiteral("0"));
        c = station->openSale(kPrintedBill, tableNamed(QStringLiteral("T2")), saleTypeNamed(kT1Dine));
        QVERIFY(c);
        const QString path = QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill;
        BackOffice::Fault fault = BackOffice::Fault::drop();
        if (loss == Loss::Kept)
            fault = BackOffice::Fault::delay(4000);
        else if (loss == Loss::KeptCut)
            fault = BackOffice::Fault::cutBody();
        else if (loss == Loss::KeptLate)
            fault = BackOffice::Fault::lateCommit();
        bo().failNext(path, fault, BackOffice::Method::Post);
        bo().clear();
        ui().snackbars.clear();
        run(c->_onCancelPrintBillProcessing(QString()));
        settle();
        ui().finishSnackbars();

        QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("save_outcome_unknown"))));
        if (isKept(loss)) {
            QVERIFY(!isTrue(station->storedBill(kPrintedBill), "is_print_invoice"));
            QVERIFY(!c->isInvoicePrinted());
            QCOMPARE(ui().count(SnackbarKind::Error), 0);
            QVERIFY(showed(SnackbarKind::Success,
                translate(QStringLiteral("cancel_print_bill")) + u' ' + translate(QStringLiteral("success"))));
            QVERIFY(!station->history(QStringLiteral("Cancel Print Bill")).is_null());
            // The station's own cancel is not taken for another station's change.
            ui().snackbars.clear();
            addQueuedLine(c, 104);
            run(c->onSubmitPressed());
            settle();
            QCOMPARE(ui().count(SnackbarKind::Warning), 0);
            QCOMPARE(linesOf(station->storedBill(kPrintedBill), 104), 1);
        } else {
            QVERIFY(isTrue(station->storedBill(kPrintedBill), "is_print_invoice"));
            QVERIFY(c->isInvoicePrinted());
            QVERIFY(ui().count(SnackbarKind::Error) > 0);
            run(c->_onCancelPrintBillProcessing(QString()));
            settle();
            QVERIFY(!isTrue(station->storedBill(kPrintedBill), "is_print_invoice"));
        }
        QCOMPARE(bo().requestsTo(path).size(), isKept(loss) ? 1 : 2);
    }

    // A takeaway bill changed to dine in is put onto T4 from the picker, which showed it free; another station
    // opens a bill there before the save. Nothing is saved onto the table, and the next save is refused the same
    // way until another table is chosen.
    void aSaleTypeChangeOntoATableReadsThatTable()
    {
        noteBillsBefore();
        c = newBillOn(QString(), QStringLiteral("Takeaway"));
        addQueuedLine(c, 301);
        SaleChangeSaleTypeController *change = Registry::instance().put<SaleChangeSaleTypeController>();
        const TableModel t4 = tableNamed(QStringLiteral("T4"));
        change->onTablePicked(saleTypeNamed(kT1Dine), t4, {});
        QCOMPARE(c->sale().table_id, t4.id);
        SaleModel theirs = run(station->service().onCreateSale(2, saleTypeNamed(kT1Dine), t4));
        theirs.get_sale_products().push_back(line(kTheirDish));
        QVERIFY(OtherStation().save(theirs));
        noteBillsBefore();
        bo().clear();

        run(c->onSubmitPressed());
        settle();
        QVERIFY(station->saves().isEmpty());
        QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("table_was_checked_in_on_other_device"))));
        QVERIFY(onSaleScreen());
        ui().finishSnackbars();
        run(c->onSubmitPressed());
        settle();
        QVERIFY(station->saves().isEmpty());
        QVERIFY(newBills().isEmpty());
    }

    // A new bill on the check-in table VIP 1: the bill on screen is saved, and before the next bill's check-in is
    // posted another station checks the table in. The table is read first: no second check-in.
    void theNextBillsCheckInReadsTheTable()
    {
        noteBillsBefore();
        c = newBillOn(QStringLiteral("VIP 1"));
        addQueuedLine(c, 101);
        const QMetaObject::Connection theirs
            = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                  if (r.path != QStringLiteral("Sale/Save") || !r.json()["check_in_by"].is_null())
                      return;
                  Json checkIn = r.json();
                  checkIn["id"] = uuid::kEmpty.toStdString();
                  checkIn["sale_products"] = Json::array();
                  checkIn["check_in_by"] = "dara";
                  checkIn["check_in_date"] = "2024-06-01T09:58:00.000";
                  bo().store().save(QStringLiteral("Sale"), checkIn);
              });
        run(c->onNewBillPressed());
        disconnect(theirs);
        settle();

        int checkIns = 0;
        for (const Json &bill : newBills())
            checkIns += bill["check_in_by"].is_null() ? 0 : 1;
        QCOMPARE(checkIns, 1);
        QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("table_was_checked_in_on_other_device"))));
        // The bill just saved stays on screen, as the saved bill it now is.
        QVERIFY(c->isSaleSaved());
        QCOMPARE(linesOf(station->storedBill(c->saleId()), 101), 1);
    }
};

ORLIX_REGISTER_TEST(TstBillWriteRoads)
#include "tst_bill_write_roads.moc"
