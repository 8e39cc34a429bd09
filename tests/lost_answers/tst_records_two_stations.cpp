// Two stations on one record. A customer's edit reads the customer first: one changed or deleted on another station
// since this one opened it is not posted over (its form takes the server's copy), so nothing the other station
// saved is lost and a deleted customer does not come back. The same holds for an expense's or a drawer movement's
// edit and delete, and for a shift's close (closed elsewhere, no second count and no second close); the day's close
// posts back no movement of the day. A refund whose answer is lost is found only by what this
// station posted (the voucher, the amount, and the working day, shift and drawer it was posted for): another
// station's refund in the meantime is never taken for it.

#include "core/services/api_service/api.h"
#include "core/writes/records/refund_check.h"
#include "coupon_voucher_refund.h"
#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "other_station.h"
#include "plain_post_pages.h"
#include "two_station_pages.h"

#include <QUrl>
#include <QUrlQuery>
#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

class TstRecordsTwoStations : public LostAnswerTest
{
    Q_OBJECT
private Q_SLOTS:
    void aCustomerChangedElsewhereIsNotPostedOver_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("its phone changed on another station") << "phone";
        QTest::newRow("deleted on another station") << "deleted";
        QTest::newRow("nobody else") << "";
    }
    void aCustomerChangedElsewhereIsNotPostedOver()
    {
        QFETCH(QString, elsewhere);
        EditCustomerPage page(*station);
        QVERIFY(page.open());
        QVERIFY(station->settle());
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        const std::string otherPhone = "011 999 888";
        // The other station's own customer page, a minute later.
        station->clock.advance(std::chrono::minutes(1));
        if (elsewhere == u"phone")
            QVERIFY(editCustomerElsewhere(kCustomer, [&otherPhone](CustomerDetailController &other) {
                other.onPhone1ValueChanged(QString::fromStdString(otherPhone));
            }));
        else if (elsewhere == u"deleted")
            QVERIFY(deleteCustomerElsewhere(kCustomer));
        bo.clear();
        ui.snackbars.clear();

        page.press();
        QVERIFY(station->settle());
        const auto saves = [&bo] { return bo.requestsTo(QStringLiteral("customer/Save")).size(); };
        if (elsewhere.isEmpty()) {
            QCOMPARE(saves(), 1);
            QVERIFY(page.done());
            QVERIFY(page.endedAsSaved());
            return;
        }
        QCOMPARE(saves(), 0);
        const Json *row = rowOf(bo, QStringLiteral("Customer"), kCustomer);
        QVERIFY(row);
        if (elsewhere == u"deleted") {
            QVERIFY(said(ui, "customer_was_deleted_on_other_devices"));
            QVERIFY(has(*row, "is_deleted", true));
            return;
        }
        QVERIFY(said(ui, "customer_was_modified_on_other_devices"));
        QVERIFY(has(*row, "phone_1", otherPhone));
        // The form shows the other station's copy; the change typed again over it is saved.
        CustomerDetailController *form = page.controller();
        QCOMPARE(form->editCustomer().phone_1, QString::fromStdString(otherPhone));
        form->onPhone1ValueChanged(EditCustomerPage::kPhone);
        page.press();
        QVERIFY(station->settle());
        QCOMPARE(saves(), 1);
        QVERIFY(page.done());
        QVERIFY(page.endedAsSaved());
    }

    void anEditDeleteOrCloseNeverWritesOverAChangeItDidNotSee_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("elsewhere"); // what another station did after this one read the record
        for (const char *record : { "expense edit", "expense delete", "cash in edit", "cash in delete" }) {
            QTest::addRow("%s, changed elsewhere", record) << QString::fromLatin1(record) << "changed";
            QTest::addRow("%s, deleted elsewhere", record) << QString::fromLatin1(record) << "deleted";
            QTest::addRow("%s, nobody else", record) << QString::fromLatin1(record) << "";
        }
        QTest::newRow("shift close, closed elsewhere") << "shift close"
                                                       << "closed";
        QTest::newRow("shift close, nobody else") << "shift close"
                                                  << "";
    }
    void anEditDeleteOrCloseNeverWritesOverAChangeItDidNotSee()
    {
        QFETCH(QString, record);
        QFETCH(QString, elsewhere);
        std::unique_ptr<OverPage> page;
        if (record.startsWith(u"expense"))
            page = std::make_unique<ExpenseOverPage>(*station, record.endsWith(u"delete"));
        else if (record.startsWith(u"cash in"))
            page = std::make_unique<MovementOverPage>(*station, record.endsWith(u"delete"));
        else
            page = std::make_unique<ShiftCloseOverPage>(*station);
        page = opened(std::move(page));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        if (!elsewhere.isEmpty())
            page->elsewhere(elsewhere);
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();

        page->press();
        QVERIFY(station->settle());
        int posts = 0;
        for (const QString &path : page->savePaths())
            posts += bo.requestsTo(path).size();
        if (elsewhere.isEmpty()) {
            QVERIFY(posts >= 1);
            QVERIFY2(page->done(), "the post did not hold");
            return;
        }
        // Nothing posted, the cashier told why, and the server holds what the other station left.
        QCOMPARE(posts, 0);
        QVERIFY2(said(ui, page->told(elsewhere)), "the cashier was not told");
        QVERIFY2(page->heldAsElsewhere(elsewhere), "the other station's change was written over");
    }

    // The day's close posts the day closed, without the movements the home screen read when the page opened: a
    // cash-out deleted or corrected on another station since stays as that station left it.
    void theDaysCloseNeverPostsBackAMovement_data()
    {
        QTest::addColumn<bool>("deleted"); // else corrected to 7.00
        QTest::newRow("a cash-out deleted elsewhere") << true;
        QTest::newRow("a cash-out corrected elsewhere") << false;
    }
    void theDaysCloseNeverPostsBackAMovement()
    {
        QFETCH(bool, deleted);
        CloseDayPage page(*station);
        QVERIFY(page.prepare() && page.open());
        QVERIFY(station->settle());
        BackOffice &bo = *station->bo;
        Json *cashOut = nullptr;
        for (Json &row : bo.collection(QStringLiteral("CashDrawerAmount"))) {
            if (has(row, "transaction_type_name", "Cash Out"))
                cashOut = &row;
        }
        QVERIFY(cashOut);
        const QString id = QString::fromStdString((*cashOut)["id"].get<std::string>());
        // Deleted on the other station's own drawer page. A correction there is refused once the shift is closed (as
        // it is before its day closes), so the correction stands for one made on the server's side.
        if (deleted)
            QVERIFY(deleteMovementElsewhere(id));
        else
            (*cashOut)["amount"] = 7.0;
        bo.clear();

        page.press();
        QVERIFY(station->settle());
        QVERIFY(page.done());
        const QList<BackOffice::Request> saves = bo.requestsTo(QStringLiteral("WorkingDay/Save"));
        QCOMPARE(saves.size(), 1);
        QVERIFY(!saves.front().json().contains("cash_drawer_amounts"));
        QVERIFY(!saves.front().json().contains("cashier_shifts"));
        const Json *row = rowOf(bo, QStringLiteral("CashDrawerAmount"), id);
        QVERIFY(row);
        QVERIFY(deleted ? has(*row, "is_deleted", true) : has(*row, "amount", 7.0) && !has(*row, "is_deleted", true));
    }

    void aRefundIsFoundOnlyByWhatThisStationPosted_data()
    {
        QTest::addColumn<QString>("ours"); // dropped, or kept with its answer lost
        QTest::addColumn<bool>("other"); // another station refunds the same amount as ours arrives
        QTest::addColumn<int>("refunds"); // on the server once this station's refund has ended
        QTest::addColumn<bool>("riel"); // the voucher's top-up was paid in riel, at its rate
        QTest::newRow("ours dropped, another station's refund meanwhile") << "dropped" << true << 2 << false;
        // Both took from the same top-up, which now carries this station's marks: which refund is this one cannot be
        // told, and the cashier is told so, with nothing posted again.
        QTest::newRow("ours kept, answer lost, another station's refund before it") << "kept" << true << 2 << false;
        QTest::newRow("ours kept, answer lost, nobody else") << "kept" << false << 1 << false;
        QTest::newRow("ours dropped, nobody else") << "dropped" << false << 1 << false;
        // The refund is in the main currency whatever the top-up's: the top-up's refunded amount grows by the amount
        // refunded, never by that amount at the top-up's rate.
        QTest::newRow("ours kept, answer lost, from a riel top-up") << "kept" << false << 1 << true;
        QTest::newRow("ours kept, answer lost, from a riel top-up, another station's refund before it")
            << "kept" << true << 2 << true;
        QTest::newRow("ours dropped, from a riel top-up") << "dropped" << false << 1 << true;
    }
    void aRefundIsFoundOnlyByWhatThisStationPosted()
    {
        QFETCH(QString, ours);
        QFETCH(bool, other);
        QFETCH(int, refunds);
        QFETCH(bool, riel);
        constexpr double kRate = 4100.0;
        if (riel) {
            // The voucher's one top-up: 205,000 riel, its 50 in the main currency.
            for (Json &t : station->bo->collection(QStringLiteral("CouponVoucherTransaction"))) {
                if (!has(t, "coupon_voucher_id", coupon_voucher_fixture::kVoucher.toStdString()))
                    continue;
                t["currency_id"] = 2;
                t["currency_format"] = "#,##0";
                t["exchange_rate"] = kRate;
                t["change_exchange_rate"] = kRate;
                t["symbol"] = "\u17db";
                t["is_prefix_symbol"] = false;
                t["payment_type_id"] = 2;
                t["top_up_amount"] = 50.0 * kRate;
                t["current_balance"] = 50.0 * kRate;
            }
        }
        QVERIFY(coupon_voucher_fixture::startStation(*station));
        CouponVoucherController *list = coupon_voucher_fixture::startController(*station);
        QVERIFY(list);
        QCoro::waitFor(list->onCurrentIndexSelected(1));
        auto *page = Registry::instance().find<CouponVoucherRefundController>();
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        const QString path = QStringLiteral("CouponVoucher/Refund");
        const auto scan = [&] {
            ui.finishSnackbars();
            QCoro::waitFor(page->onScannerRead(QStringLiteral("CPV0001")));
            page->onValueChanged(QStringLiteral("10"));
            return ui.isDialogOpen();
        };
        const auto count
            = [&bo] { return countRows(bo, QStringLiteral("CouponVoucherRefund"), [](const Json &) { return true; }); };
        // Another station's refund of the same amount, as the terminal's refund write posts it for a drawer of its own
        // in the same shift, reaches the server as this one's does, before it is done.
        QMetaObject::Connection elsewhere;
        if (other) {
            CashierShiftModel theirs = App::currentCashierShift;
            theirs.cash_drawer_id = kOtherDrawer;
            const QString posted = refund_check::refundWrite(QString(),
                refund_check::pathOf(
                    coupon_voucher_fixture::kVoucher, theirs, App::currentWorkingDay.id.value_or(QString()), 10.0),
                CouponVoucherModel {}, record_write::formKey(), QString())
                                       .path;
            elsewhere = QObject::connect(
                &bo, &BackOffice::requestReceived, [&bo, path, posted](const BackOffice::Request &r) {
                    if (r.path.compare(path, Qt::CaseInsensitive) != 0)
                        return;
                    const QUrlQuery query(QUrl(posted).query());
                    coupon_voucher_refund::apply(bo.store(), coupon_voucher_refund::of([&query](const QString &name) {
                        return query.queryItemValue(name);
                    }));
                });
        }
        QVERIFY(scan());
        API::setTimeout(600ms);
        bo.failNext(path, ours == u"dropped" ? BackOffice::Fault::drop() : BackOffice::Fault::keepThenDrop(),
            BackOffice::Method::Post);
        ui.snackbars.clear();
        page->onAcceptPressed();
        QVERIFY(waitUntil([&] { return said(ui, "save_outcome_unknown"); }, 8000));
        QVERIFY(station->settle());
        QObject::disconnect(elsewhere);

        if (ours == u"kept") {
            // Found: the page goes on as after its success, and nothing is posted again; when another refund over
            // the same top-ups makes it one of two, the cashier is told it cannot be told apart.
            QCOMPARE(said(ui, "success"), !other);
            if (other)
                QVERIFY(
                    ui.saidCheckCouldNotRead(u'(' + translate(QStringLiteral("refund_check_another_refund")) + u')'));
            QCOMPARE(count(), refunds);
            QCOMPARE(bo.requestsTo(path).size(), 1);
            checkTopUp(refunds, riel ? kRate : 1.0);
            return;
        }
        // Not there: the refund is not taken for done; the cashier's next try refunds it.
        QVERIFY(!said(ui, "success"));
        QCOMPARE(count(), other ? 1 : 0);
        API::setTimeout(20s);
        QVERIFY(scan());
        page->onAcceptPressed();
        QVERIFY(station->settle());
        QVERIFY(said(ui, "success"));
        QCOMPARE(count(), refunds);
        QCOMPARE(bo.requestsTo(path).size(), 2);
        checkTopUp(refunds, riel ? kRate : 1.0);
    }

private:
    // The voucher's top-up after `refunds` refunds of 10: its refunded amount in the main currency, its balance in its
    // own at its rate.
    void checkTopUp(int refunds, double rate)
    {
        for (const Json &t : station->bo->collection(QStringLiteral("CouponVoucherTransaction"))) {
            if (!has(t, "coupon_voucher_id", coupon_voucher_fixture::kVoucher.toStdString()))
                continue;
            QCOMPARE(t.value("refund_amount", 0.0), 10.0 * refunds);
            QCOMPARE(t.value("base_current_balance", 0.0), 50.0 - 10.0 * refunds);
            QCOMPARE(t.value("current_balance", 0.0), (50.0 - 10.0 * refunds) * rate);
        }
    }
};

ORLIX_REGISTER_GUI_TEST(TstRecordsTwoStations)
#include "tst_records_two_stations.moc"
