// Two stations on one store: another station saves, pays, deletes or merges away a bill, checks in a table or
// closes the shift while this one still holds its older copy. This station's save is refused with the reason,
// posts nothing, and reads the bill again or leaves it; nothing the other station stored is lost, reopened,
// revived or paid twice. A bill nobody else touched saves as before.

#include "split_fixture.h"

#include "core/app/money_precision.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"

using namespace split_fixture;

namespace {

bool hasProduct(const Json &bill, int productId)
{
    for (const Json &l : bill["sale_products"]) {
        if (l["product_id"] == Json(productId))
            return true;
    }
    return false;
}

const PaymentTypeModel &cashType()
{
    for (const PaymentTypeModel &t : App::paymentTypeList) {
        if (t.id == 1)
            return t;
    }
    qFatal("no cash type");
}

bool hasProduct(const SaleModel &bill, int productId)
{
    for (const SaleProductModel &l : bill.get_sale_products()) {
        if (l.product_id == productId)
            return true;
    }
    return false;
}

// Another station's line (Amok), not on any fixture bill of T1, and this station's (Beef Lok Lak).
constexpr int kTheirProduct = 102;
constexpr int kOurProduct = 104;

void setRow(BackOffice &bo, const QString &entity, const char *id, const char *key, const Json &value)
{
    for (Json &row : bo.collection(entity)) {
        if (row["id"] == Json(id))
            row[key] = value;
    }
}

} // namespace

class TstTwoStations : public QObject
{
    Q_OBJECT

    std::unique_ptr<SplitStation> station;
    OtherStation other;

    SaleController *openBill()
    {
        return station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
    }

    // What the other station does to the open bill of T1 while this one has it open.
    void otherStationActs(const QString &what)
    {
        SaleModel theirs = other.open(kOpenBill);
        if (what == "line") {
            // A line for the kitchen and changes to the header.
            theirs.get_sale_products().push_back(line(kTheirProduct));
            theirs.guest_cover = 5;
            theirs.sale_note = QStringLiteral("window seat");
            QVERIFY(other.save(theirs));
        } else if (what == "pay") {
            theirs.sale_payments->push_back(cashPayment(theirs.get_total_amount()));
            QVERIFY(other.save(theirs, true));
        } else if (what == "delete") {
            theirs.status_id = 5;
            theirs.is_deleted = true;
            QVERIFY(other.save(theirs));
        } else if (what == "merge") {
            // Its lines went to the held bill, saved after the emptied bill as a merge does.
            SaleModel target = other.open(kHeldBill);
            for (SaleProductModel l : theirs.get_sale_products()) {
                l.id = uuid::kEmpty;
                l.sale_id = kHeldBill;
                target.get_sale_products().push_back(l);
            }
            theirs.status_id = 6;
            theirs.is_deleted = true;
            theirs.sale_products = std::vector<SaleProductModel> {};
            QVERIFY(other.save(theirs));
            QVERIFY(other.save(target));
        }
    }

    // What this station does with its older copy.
    void thisStationActs(SaleController *c, const QString &what)
    {
        const SaleModel &bill = c->sale();
        // The bill holds a parked line: a payment asks for a customer first.
        if (what.contains(QStringLiteral("pay")))
            c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("a customer"); });
        if (what == "submit") {
            c->sale.update([](SaleModel &b) { b.get_sale_products().push_back(line(kOurProduct)); });
            run(c->onSubmitPressed());
        } else if (what == "hold") {
            run(c->onHoldBillPressed());
        } else if (what == "delete") {
            run(c->_onDeleteBillProcess(QStringLiteral("wrong table")));
        } else if (what == "pay") {
            run(c->onPaymentPressed());
        } else if (what == "phone pay") {
            run(c->onSmallScreenPaymentPressed());
        } else if (what == "quick pay") {
            run(c->onQuickPaymentPressed());
        } else if (what == "settle") {
            // The payment dialog was already open, the cash taken, when the other station paid.
            c->payments = std::vector<SalePaymentModel> { cashPayment(bill.get_total_amount()) };
            c->paymentBalance = 0.0;
            station->fakeUi().showDialog(sale_payment_dialog::name, {});
            run(c->onPaymentProcces(QStringLiteral("print")));
        }
    }

    bool shown(SnackbarKind kind, const QString &key) const
    {
        for (const FakeUi::Snack &s : station->fakeUi().snackbars) {
            if (s.kind == kind && s.message == translate(key))
                return true;
        }
        return false;
    }
    // A warning, or a notice where the text tells of work not saved.
    bool told(const QString &key) const
    {
        return shown(SnackbarKind::Warning, key) || station->fakeUi().noticed(translate(key));
    }

    bool onSaleScreen() const
    {
        const QStringList stack = station->fakeUi().routeStack();
        return stack.contains(sale_routes::saleScreen);
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
        App::isPrintOnLocal = false; // print requests go to the back office, where they can be seen
        App::isPaymentDone = false;
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup()
    {
        station.reset();
        App::isPaymentDone = false;
    }

    // Both stations opened the bill; the other one acted first.
    void theSecondSaveOfABillIsRefused_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("leaves");
        const QString changed = QStringLiteral("this_order_was_modified_new_lines_kept");
        // Nothing new was typed: the message does not speak of new items.
        const QString readAgain = QStringLiteral("this_order_was_modified_read_again");
        const QString closed = QStringLiteral("this_order_is_closed");
        QTest::newRow("a line added elsewhere, then submit") << "line"
                                                             << "submit" << changed << false;
        QTest::newRow("a line added elsewhere, then hold") << "line"
                                                           << "hold" << readAgain << false;
        QTest::newRow("a line added elsewhere, then payment") << "line"
                                                              << "pay" << readAgain << false;
        QTest::newRow("paid elsewhere, then submit") << "pay"
                                                     << "submit" << closed << true;
        QTest::newRow("paid elsewhere, then payment") << "pay"
                                                      << "pay" << closed << true;
        QTest::newRow("paid elsewhere, then payment on the phone") << "pay"
                                                                   << "phone pay" << closed << true;
        QTest::newRow("paid elsewhere, then quick payment") << "pay"
                                                            << "quick pay" << closed << true;
        QTest::newRow("paid elsewhere while the payment was open") << "pay"
                                                                   << "settle" << closed << true;
        QTest::newRow("deleted elsewhere, then submit") << "delete"
                                                        << "submit" << closed << true;
        QTest::newRow("deleted elsewhere, then delete") << "delete"
                                                        << "delete" << closed << true;
        QTest::newRow("merged away elsewhere, then submit") << "merge"
                                                            << "submit" << closed << true;
    }
    void theSecondSaveOfABillIsRefused()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, ours);
        QFETCH(QString, message);
        QFETCH(bool, leaves);
        setSetting(99, QStringLiteral("1"));
        SaleController *c = openBill();
        QVERIFY(c);
        const QPointer<SaleController> alive(c);

        otherStationActs(theirs);
        const Json stored = station->storedBill(kOpenBill);
        const Json target = station->storedBill(kHeldBill);
        station->bo->clear();
        thisStationActs(c, ours);
        QVERIFY(station->settle());

        // Nothing posted: what the other station stored stands.
        QVERIFY(station->saves().isEmpty());
        JCOMPARE(station->storedBill(kOpenBill), stored);
        JCOMPARE(station->storedBill(kHeldBill), target);
        QVERIFY(told(message));
        // No cash taken, no drawer opened, no success.
        QVERIFY(!station->fakeUi().lastOpened(sale_payment_dialog::name) || ours == "settle");
        QVERIFY(!station->fakeUi().lastOpened(sale_payment_screen::name));
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QVERIFY(!station->printActions().contains(QStringLiteral("open_cashdrawer")));
        QVERIFY(!App::isPaymentDone);
        QCOMPARE(station->fakeUi().count(SnackbarKind::Success), 0);

        QCOMPARE(!onSaleScreen(), leaves);
        if (leaves)
            return;
        // The bill was read again: the other station's line and header are on screen, with this station's new
        // line carried onto it, still unsaved.
        QVERIFY(alive);
        QVERIFY(hasProduct(c->sale(), kTheirProduct));
        QCOMPARE(hasProduct(c->sale(), kOurProduct), ours == "submit");
        for (const SaleProductModel &l : c->sale().get_sale_products()) {
            if (l.product_id == kOurProduct)
                QVERIFY(uuid::isEmpty(l.id.value_or(QString())));
        }
        QCOMPARE(c->sale().guest_cover.value_or(0), 5);
        QCOMPARE(c->sale().sale_note.value_or(QString()), QStringLiteral("window seat"));
        QVERIFY(!c->isLoading());
        // Saved again from the fresh copy, it goes through and keeps both lines.
        station->fakeUi().finishSnackbars();
        if (ours != "submit")
            c->sale.update([](SaleModel &b) { b.get_sale_products().push_back(line(kOurProduct)); });
        run(c->onSubmitPressed());
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(hasProduct(station->storedBill(kOpenBill), kTheirProduct));
        QVERIFY(hasProduct(station->storedBill(kOpenBill), kOurProduct));
        JCOMPARE(station->storedBill(kOpenBill)["guest_cover"], Json(5));
    }

    // The payment page holds cash for the whole bill when another station adds a line. The first press is refused as
    // changed elsewhere and the bill read again; the page then owes what the new line added, and no press closes the
    // bill for less than that. The phone page stays over the refusal with its cash; the dialog closes on its press.
    void aLineAddedElsewhereWhileThePageHoldsTheCash_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("the phone page") << true;
        QTest::newRow("the payment dialog") << false;
    }
    void aLineAddedElsewhereWhileThePageHoldsTheCash()
    {
        QFETCH(bool, phone);
        setSetting(99, QStringLiteral("1"));
        SaleController *c = openBill();
        QVERIFY(c);
        // The bill holds a parked line: it is paid only with a customer.
        const auto withCustomer
            = [c] { c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("a customer"); }); };
        const auto openPage = [&]() -> SalePaymentController * {
            withCustomer();
            run(phone ? c->onSmallScreenPaymentPressed() : c->onPaymentPressed());
            const bool opened = phone ? station->fakeUi().routeStack().contains(sale_payment_screen::name)
                                      : station->fakeUi().isDialogOpen();
            return opened ? Registry::instance().put<SalePaymentController>() : nullptr;
        };
        const auto press = [&] {
            station->fakeUi().finishSnackbars();
            station->fakeUi().snackbars.clear();
            if (!phone && !station->fakeUi().isDialogOpen())
                station->fakeUi().showDialog(sale_payment_dialog::name, {});
            run(c->onPaymentProcces(QStringLiteral("no_print"), false, phone));
            QVERIFY(station->settle());
            // As the screens hold it: the page's controller goes with the dialog.
            if (!phone && !station->fakeUi().isDialogOpen())
                Registry::instance().remove<SalePaymentController>();
        };
        SalePaymentController *page = openPage();
        QVERIFY(page);
        const double cash = SalePaymentController::readAmount(page->inputAmount());
        run(page->onPaymentTypePressed(cashType()));
        QVERIFY(money_precision::isNothingInMain(c->paymentBalance()));

        otherStationActs(QStringLiteral("line"));
        station->bo->clear();
        press();
        QVERIFY(station->saves().isEmpty());
        QVERIFY(told(QStringLiteral("this_order_was_modified_read_again")));
        QVERIFY(hasProduct(c->sale(), kTheirProduct));
        const double total = c->sale().get_total_amount();
        const double owed = money_precision::shownInMain(total) - cash;
        QVERIFY(owed > 1.0);
        if (!phone) {
            // The dialog went with its cash; opened again, it starts from the bill as read.
            QVERIFY(!Registry::instance().find<SalePaymentController>());
            page = openPage();
            QVERIFY(page);
            QVERIFY(c->payments().empty());
            QVERIFY(money_precision::sameAmount(c->paymentBalance(), money_precision::shownInMain(total)));
            page->inputAmount = QString::number(cash, 'f', 2);
            run(page->onPaymentTypePressed(cashType()));
        }
        // The page shows what the bill owes now, its cash kept.
        QCOMPARE(Registry::instance().find<SalePaymentController>(), page);
        QCOMPARE(c->payments().size(), std::size_t(1));
        QCOMPARE(page->shownDueAmount(), money_precision::shownInMain(total));
        QVERIFY(money_precision::sameAmount(c->paymentBalance(), owed));
        QCOMPARE(SalePaymentController::readAmount(page->inputAmount()), c->paymentBalance());

        // Pressed again with the cash short: refused as still owing, nothing posted.
        press();
        QVERIFY(station->saves().isEmpty());
        QVERIFY(told(QStringLiteral("remaining_amount_cannot_more_than_zero")));
        QVERIFY(!App::isPaymentDone);
        QVERIFY(station->storedBill(kOpenBill)["is_closed"] != Json(true));

        // The rest paid (and the customer, which went with the read, picked again), the bill closes holding all of it.
        run(page->onPaymentTypePressed(cashType()));
        QVERIFY(money_precision::isNothingInMain(c->paymentBalance()));
        withCustomer();
        press();
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        JCOMPARE(body["is_closed"], Json(true));
        double paid = 0;
        for (const Json &p : body["sale_payments"])
            paid += p["payment_amount"].get<double>() - p["change_amount"].get<double>();
        QVERIFY(money_precision::sameAmount(paid, total));
    }

    // Nobody else saved the bill: a read of the working period and one of the bill just before the post, and the
    // body the save always sent.
    void aBillNobodyElseChangedSavesAsBefore()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        c->sale.update([](SaleModel &b) { b.get_sale_products().push_back(line(kOurProduct)); });
        SaleModel copy = SaleController::copyOf(c->sale());
        copy.status_id = 1;
        copy.is_print_invoice = false;
        const QString expected
            = c->saleService.submitSaleData(false, c->oldSaleType().sale_type_name.value_or(QString()), c->oldTable(),
                copy, c->saleType().sale_type_name.value_or(QString()), c->table());
        QVERIFY(station->settle());
        station->bo->clear();
        run(c->onSubmitPressed());

        QCOMPARE(station->saves().size(), 1);
        QCOMPARE(QString::fromUtf8(station->saves()[0].body), expected);
        // Before the post: the working day with its shift, then the bill, read as it is opened.
        QStringList before;
        for (const BackOffice::Request &r : station->bo->requests()) {
            if (r.path == QStringLiteral("Sale/Save"))
                break;
            before << r.target();
        }
        QCOMPARE(before,
            QStringList({ QStringLiteral("WorkingDay?$filter=id eq ") + QLatin1String(backoffice::kWorkingDayId)
                    + QStringLiteral("&$expand=cashier_shifts($filter=id eq ")
                    + QLatin1String(backoffice::kCashierShiftId) + u')',
                QStringLiteral("Sale(") + kOpenBill
                    + QStringLiteral(")?$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                                     "sale_payments($filter=is_deleted eq false)") }));
        QVERIFY(shown(SnackbarKind::Success, QStringLiteral("sale_was_submited")));
    }

    // A read before the post that fails refuses the save with its error; the bill stays as entered for a retry.
    void aFailedReadBeforeTheSavePostsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the bill") << QStringLiteral("Sale(") + kOpenBill + u')';
        QTest::newRow("the working day") << QStringLiteral("WorkingDay");
    }
    void aFailedReadBeforeTheSavePostsNothing()
    {
        QFETCH(QString, path);
        SaleController *c = openBill();
        QVERIFY(c);
        c->sale.update([](SaleModel &b) { b.get_sale_products().push_back(line(kOurProduct)); });
        const QString before = json::dump(c->sale().toJson());
        station->bo->failNext(path, BackOffice::Fault::withStatus(503, "{\"message\":\"server_busy\"}"));
        run(c->onSubmitPressed());

        QVERIFY(station->saves().isEmpty());
        QVERIFY(station->fakeUi().count(SnackbarKind::Error) == 1);
        QCOMPARE(json::dump(c->sale().toJson()), before);
        QVERIFY(onSaleScreen());

        station->fakeUi().finishSnackbars();
        run(c->onSubmitPressed());
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(hasProduct(station->storedBill(kOpenBill), kOurProduct));
    }

    // A station's own saves move the bill's stamp on the server: the next save of the same copy still goes.
    void aStationsOwnConsecutiveSavesGoThrough()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        for (int i = 0; i < 3; ++i) {
            const SaleModel saved = run(c->onSaveSale(SaleController::copyOf(c->sale())));
            QCOMPARE(saved.id.value_or(QString()), kOpenBill);
            QVERIFY(c->sale().last_modified_date == saved.last_modified_date);
        }
        QCOMPARE(station->saves().size(), 3);
        QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 0);
    }

    // The split's bills were read when its page opened; another station changed one of them since.
    void aSplitDoesNotOverwriteABillChangedElsewhere_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<bool>("paid");
        QTest::newRow("a line added to the table's other bill") << kHeldBill << false;
        QTest::newRow("the table's other bill paid") << kHeldBill << true;
        QTest::newRow("a line added to the bill being split") << kOpenBill << false;
    }
    void aSplitDoesNotOverwriteABillChangedElsewhere()
    {
        QFETCH(QString, changed);
        QFETCH(bool, paid);
        QVERIFY(station->openSplit());
        SaleSplitBillController *split = station->split;
        // One fried rice moves to the held bill.
        split->_onItemPressed(kOpenBill, 0);
        split->onSaleProductItemMoved(0, 0, 0, 1);

        SaleModel theirs = other.open(changed);
        if (paid) {
            theirs.sale_payments->push_back(cashPayment(theirs.get_total_amount()));
        } else {
            theirs.get_sale_products().push_back(line(kTheirProduct));
        }
        QVERIFY(other.save(theirs, paid));
        const Json openBill = station->storedBill(kOpenBill);
        const Json heldBill = station->storedBill(kHeldBill);
        station->bo->clear();
        run(split->onSavePressed());
        QVERIFY(station->settle());

        QVERIFY(station->saves().isEmpty());
        JCOMPARE(station->storedBill(kOpenBill), openBill);
        JCOMPARE(station->storedBill(kHeldBill), heldBill);
        QVERIFY(shown(SnackbarKind::Warning, QStringLiteral("the_bill_was_modified_by_other_device")));
        // The split stays, read again: the other station's change is on it, the move is undone.
        QVERIFY(station->fakeUi().routeStack().contains(sale_split_bill_screen::route));
        QVERIFY(!split->isLoading() && !split->isSaving());
        QStringList ids;
        for (const GroupSaleModel &g : split->bills())
            ids << g.sale.id.value_or(QString());
        QCOMPARE(ids.contains(kHeldBill), !paid);
        QCOMPARE(split->bills()[0].sale.get_sale_products().size(), std::size_t(openBill["sale_products"].size()));
        if (!paid)
            QVERIFY(hasProduct(split->bills()[ids.indexOf(changed)].sale, kTheirProduct));
        if (changed == kOpenBill)
            QVERIFY(hasProduct(station->sale->sale(), kTheirProduct));

        // Saved from the fresh read, the split goes through.
        station->fakeUi().finishSnackbars();
        if (paid)
            run(split->onNewBillPressed());
        split->_onItemPressed(kOpenBill, 0);
        split->onSaleProductItemMoved(0, 0, 0, 1);
        run(split->onSavePressed());
        QVERIFY(!station->saves().isEmpty());
    }

    // Both stations saw the check-in table free; the other one checked it in first, before or after this plan's
    // last read of the open bills.
    void aTableCheckedInElsewhereIsNotCheckedInAgain_data()
    {
        QTest::addColumn<bool>("planReadSince");
        QTest::newRow("within the plan's second") << false;
        QTest::newRow("the plan read it while the cashier pressed") << true;
    }
    void aTableCheckedInElsewhereIsNotCheckedInAgain()
    {
        QFETCH(bool, planReadSince);
        setFeature(QStringLiteral("CHIO"), true);
        setSetting(4, QStringLiteral("0"));
        TablePlanController *plan = Registry::instance().put<TablePlanController>();
        QVERIFY(QTest::qWaitFor([plan] { return !plan->isLoading(); }, 10000));
        const auto onePass = [&] {
            int passes = 0;
            auto pass = connect(plan, &TablePlanController::streamSaleListEvent, this, [&passes] { ++passes; });
            plan->streamSaleList();
            const bool read = QTest::qWaitFor([&] { return passes >= 1; }, 10000);
            plan->cancelStreamSaleList();
            disconnect(pass);
            return read && QTest::qWaitFor([plan] { return !plan->isStreamRunning(); }, 10000);
        };
        QVERIFY(onePass());
        const TableModel vip = tableNamed(QStringLiteral("VIP 1"));
        QVERIFY(plan->getSaleList(vip.id, false).empty());

        SaleModel theirs = run(other.service().onCreateSale(2, saleTypeNamed(kT1Dine), vip));
        theirs.check_in_date = DateTime::local(2024, 6, 1, 10, 0);
        theirs.check_in_by = QStringLiteral("dara");
        QVERIFY(other.save(theirs));
        if (planReadSince)
            QVERIFY(onePass());
        station->bo->clear();
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        // The tile showed the table free when it was pressed.
        run(plan->onTablePressed(vip, true, 0));
        QVERIFY(station->settle());

        QVERIFY(station->saves().isEmpty());
        int onTable = 0;
        for (const Json &s : station->bo->collection(QStringLiteral("Sale"))) {
            if (s["table_id"] == Json(*vip.id) && s["is_closed"] != Json(true))
                ++onTable;
        }
        QCOMPARE(onTable, 1);
        QVERIFY(shown(SnackbarKind::Warning, QStringLiteral("table_was_checked_in_on_other_device")));
        QCOMPARE(station->fakeUi().count(SnackbarKind::Success), 0);
        QCOMPARE(int(plan->getSaleList(vip.id, false).size()), 1);
    }

    // The working day or the shift was closed on another station while this one had a bill open.
    void aSaveIntoAClosedDayOrShiftIsRefused_data()
    {
        QTest::addColumn<bool>("dayClosed");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("message");
        // The home screen's status loop has already seen the period closed and cleared the station's copy of it.
        QTest::addColumn<bool>("loopCleared");
        // Each says the bill was not saved.
        const QString shift = QStringLiteral("cashier_shift_was_closed_bill_not_saved");
        const QString day = QStringLiteral("working_day_was_closed_bill_not_saved");
        for (const bool cleared : { false, true }) {
            const char *seen = cleared ? ", the status loop cleared it" : "";
            QTest::addRow("shift closed%s, a new bill submitted", seen) << false << "new"
                                                                        << "submit" << shift << cleared;
            QTest::addRow("shift closed%s, a saved bill submitted", seen) << false << "saved"
                                                                          << "submit" << shift << cleared;
            QTest::addRow("shift closed%s, a saved bill paid", seen) << false << "saved"
                                                                     << "pay" << shift << cleared;
            QTest::addRow("day and shift closed%s, a new bill held", seen) << true << "new"
                                                                           << "hold" << day << cleared;
        }
    }
    void aSaveIntoAClosedDayOrShiftIsRefused()
    {
        QFETCH(bool, dayClosed);
        QFETCH(QString, bill);
        QFETCH(QString, ours);
        QFETCH(QString, message);
        QFETCH(bool, loopCleared);
        setSetting(99, QStringLiteral("1"));
        SaleController *c = bill == "new" ? station->openSale(uuid::kEmpty, tableNamed(QStringLiteral("T2")),
                                saleTypeNamed(kT1Dine), QStringLiteral("2"))
                                          : openBill();
        QVERIFY(c);
        if (bill == "new")
            c->sale.update([](SaleModel &b) { b.get_sale_products().push_back(line(kOurProduct)); });
        const int bills = int(station->bo->collection(QStringLiteral("Sale")).size());
        const Json stored = station->storedBill(kOpenBill);

        setRow(*station->bo, QStringLiteral("CashierShift"), backoffice::kCashierShiftId, "is_closed", true);
        if (dayClosed)
            setRow(*station->bo, QStringLiteral("WorkingDay"), backoffice::kWorkingDayId, "is_closed", true);
        if (loopCleared) {
            // As the loop clears what it saw closed: the shift, and the day with it when the day went.
            App::leavePeriod();
            App::currentCashierShift = CashierShiftModel {};
            if (dayClosed)
                App::currentWorkingDay = WorkingDayModel {};
        }
        station->bo->clear();
        thisStationActs(c, ours);
        QVERIFY(station->settle());

        QVERIFY(station->saves().isEmpty());
        QCOMPARE(int(station->bo->collection(QStringLiteral("Sale")).size()), bills);
        JCOMPARE(station->storedBill(kOpenBill), stored);
        QVERIFY(told(message));
        QVERIFY(!station->fakeUi().lastOpened(sale_payment_dialog::name));
        // Back to the home screen, where the day and shift are started again.
        QVERIFY(station->fakeUi().routeStack().isEmpty());
    }
};

ORLIX_REGISTER_TEST(TstTwoStations)
#include "tst_two_stations.moc"
