// Merging the bill on screen into another open bill: the chips and the bills offered, the confirmation,
// the merge steps, the discount spread again, and the pending merge checked and saved at the next save.

#include "split_fixture.h"

#include "core/controllers/sale_merge_bill_controller/sale_merge_bill_controller.h"
#include "core/languages/language.h"
#include "core/services/sale_service/sale_bill_discount.h"

#include <algorithm>
#include <cmath>

using namespace split_fixture;

namespace {

// Ids in list order, so one comparison checks which bills are offered, how many and in what order.
// A bill without an id shows up as an empty string instead of being dropped.
QStringList idsOf(const std::vector<SaleModel> &bills)
{
    QStringList out;
    for (const SaleModel &b : bills)
        out << b.id.value_or(QString());
    return out;
}

// Joins the names of the selected chips with commas. Two selected chips would read "Dine
// in,Takeaway" and none reads as an empty string, so comparing with a single name also proves that
// no other chip is selected.
QString selectedChips(const SaleMergeBillController *m)
{
    QStringList out;
    for (const SaleTypeModel &t : m->saleTypes()) {
        if (t.is_selected)
            out << t.sale_type_name.value_or(QString());
    }
    return out.join(u',');
}

} // namespace

// The tests share station and sale, which init builds anew for each of them. Helpers stand among
// the slots without being run as tests, because Qt Test calls only private slots that return void
// and take no parameters.
class TstMergeBill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each test and each data row, so stored bills changed by one row don't reach the
    // next. The requests made while opening the bill are cleared last, so that the tests count
    // just what the merge itself sends.
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
        // This flag is static and outlives the station, so it is set here before the bill is
        // opened.
        App::isPrintOnLocal = false;
        sale = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(sale);
        station->bo->clear();
    }
    // Destroys the station but leaves the sale pointer as it is; init sets it again before the
    // next test body uses it.
    void cleanup() { station.reset(); }

    // Shows the dialog before creating its controller, since tests later check whether the merge
    // closed it. Returns null when the first load doesn't finish in time, so callers verify the
    // pointer before using it.
    SaleMergeBillController *openDialog()
    {
        station->fakeUi().showDialog(QStringLiteral("SaleMergeBillModalWidget"), {});
        SaleMergeBillController *m = Registry::instance().put<SaleMergeBillController>();
        return waitUntil([m] { return !m->isLoading(); }) ? m : nullptr;
    }

    // Moves the held bill of T1 to another table on the server.
    void moveHeldBillTo(int tableId, const QString &tableName)
    {
        // Changes the stored bill in place, through the reference. It has to happen before the
        // merge reads the target, or the old table would still be seen.
        for (Json &s : station->bo->collection(QStringLiteral("Sale"))) {
            if (str(s["id"]) == kHeldBill) {
                s["table_id"] = tableId;
                s["table_name"] = tableName.toStdString();
            }
        }
    }

    // Confirms a merge into this bill of the list and waits until it has run.
    bool mergeInto(SaleMergeBillController *m, const QString &id)
    {
        // Looks the bill up among those the dialog offers, so a bill that isn't listed gives false
        // and nothing is pressed.
        for (const SaleModel &b : m->sales()) {
            if (b.id == id) {
                station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
                m->onSalePressed(b);
                // True means that the merge has ended, not that it succeeded: the failed target
                // read in aFailedTargetReadLeavesTheBill also gets true here. Callers must check
                // the outcome themselves.
                return waitUntil([m] { return !m->isMerging(); });
            }
        }
        return false;
    }

    // --- the dialog

    void theChipsOfferTheOtherUnprintedBills()
    {
        // One letter for each type of the shared list, such as "nyn", so a changed selection
        // anywhere in it shows in one comparison.
        const auto referenceFlags = [] {
            QString out;
            for (const SaleTypeModel &t : App::saleTypeList)
                out += t.is_selected ? u'y' : u'n';
            return out;
        };
        // Taken before the dialog opens, because the controller selects its first chip while
        // loading.
        const QString flagsBefore = referenceFlags();
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        QStringList names;
        for (const SaleTypeModel &t : m->saleTypes())
            names << t.sale_type_name.value_or(QString());
        // The "all" chip is put in front of the sale types, so the indexes pressed below are 0 for
        // all, 1 for Dine in and 2 for Takeaway.
        QCOMPARE(names,
            (QStringList {
                translate(QStringLiteral("all")), kT1Dine, QStringLiteral("Takeaway"), QStringLiteral("Delivery") }));
        QVERIFY(!m->saleTypes()[0].id.has_value());
        // The dialog starts on the chip that matches the sale type of the bill on screen.
        QCOMPARE(selectedChips(m), kT1Dine);
        // Neither the bill on screen nor the printed bill of T2.
        QCOMPARE(idsOf(m->sales()), QStringList { kHeldBill });
        const auto read = station->bo->lastRequest(QStringLiteral("sale"));
        QVERIFY(read->query.contains(QStringLiteral("and is_print_invoice eq false")));
        // The type name is compared in lower case on both sides, so "Dine in" is sent as 'dine
        // in'.
        QVERIFY(read->query.contains(QStringLiteral("tolower(sale_type) eq 'dine in'")));

        // Pressing a chip also deselects the one before: the selection must read just "all", and
        // after the next press just "Takeaway".
        run(m->onSaleTypePressed(0));
        QCOMPARE(selectedChips(m), translate(QStringLiteral("all")));
        QVERIFY(!m->saleType()->id.has_value());
        QCOMPARE(idsOf(m->sales()), (QStringList { kHeldBill, kTakeawayBill }));
        run(m->onSaleTypePressed(2));
        QCOMPARE(selectedChips(m), QStringLiteral("Takeaway"));
        QCOMPARE(idsOf(m->sales()), QStringList { kTakeawayBill });
        // The reference list is not touched by the chips.
        QCOMPARE(referenceFlags(), flagsBefore);
    }

    void aSaleTypeWithoutAChipLoadsNothing()
    {
        // The sale type is replaced before the dialog opens, because the first chip is chosen from
        // it during the load. "Room" matches none of the four chips.
        SaleTypeModel room;
        room.sale_type_name = QStringLiteral("Room");
        sale->saleType = room;
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        QCOMPARE(selectedChips(m), QString());
        QVERIFY(m->sales().empty());
        // With no chip selected not even an unfiltered list is requested. This relies on init
        // having cleared the earlier requests.
        QVERIFY(station->bo->requestsTo(QStringLiteral("sale")).isEmpty());
    }

    void theLastChipLoadDecides()
    {
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        // The delay hits the next list request, which is the one for chip 1. Pressing chip 2 right
        // after it lets the second answer overtake the first.
        station->bo->failNext(QStringLiteral("sale"), BackOffice::Fault::delay(300));
        auto slow = m->onSaleTypePressed(1);
        auto quick = m->onSaleTypePressed(2);
        QCoro::waitFor(std::move(quick));
        QCOMPARE(idsOf(m->sales()), QStringList { kTakeawayBill });
        // The overtaken request must not keep the list marked as loading once the last chip's
        // bills are there.
        QVERIFY(!m->isLoadingSale());
        // Waits for the late answer before checking again. Without this the test could end before
        // the slow load had a chance to overwrite the Takeaway list.
        QCoro::waitFor(std::move(slow));
        QCOMPARE(idsOf(m->sales()), QStringList { kTakeawayBill });
        QCOMPARE(m->saleType()->sale_type_name, std::optional<QString>(QStringLiteral("Takeaway")));
    }

    void theConfirmationNamesBothBills()
    {
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        const SaleModel before = sale->sale();
        // No confirmAnswer was set for this station, so the question is recorded and left open.
        m->onSalePressed(m->sales()[0]);
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        const ConfirmRequest &ask = station->fakeUi().confirms[0];
        QCOMPARE(ask.title, translate(QStringLiteral("merge_bills")));
        // The bill on screen is named first and the target second.
        QCOMPARE(ask.message,
            translate(QStringLiteral("are_you_sure_to_merge_with_this_bill"))
                + QStringLiteral(" \n(#S-000001 - #S-000002)"));
        // Left unanswered (cancel): nothing changes.
        QVERIFY(station->settle());
        // Checked after the station has settled, so a merge started in spite of the missing answer
        // would be noticed.
        QVERIFY(!sale->mergeSale().has_value());
        QCOMPARE(json::dump(sale->sale().toJson()), json::dump(before.toJson()));
    }

    // --- the merge

    void theMergeTakesLinesAndPaymentsIntoTheTarget_data()
    {
        QTest::addColumn<bool>("otherTable"); // the target stands on T4
        QTest::newRow("same table") << false;
        QTest::newRow("another table") << true;
    }
    void theMergeTakesLinesAndPaymentsIntoTheTarget()
    {
        QFETCH(bool, otherTable);
        // The move comes before the dialog opens, so both the list and the later read of the
        // target see T4.
        if (otherTable)
            moveHeldBillTo(4, QStringLiteral("T4"));
        // The payment starts with the id of the bill on screen, so the check at the end can tell
        // that it was given the target's id. It is added before the dialog opens and thus before
        // the merge.
        SalePaymentModel paid;
        paid.id = QStringLiteral("5f000101-0000-4000-8000-000000000001");
        paid.sale_id = kOpenBill;
        paid.payment_amount = 2;
        sale->sale.update([&](SaleModel &b) { b.sale_payments->push_back(paid); });
        // A copy, because the merge puts the target in place of this bill on the screen.
        const SaleModel before = sale->sale();
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        QVERIFY(mergeInto(m, kHeldBill));

        // The emptied copy waits for the next save.
        QVERIFY(sale->mergeSale().has_value());
        const SaleModel &away = *sale->mergeSale();
        QCOMPARE(away.id, std::optional<QString>(kOpenBill));
        QCOMPARE(away.status_id, std::optional<int>(6));
        QCOMPARE(away.is_deleted, std::optional<bool>(true));
        QCOMPARE(away.deleted_by, std::optional<QString>(QStringLiteral("sokha")));
        QCOMPARE(away.deleted_note, std::optional<QString>(QStringLiteral("Sale was deleted base on merge table")));
        QCOMPARE(away.closed_station_id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        QCOMPARE(away.closed_cash_drawer_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashDrawerId)));
        QCOMPARE(
            away.closed_cashier_shift_id, std::optional<QString>(QString::fromLatin1(backoffice::kCashierShiftId)));
        QCOMPARE(away.closed_working_day_id, std::optional<QString>(QString::fromLatin1(backoffice::kWorkingDayId)));
        // The waiting copy still has its lines, with the same products and quantities in the same
        // order, although they are on the target as well.
        QCOMPARE(contents(away), contents(before));
        QCOMPARE(away.get_histories().back().title, std::optional<QString>(QStringLiteral("Delete as Merge Bill")));

        // The bill on screen is the target, read again, with the moved lines as new lines.
        QCOMPARE(sale->saleId(), kHeldBill);
        const SaleModel &target = sale->sale();
        QCOMPARE(target.id, std::optional<QString>(kHeldBill));
        // The target's own line, 103:1, stays in front and the moved lines follow in their old
        // order.
        QCOMPARE(contents(target), QStringLiteral("103:1 ") + contents(before));
        const auto &lines = target.get_sale_products();
        QCOMPARE(lines[0].id, std::optional<QString>(QStringLiteral("5c000002-0001-4000-8000-000000000002")));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // The empty id marks a line as new. The moved lines and their modifiers must drop
            // their old ids, which still belong to the bill they came from.
            QCOMPARE(lines[i].id, std::optional<QString>(uuid::kEmpty));
            QCOMPARE(lines[i].sale_id, std::optional<QString>(kHeldBill));
            QCOMPARE(lines[i].is_sale_use_tax_3, target.is_sale_use_tax_3);
            for (const SaleProductModifierModel &mod :
                lines[i].sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {}))
                QCOMPARE(mod.id, std::optional<QString>(uuid::kEmpty));
        }
        // Submitted: back to new. New and voided after submit: as they were.
        const auto statusOf = [&](int productId) {
            // Matching the empty id as well as the product leaves out lines the target already
            // had. The whole line is returned, so its print queues can be read too.
            for (const SaleProductModel &l : lines) {
                if (l.product_id == productId && l.id == uuid::kEmpty)
                    return l;
            }
            return SaleProductModel {};
        };
        QCOMPARE(statusOf(101).status_id, std::optional<int>(1));
        QCOMPARE(statusOf(101).status_name, std::optional<QString>(QStringLiteral("New")));
        QCOMPARE(statusOf(201).status_id, std::optional<int>(1));
        QCOMPARE(statusOf(204).status_id, std::optional<int>(4));
        // Kitchen tickets go again only when the bill changes table.
        const auto queues
            = statusOf(101).sale_product_print_queues.value_or(std::vector<SaleProductPrintQueueModel> {});
        // Empty exactly when the table stays the same: T1 to T1 gives no tickets, T1 to T4 does.
        // Passing this check also makes reading queues[0] below valid.
        QCOMPARE(queues.empty(), !otherTable);
        if (otherTable) {
            QCOMPARE(queues[0].old_table_name, std::optional<QString>(QStringLiteral("T1")));
            QCOMPARE(queues[0].table_name, std::optional<QString>(QStringLiteral("T4")));
            // The ticket refers to the line by its id on the old bill, since the moved line itself
            // has just the empty id.
            QCOMPARE(queues[0].sale_product_id,
                std::optional<QString>(QStringLiteral("5c000001-0001-4000-8000-000000000001")));
        }
        // The payment moves over once, with its own id kept and its bill id changed from the open
        // bill to the held one.
        QCOMPARE(target.sale_payments->size(), std::size_t(1));
        QCOMPARE(target.sale_payments->back().id, paid.id);
        QCOMPARE(target.sale_payments->back().sale_id, std::optional<QString>(kHeldBill));
        QCOMPARE(target.get_histories().back().title, std::optional<QString>(QStringLiteral("Merge Bill")));
        QVERIFY(!station->fakeUi().isDialogOpen());
        // Neither table nor sale type changes; nothing was posted.
        QCOMPARE(sale->table().table_name, std::optional<QString>(QStringLiteral("T1")));
        QVERIFY(station->saves().isEmpty());
    }

    void theNextSaveChecksThenSavesBothBills_data()
    {
        QTest::addColumn<bool>("changedElsewhere");
        QTest::newRow("unchanged") << false;
        QTest::newRow("target changed elsewhere") << true;
    }
    void theNextSaveChecksThenSavesBothBills()
    {
        QFETCH(bool, changedElsewhere);
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        QVERIFY(mergeInto(m, kHeldBill));
        // Changes the stored date after the merge has read the target, so the bill on screen still
        // carries the earlier date when it is saved.
        if (changedElsewhere) {
            for (Json &s : station->bo->collection(QStringLiteral("Sale"))) {
                if (str(s["id"]) == kHeldBill)
                    s["last_modified_date"] = "2024-06-01T09:40:00.000";
            }
        }
        // Drops the requests of the dialog and the merge, so the order below starts with the save.
        station->bo->clear();
        run(sale->onSubmitPressed());
        QVERIFY(station->settle());

        // Puts procedure calls and posted bills into one list by name or id, which lets a single
        // comparison check their order. Other requests, such as the read of the target, are left
        // out.
        QStringList order;
        for (const auto &r : station->bo->requests()) {
            if (r.path == QStringLiteral("GetData"))
                order << str(r.json()["procedure_name"]);
            else if (r.path == QStringLiteral("Sale/Save"))
                order << str(r.json()["id"]);
        }
        if (changedElsewhere) {
            // The target is read before anything is posted: read again, the merge still waiting.
            QVERIFY(order.isEmpty());
            QVERIFY(station->fakeUi().noticed(translate(QStringLiteral("this_order_was_modified_new_lines_kept"))));
            QVERIFY(sale->mergeSale().has_value());
            return;
        }
        // The check for a closed bill comes first, then the deleted bill, then the target with the
        // moved lines.
        QCOMPARE(order, (QStringList { QStringLiteral("sp_check_bill_closed"), kOpenBill, kHeldBill }));
        const QList<Json> posts = station->saveBodies();
        JCOMPARE(posts[0]["is_deleted"], Json(true));
        JCOMPARE(posts[0]["status_id"], Json(6));
        // The target's own line and the five moved ones.
        QCOMPARE(int(posts[1]["sale_products"].size()), 6);
        // Once both bills are saved nothing may be left waiting, or a later save would post the
        // deleted bill again.
        QVERIFY(!sale->mergeSale().has_value());
        JCOMPARE(station->storedBill(kOpenBill)["is_deleted"], Json(true));
    }

    void aFailedTargetReadLeavesTheBill()
    {
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        // The whole bill as text, so a change to any field it writes out is caught, not just to
        // the lines.
        const QString before = json::dump(sale->sale().toJson());
        // Set after the dialog has loaded. The path names the single bill, so it is the merge's
        // read of the target that fails and not the list of bills.
        station->bo->failNext(QStringLiteral("Sale(") + kHeldBill + u')', BackOffice::Fault::withStatus(500));
        QVERIFY(mergeInto(m, kHeldBill));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("merge_bills")));
        QVERIFY(!sale->mergeSale().has_value());
        QCOMPARE(sale->saleId(), kOpenBill);
        QCOMPARE(json::dump(sale->sale().toJson()), before);
        // The dialog stays open after a failure, while a successful merge closes it.
        QVERIFY(station->fakeUi().isDialogOpen());
    }

    void tapsWhileMergingDoNothing()
    {
        SaleMergeBillController *m = openDialog();
        QVERIFY(m);
        // The slow read keeps the merge running long enough for the second tap to fall into it.
        station->bo->failNext(QStringLiteral("Sale(") + kHeldBill + u')', BackOffice::Fault::delay(200));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        const SaleModel target = m->sales()[0];
        m->onSalePressed(target);
        // The prepared Yes is answered within the call, so the merge is already marked as running
        // when onSalePressed returns. The second tap depends on that.
        QVERIFY(m->isMerging());
        m->onSalePressed(target);
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QVERIFY(waitUntil([m] { return !m->isMerging(); }));
        // Counted after the merge has ended, so a read that the second tap had queued would show
        // up here.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("Sale(") + kHeldBill + u')').size(), 1);
    }

    // --- the bill discount spread again over the target's lines

    void theTargetsDiscountIsSpreadAgain_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("freeLine"); // the line that takes a share is free: nothing to discount
        QTest::addColumn<double>("share"); // of the discountable line
        QTest::addColumn<bool>("codeCleared");
        QTest::newRow("percent") << "Percent" << 10.0 << false << 10.0 << true;
        // The discountable sum is 2 x 3.50 = 7.00, since the other two lines don't count towards
        // it. An amount of 3.50 is half of that, so the share is 50 percent.
        QTest::newRow("amount as a percent of the discountable") << "Amount" << 3.5 << false << 50.0 << false;
        // A bill without a discount must still be gone through, or the share of 5 set below would
        // remain.
        QTest::newRow("no bill discount clears the shares") << "Percent" << 0.0 << false << 0.0 << true;
        // The free line leaves a discountable sum of 0, so 2.00 cannot be turned into a percentage
        // and the share is 0.
        QTest::newRow("an amount over nothing gives no share") << "Amount" << 2.0 << true << 0.0 << false;
    }
    void theTargetsDiscountIsSpreadAgain()
    {
        QFETCH(QString, type);
        QFETCH(double, value);
        QFETCH(bool, freeLine);
        QFETCH(double, share);
        QFETCH(bool, codeCleared);
        SaleModel bill;
        SaleProductModel open = line(101, 1, 2); // 2 x 3.50, takes shares
        open.is_free = freeLine;
        // Differs from the expected share in all rows, so a share that was left alone or added to
        // would fail.
        open.sale_discount_value = 5; // a share from before
        open.discount_code = QStringLiteral("VIP");
        SaleProductModel own = line(201); // its own discount: no share, whatever it had
        own.sale_product_discount_value = 10;
        own.sale_discount_value = 3;
        SaleProductModel barred = line(202); // takes no discount
        barred.is_allow_discount = false;
        bill.sale_products = std::vector<SaleProductModel> { open, own, barred };
        bill.sale_discount_type = type;
        bill.sale_discount_value = value;
        spreadBillDiscount(bill, true); // as the merge spreads it
        const auto &lines = bill.get_sale_products();
        QCOMPARE(lines[0].sale_discount_value, share);
        // Catches an infinite or undefined amount, which dividing by a discountable sum of 0 would
        // produce.
        QVERIFY(std::isfinite(lines[0].get_sale_discount_amount()));
        // A missing code and an empty one both count as cleared. The percent rows clear "VIP",
        // even at 0 percent, and the amount rows keep it.
        QCOMPARE(lines[0].discount_code.value_or(QString()).isEmpty(), codeCleared);
        QCOMPARE(lines[1].sale_discount_value, 0.0);
        // The line's old share of 3 is removed, but its discount code is left as it was.
        QCOMPARE(lines[1].discount_code, own.discount_code);
        QCOMPARE(lines[2].sale_discount_value, 0.0);
    }

private:
    // Owns the station; init replaces it and cleanup destroys it.
    std::unique_ptr<SplitStation> station;
    // Not owned here; points to the controller that openSale returned for the current station.
    SaleController *sale = nullptr;
};

// Q_OBJECT is used in a .cpp, so the generated .moc has to be included after the class, or its
// meta-object code would not be built.
ORLIX_REGISTER_TEST(TstMergeBill)
#include "tst_merge_bill.moc"
