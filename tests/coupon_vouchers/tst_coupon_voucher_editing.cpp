// A voucher's add and edit page and its top-up rows against the back office: the ordered save checks,
// the body of a new voucher, single-flight saving, a failed load, deleting, and the row's amounts, locks
// and removal.

#include "core/app/setup_locator.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "coupon_voucher_fixture.h"
#include "models/test_registry.h"

#include <algorithm>

using namespace coupon_voucher_fixture;

namespace {
// Names the voucher that addSavedVoucher() puts into the back office; its two top-ups carry the
// same id, which ties them to it.
const QString kSaved = QStringLiteral("c7000009-0000-4000-8000-000000000009");
// Shared by voucher S2 and both of its top-ups, one of which belongs to an earlier working day.
const QString kTwoDays = QStringLiteral("c7000008-0000-4000-8000-000000000008");

// Leaves exactly one entry with this id in the global setting list, or none when the value is
// std::nullopt. The tests call it after startStation() and before open().
void setSetting(int id, const std::optional<QString> &value)
{
    auto &list = App::settingList;
    // The old entries go first, so a setting that is already in the list is replaced and not
    // doubled.
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const SettingModel &s) { return s.id == id; }), list.end());
    if (value) {
        SettingModel s;
        s.id = id;
        s.setting_value = *value;
        list.push_back(s);
    }
}

// A saved top-up of the open shift as the page loads it: amount 10, balance 4.
CouponVoucherTransactionModel savedTopUp()
{
    // Parsed from the same JSON row the back office serves, so the model looks as it would after a
    // real load. Of the 10 topped up, 6 are already spent, and that spent part decides the
    // balances expected below.
    return CouponVoucherTransactionModel::fromJson(transactionRow(1, QStringLiteral("S1"), kSaved, 10, 4));
}
} // namespace

// Each test fills the back office, starts the station, opens the page with open() and types
// amounts through a temporary row state. It then reads the requests the back office received and
// the messages the fake UI was given. Test data has to be in the collections before the page
// loads, while faults and settings are put in place just before the step they should affect.
class TstCouponVoucherEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test, while init() and cleanup() run around each
    // test function and each of its data rows.
    void initTestCase() { setupLocator(); }
    void init()
    {
        // A new Station for every test and data row keeps one test's requests and faults out of
        // the next one's counts.
        station = std::make_unique<Station>();
        // Expected texts are built with translate(), so the language has to be fixed before the
        // page creates its own. It is held in two places and both are set.
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }
    // Qt Test also calls this after a test that stopped at a failed QVERIFY, so the station is
    // torn down in that case too.
    void cleanup() { station.reset(); }

    // Opened without an id, the page starts a new voucher that already holds one blank top-up. The
    // test fills in that top-up and the number, then checks the posted body field by field.
    void aNewVoucherIsPostedWhole()
    {
        QVERIFY(startStation(*station));
        auto *c = open();
        QVERIFY(c);
        QCOMPARE(c->title(), QStringLiteral("new_coupon"));
        // The number can be typed only while the voucher is new;
        // negativeBalancesAreListedNewestFirst() checks that it is locked on a saved one.
        QVERIFY(!c->couponNumberReadOnly());
        QVERIFY(c->canAddNewTransaction());
        QVERIFY(!c->canDeleteCoupon());
        auto rows = c->couponVoucherTransactions();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front()->transaction_expiry_date->toIso8601(), QStringLiteral("2027-01-15T23:59:59.000"));
        typeAmount(c, rows.front(), QStringLiteral("20"));
        c->onCouponNumberChanged(QStringLiteral("NEW-1"));
        wait(c->onSavePressed());
        // Everything still under way is finished before the requests are counted, so a late second
        // post would show up in the count.
        QVERIFY(station->settle());
        const auto saves = station->bo->requestsTo(QStringLiteral("CouponVoucher/save"));
        QCOMPARE(saves.size(), 1);
        const Json body = saves.front().json();
        QVERIFY(body["id"] == Json("00000000-0000-0000-0000-000000000000"));
        QVERIFY(body["coupon_number"] == Json("NEW-1"));
        QVERIFY(body["unlimited"] == Json(true));
        QCOMPARE(body["total_balance"].get<double>(), 20.0);
        QVERIFY(body["registered_business_branch_id"] == Json("bb000001-0000-4000-8000-000000000001"));
        QVERIFY(body["registered_date"] == Json("2024-06-01T08:00:00.000"));
        // The voucher's own expiry is one day after its registered date although it is marked
        // unlimited. The validity a cashier edits in a row is the top-up's
        // transaction_expiry_date.
        QVERIFY(body["expiry_date"] == Json("2024-06-02T08:00:00.000"));
        QCOMPARE(body["coupon_vouchers"].size(), size_t(1));
        const Json &t = body["coupon_vouchers"][0];
        QVERIFY(t["id"] == Json("00000000-0000-0000-0000-000000000000"));
        // The top-up existed before the number was typed, so the number has to be copied down to
        // it by the time the voucher is posted.
        QVERIFY(t["coupon_number"] == Json("NEW-1"));
        QVERIFY(t["document_number"] == Json("New"));
        // The typed text travels as a string next to the parsed number in top_up_amount.
        QVERIFY(t["tempTopUpAmount"] == Json("20"));
        QCOMPARE(t["top_up_amount"].get<double>(), 20.0);
        // Nothing of a new top-up is spent, so its whole 20 is still balance.
        QCOMPARE(t["base_current_balance"].get<double>(), 20.0);
        QVERIFY(t["payment_type_id"] == Json(1));
        QVERIFY(t["currency_id"] == Json(1));
        QVERIFY(t["cashier_shift_id"] == Json(kShift.toStdString()));
        QVERIFY(t["working_day_id"] == Json(kDay.toStdString()));
        QVERIFY(t["cash_drawer_id"] == Json(kDrawer.toStdString()));
        // This flag reports a finished post, not edits in the fields: it is true here, but
        // theSaveChecksRunInOrder() expects false after a refused save of a voucher that was
        // edited.
        QVERIFY(c->isChanged());
        QVERIFY(station->fakeUi().snackbars.isEmpty());
    }

    // Each refused row breaks just one check, so its message shows which check stopped the save.
    // An amount such as "40.1+0.2" stands for two top-ups typed one after the other.
    void theSaveChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("ceiling"); // "absent": no setting 121
        QTest::addColumn<QString>("message"); // "" when posted
        // The number is two spaces and not an empty string, so blank text must count as no number.
        QTest::newRow("an empty number") << "  "
                                         << "20"
                                         << "1000" << translate(QStringLiteral("coupon_number_cannot_be_empty"));
        // The message speaks of less than zero, yet an amount of exactly 0 is refused with it as
        // well.
        QTest::newRow("an amount of 0") << "N1"
                                        << "0"
                                        << "1000" << translate(QStringLiteral("price_not_allow_less_than_zero"));
        // Without the setting the ceiling counts as 0, so a top-up of 20 is already over it and
        // the message names 0.
        QTest::newRow("no ceiling") << "N1"
                                    << "20"
                                    << "absent"
                                    << translate(QStringLiteral("coupon_can_not_top_up_over")) + " " + mainFormat(0);
        // Reaching the ceiling is allowed; only a total above it is refused.
        QTest::newRow("equal to the ceiling") << "N1"
                                              << "20"
                                              << "20"
                                              << "";
        QTest::newRow("above the ceiling")
            << "N1"
            << "20.01"
            << "20" << translate(QStringLiteral("coupon_can_not_top_up_over")) + " " + mainFormat(20);
        // Two top-ups ("+") of exactly the ceiling add up a hair above it: 40.1 + 0.2 is 40.300000000000004.
        QTest::newRow("two top-ups of exactly the ceiling") << "N1"
                                                            << "40.1+0.2"
                                                            << "40.3"
                                                            << "";
        // 40.1 + 0.21 is 40.31, one cent over 40.3. Together with the row before, this keeps the
        // allowance for rounding errors below a cent.
        QTest::newRow("two top-ups a cent above the ceiling")
            << "N1"
            << "40.1+0.21"
            << "40.3" << translate(QStringLiteral("coupon_can_not_top_up_over")) + " " + mainFormat(40.3);
    }
    void theSaveChecksRunInOrder()
    {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(QString, ceiling);
        QFETCH(QString, message);
        QVERIFY(startStation(*station));
        // The explicit optional gives both branches of the conditional a common type, which
        // std::nullopt and a plain QString do not have.
        setSetting(121, ceiling == QStringLiteral("absent") ? std::nullopt : std::optional<QString>(ceiling));
        auto *c = open();
        QVERIFY(c);
        // An amount without "+" gives a list of one entry, so the loop below does not run for it.
        const QStringList topUps = amount.split(u'+');
        typeAmount(c, c->couponVoucherTransactions().front(), topUps.front());
        for (const QString &more : topUps.mid(1)) {
            c->onAddNewTransactionPressed();
            const auto rows = c->couponVoucherTransactions();
            // The blank top-up is found by its zero amount and not by its position. The clock is
            // not advanced between the two top-ups here, so newest-first order does not tell them
            // apart. This works because the earlier top-up already has an amount.
            const auto blank = std::find_if(rows.begin(), rows.end(),
                [](const CouponVoucherTransactionModel *t) { return t->top_up_amount.value_or(0.0) == 0.0; });
            QVERIFY(blank != rows.end());
            typeAmount(c, *blank, more);
        }
        c->onCouponNumberChanged(number);
        wait(c->onSavePressed());
        QVERIFY(station->settle());
        const int posts = station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).size();
        if (message.isEmpty()) {
            QCOMPARE(posts, 1);
            QVERIFY(station->fakeUi().snackbars.isEmpty());
        } else {
            QCOMPARE(posts, 0);
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("warning")));
            QCOMPARE(station->fakeUi().lastSnackbar().message, message);
            // A refused save must not make the page report a change.
            QVERIFY(!c->isChanged());
        }
    }

    void negativeBalancesAreListedNewestFirst()
    {
        addSavedVoucher();
        QVERIFY(startStation(*station));
        auto *c = open(kSaved, QStringLiteral("S1"));
        QVERIFY(c);
        QCOMPARE(c->title(), translate(QStringLiteral("coupon")) + QStringLiteral(": CPV-S1"));
        QVERIFY(c->couponNumberReadOnly());
        QCOMPARE(c->couponNumber(), QStringLiteral("S1"));
        // The total adds up what is left, 4 + 2, and not the two amounts of 10.
        QCOMPARE(c->couponVoucher().total_balance, 6.0);
        auto rows = c->couponVoucherTransactions();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0]->document_number.value_or(QString()), QStringLiteral("CVT-000002"));
        for (CouponVoucherTransactionModel *t : rows)
            typeAmount(c, t, QStringLiteral("5"));
        // Typing a new amount keeps the part already spent. CVT-000002 has spent 10 - 2 = 8, so 5
        // - 8 gives -3; CVT-000001 has spent 10 - 4 = 6, so 5 - 6 gives -1. Together they make the
        // voucher total of -4 checked at the end.
        QCOMPARE(rows[0]->current_balance.value_or(0), -3.0);
        QCOMPARE(rows[1]->current_balance.value_or(0), -1.0);
        wait(c->onSavePressed());
        // One message names every top-up below zero, in the order the page lists them.
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("price_not_allow_less_than_balance"))
                + QStringLiteral("\n- CVT-000002\n- CVT-000001"));
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).isEmpty());
        // The voucher keeps what was typed and already carries the number and total.
        QCOMPARE(c->couponVoucher().total_balance, -4.0);
    }

    void aSecondPressPostsOnce()
    {
        QVERIFY(startStation(*station));
        // The delay keeps the first post under way for a while, so a second post would have time
        // to be sent if the page allowed it.
        station->bo->failNext(QStringLiteral("CouponVoucher/save"), BackOffice::Fault::delay(300));
        auto *c = open(QString(), QStringLiteral("TWICE"));
        QVERIFY(c);
        // The code passed to open() fills in the number even when there is no id and the voucher
        // is new.
        QCOMPARE(c->couponNumber(), QStringLiteral("TWICE"));
        typeAmount(c, c->couponVoucherTransactions().front(), QStringLiteral("5"));
        auto first = c->onSavePressed();
        // Both presses happen before either result is awaited, so the second one meets a save that
        // has not ended yet.
        auto second = c->onSavePressed();
        wait(std::move(first));
        wait(std::move(second));
        QVERIFY(station->settle());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).size(), 1);
    }

    void aFailedLoadAllowsNoNewTopUpAndNoSave()
    {
        QVERIFY(startStation(*station));
        // No voucher with this id is in the back office, so the load fails. The page still opens
        // and shows the code it was given as the number.
        auto *c = open(QStringLiteral("c7000099-0000-4000-8000-000000000099"), QStringLiteral("GHOST"));
        QVERIFY(c);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("coupon")));
        QCOMPARE(c->couponNumber(), QStringLiteral("GHOST"));
        QVERIFY(!c->canSave());
        QVERIFY(!c->canAddNewTransaction());
        // The handler is called although canAddNewTransaction() is false, so it has to refuse by
        // itself and not rely on a disabled button. The same goes for onSavePressed() below.
        c->onAddNewTransactionPressed();
        QVERIFY(c->couponVoucherTransactions().empty());
        wait(c->onSavePressed());
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).isEmpty());
    }

    void deletingAVoucherReloadsTheListWhenThePageCloses()
    {
        addSavedVoucher();
        QVERIFY(startStation(*station));
        // The list has to be running before the page opens, because it is the list that sends the
        // request awaited at the end.
        CouponVoucherController *list = startController(*station);
        QVERIFY(list);
        auto *c = open(kSaved, QStringLiteral("S1"));
        QVERIFY(c);
        QVERIFY(c->canDeleteCoupon());
        // The fake UI answers the confirmation with this value, so it is set before the delete is
        // pressed.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onDeleteCouponPressed());
        QVERIFY(station->settle());
        QCOMPARE(station->fakeUi().confirms.front().title,
            translate(QStringLiteral("delete")) + QStringLiteral(" CODE: (S1)"));
        QCOMPARE(targets(*station->bo, QStringLiteral("CouponVoucher/delete/") + kSaved).size(), 1);
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("coupon_number_was_deleted")));
        QVERIFY(c->isChanged());
        // The log is emptied before the page closes, so earlier reads by the list or the page
        // cannot satisfy the wait below.
        station->bo->clear();
        // Removing the controller from the registry stands for closing the page; c is not used
        // after it.
        Registry::instance().remove<CouponVoucherAddEditTransactionController>();
        QVERIFY(waitUntil(
            [&] { return !station->bo->requestsTo(QStringLiteral("CouponVoucherTransaction")).isEmpty(); }, 3000));
    }

    // A voucher that paid a bill elsewhere while its page was open is not written back with its old balance:
    // the page reads it again, keeps the top-up typed here and says so; the next save writes what is true now.
    void aBalanceChangedElsewhereIsReadAgainBeforeTheSave()
    {
        auto *c = openSavedVoucher();
        QVERIFY(c);
        QCOMPARE(c->couponVoucher().total_balance, 6.0);
        c->onAddNewTransactionPressed();
        typeAmount(c, newTopUp(c), QStringLiteral("5"));
        // The new total, 6 + 5 = 11, is polled for, as it need not be there as soon as the amount
        // has been typed.
        QVERIFY(waitUntil([&] { return c->couponVoucher().total_balance == 11.0; }));

        // A bill paid elsewhere takes 3 of the first top-up's 4.
        for (Json &t : station->bo->collection(QStringLiteral("CouponVoucherTransaction"))) {
            // The row is recognised by the id that transactionRow() gives for the same arguments,
            // so the test does not repeat the id as a literal.
            if (t["id"] == transactionRow(1, QStringLiteral("S1"), kSaved)["id"]) {
                t["current_balance"] = 1.0;
                t["base_current_balance"] = 1.0;
            }
        }
        station->bo->clear();
        // This press only discovers the change: it reads the voucher again, posts nothing and
        // leaves the decision to the cashier.
        wait(c->onSavePressed());
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("coupon_voucher_was_changed")));
        // The balances read again are 1 and 2, and the 5 typed here is kept on top: 1 + 2 + 5 = 8.
        QCOMPARE(c->couponVoucher().total_balance, 8.0);
        QVERIFY(newTopUp(c));

        station->fakeUi().finishSnackbars();
        // Nothing has changed since the last read, so this second press goes through.
        wait(c->onSavePressed());
        QVERIFY(station->settle());
        const auto saves = station->bo->requestsTo(QStringLiteral("CouponVoucher/save"));
        QCOMPARE(saves.size(), 1);
        const Json body = saves.front().json();
        QCOMPARE(body["total_balance"].get<double>(), 8.0);
        for (const Json &t : body["coupon_vouchers"]) {
            // The post has to carry the balance read again, 1, and not the 4 that was loaded
            // first.
            if (t["id"] == transactionRow(1, QStringLiteral("S1"), kSaved)["id"])
                QCOMPARE(t["base_current_balance"].get<double>(), 1.0);
        }
    }

    // A voucher that cannot be read again before its save is not saved.
    void aVoucherThatCannotBeReadAgainIsNotSaved()
    {
        auto *c = openSavedVoucher();
        QVERIFY(c);
        // The fault is set after the page has loaded and only for GET, so the first load works and
        // only the read before the save fails.
        station->bo->setFault(
            QStringLiteral("CouponVoucher"), BackOffice::Fault::withStatus(500), BackOffice::Method::Get);
        wait(c->onSavePressed());
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        // The failure path has to end the posting state too, not only a completed save.
        QVERIFY(!c->isPosting());
    }

    // A save or a delete that ends after the cashier left the page still has the list read again.
    void aPostEndingAfterCancelRefreshesTheList_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }
    void aPostEndingAfterCancelRefreshesTheList()
    {
        QFETCH(bool, deleting);
        auto *c = openSavedVoucher();
        QVERIFY(c);
        const QString path
            = deleting ? QStringLiteral("CouponVoucher/delete/") + kSaved : QStringLiteral("CouponVoucher/save");
        // The delay keeps the post open long enough for the page to be removed while it is still
        // running.
        station->bo->failNext(path, BackOffice::Fault::delay(300), BackOffice::Method::Post);
        // The delete is started through _deleteCoupon(), with no answer prepared for a
        // confirmation.
        auto posting = deleting ? c->_deleteCoupon() : c->onSavePressed();
        // The save reads the voucher before it posts. Waiting for the post itself makes sure the
        // page is left during the post and not during that earlier read.
        QVERIFY(waitUntil([&] { return !station->bo->requestsTo(path).isEmpty(); }));
        station->bo->clear();
        // The page goes away while its post is still pending. From here on the test uses only the
        // pending result and not c.
        Registry::instance().remove<CouponVoucherAddEditTransactionController>();
        // The operation has to run to its end although its controller was removed.
        wait(std::move(posting));
        QVERIFY(waitUntil(
            [&] { return !station->bo->requestsTo(QStringLiteral("CouponVoucherTransaction")).isEmpty(); }, 3000));
    }

    // A voucher of 70: 50 topped up the day before the list's dates in another shift, 20 on the working day.
    void aTopUpOutsideTheListDatesKeepsItsBalance()
    {
        auto *c = openTwoDayVoucher(QStringLiteral("1000"));
        QVERIFY(c);
        QVERIFY(c->canSave());
        QCOMPARE(c->couponVoucherTransactions().size(), size_t(1)); // the list's dates decide the rows
        // The total counts 50 + 20, including the top-up that the list's dates hide from the rows.
        QCOMPARE(c->couponVoucher().total_balance, 70.0);
        // The older top-up belongs to another shift, so the voucher cannot be deleted from this one.
        QVERIFY(!c->canDeleteCoupon());
        wait(c->onSavePressed());
        QVERIFY(station->settle());
        const auto saves = station->bo->requestsTo(QStringLiteral("CouponVoucher/save"));
        QCOMPARE(saves.size(), 1);
        // Adding up only the visible row would write 20 here and lose the older 50.
        QCOMPARE(saves.front().json()["total_balance"].get<double>(), 70.0);
    }

    // The voucher already holds 70 under a ceiling of 80, so 10 more just fits and 10.01 makes
    // 80.01. If only the listed top-up of 20 were counted, both rows would be posted.
    void theCeilingCountsEveryTopUp_data()
    {
        QTest::addColumn<QString>("topUp");
        QTest::addColumn<bool>("posted");
        QTest::newRow("up to the ceiling") << "10" << true;
        QTest::newRow("past the ceiling") << "10.01" << false;
    }
    void theCeilingCountsEveryTopUp()
    {
        QFETCH(QString, topUp);
        QFETCH(bool, posted);
        auto *c = openTwoDayVoucher(QStringLiteral("80"));
        QVERIFY(c);
        // The new top-up gets a later time than the loaded ones and so comes first in the
        // newest-first list, which the front() below relies on.
        station->clock.advance(std::chrono::seconds(5));
        c->onAddNewTransactionPressed();
        typeAmount(c, c->couponVoucherTransactions().front(), topUp);
        wait(c->onSavePressed());
        QVERIFY(station->settle());
        const auto saves = station->bo->requestsTo(QStringLiteral("CouponVoucher/save"));
        QCOMPARE(saves.size(), posted ? 1 : 0);
        if (posted) {
            QCOMPARE(saves.front().json()["total_balance"].get<double>(), 80.0);
        } else {
            QCOMPARE(station->fakeUi().lastSnackbar().message,
                translate(QStringLiteral("coupon_can_not_top_up_over")) + " " + mainFormat(80));
        }
    }

    void aVoucherWhoseTopUpsCannotAllBeReadIsNotSaved()
    {
        addTwoDayVoucher();
        QVERIFY(startStation(*station));
        // The ceiling is far above the voucher's 70, so the ceiling check cannot be what stops
        // this save.
        setSetting(121, QStringLiteral("1000"));
        // The fault is set before open(), so the page's own read of the voucher is the one that
        // fails.
        station->bo->failNext(QStringLiteral("CouponVoucher"), BackOffice::Fault::withStatus(500));
        auto *c = open(kTwoDays, QStringLiteral("S2"));
        QVERIFY(c);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("coupon")));
        QVERIFY(!c->canSave());
        wait(c->onSavePressed());
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).isEmpty());
    }

    // The saved top-up has spent 10 - 4 = 6, so its balance becomes the typed amount minus 6: 15
    // gives 9 and 5 gives -1. A new one has spent nothing and keeps the whole amount. The base
    // balance is the balance divided by the currency's rate, 10 / 2 = 5.
    void theRowRecomputesItsAmounts_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("baseBalance");
        QTest::newRow("saved 10/4 to 15") << true << 1.0 << "15" << 9.0 << 9.0;
        QTest::newRow("saved 10/4 to 5") << true << 1.0 << "5" << -1.0 << -1.0;
        // Text that is not a number counts as 0, which leaves 0 - 6 = -6.
        QTest::newRow("saved 10/4 to no number") << true << 1.0 << "x" << -6.0 << -6.0;
        QTest::newRow("new at rate 2") << false << 2.0 << "10" << 10.0 << 5.0;
        // A rate of 0 must give a base of 0.0, because a floating-point division by it would give
        // infinity.
        QTest::newRow("new at rate 0: no infinite base") << false << 0.0 << "10" << 10.0 << 0.0;
    }
    void theRowRecomputesItsAmounts()
    {
        QFETCH(bool, saved);
        QFETCH(double, rate);
        QFETCH(QString, amount);
        QFETCH(double, balance);
        QFETCH(double, baseBalance);
        QVERIFY(startStation(*station));
        for (CurrencyModel &cur : App::currencyList) {
            if (cur.id == 2)
                cur.exchange_rate = rate;
        }
        CouponVoucherTransactionModel t = savedTopUp();
        if (!saved) {
            // Dropping the amount and balance along with the id leaves nothing spent, as in a
            // top-up just added.
            t.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
            t.top_up_amount.reset();
            t.current_balance.reset();
        }
        int changes = 0;
        // The row works on t through the pointer, so its results are read from t below. With
        // payment type 2 first in the list, a new top-up is converted at the rate set above for
        // currency 2.
        CouponVoucherTransactionItemState row(
            &t, 2, paymentTypesOf(saved ? 1 : 2), {}, [&](CouponVoucherTransactionModel &) { ++changes; });
        row.initState();
        // initState() reports a change once by itself, so the typed amount brings the count to 2.
        QCOMPARE(changes, 1);
        row._onAmountValueChanged(amount);
        QCOMPARE(changes, 2);
        // The fallback of -999 matches no expected value, so a field left unset fails the
        // comparison.
        QCOMPARE(t.current_balance.value_or(-999), balance);
        QCOMPARE(t.base_current_balance.value_or(-999), baseBalance);
        QCOMPARE(t.base_top_up_amount.value_or(-999), rate > 0 ? t.top_up_amount.value_or(0) / rate : 0.0);
        QCOMPARE(t.tempTopUpAmount.value_or(QString()), amount);
    }

    void aTopUpInACurrencyWithoutRateIsNotSaved()
    {
        QVERIFY(startStation(*station));
        for (CurrencyModel &cur : App::currencyList) {
            if (cur.id == 2)
                cur.exchange_rate = 0.0;
        }
        auto *c = open(QString(), QStringLiteral("R0"));
        QVERIFY(c);
        CouponVoucherTransactionModel *t = c->couponVoucherTransactions().front();
        CouponVoucherTransactionItemState row(t, 1, CouponVoucherAddEditTransactionController::getPaymentTypes(), {},
            [c](CouponVoucherTransactionModel &tr) { c->onValueTransactionChanged(tr); });
        row.initState();
        // The payment type is changed after initState() and before the amount is typed, so the
        // amount falls under the currency whose rate is 0.
        row.onPaymentTypeSelectChanged(paymentTypesOf(2).front());
        row._onAmountValueChanged(QStringLiteral("10"));
        QVERIFY(station->settle());
        wait(c->onSavePressed());
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/save")).isEmpty());
        // Only this part of the message is checked, as the rest of its wording is not the point
        // here.
        QVERIFY(station->fakeUi().lastSnackbar().message.contains(translate(QStringLiteral("not_set"))));
    }

    // Three locks are checked apart from each other: the amount field, the payment type and the
    // removal. A missing edit permission locks only the amount of a saved top-up, while another
    // shift, a refund, use or expiry locks all three.
    void theRowLocks_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("changePayment");
        QTest::addColumn<bool>("canDelete");
        QTest::newRow("saved, this shift") << "plain" << false << true << true;
        QTest::newRow("another shift") << "otherShift" << true << false << false;
        QTest::newRow("refunded") << "refunded" << true << false << false;
        QTest::newRow("used") << "used" << true << false << false;
        QTest::newRow("expired") << "expired" << true << false << false;
        // The last remaining top-up can still be edited but not removed.
        QTest::newRow("the only top-up") << "only" << false << true << false;
        QTest::newRow("saved, no edit permission") << "noEdit" << true << true << true;
        QTest::newRow("new, no edit permission") << "newNoEdit" << false << true << true;
    }
    void theRowLocks()
    {
        QFETCH(QString, variant);
        QFETCH(bool, readOnly);
        QFETCH(bool, changePayment);
        QFETCH(bool, canDelete);
        QVERIFY(startStation(*station));
        CouponVoucherTransactionModel t = savedTopUp();
        int count = 2;
        if (variant == QStringLiteral("otherShift"))
            t.cashier_shift_id = QStringLiteral("c5000009-0000-4000-8000-000000000009");
        if (variant == QStringLiteral("refunded"))
            t.refund_amount = 1.0;
        if (variant == QStringLiteral("used"))
            t.is_used = true;
        // One second before the station's clock is already enough to count as expired.
        if (variant == QStringLiteral("expired"))
            t.transaction_expiry_date = station->clock.now().addSecs(-1);
        if (variant == QStringLiteral("only"))
            count = 1;
        // endsWith() is case-sensitive: it matches "newNoEdit" but not "noEdit" with its small n,
        // so that variant is compared separately.
        if (variant.endsWith(QStringLiteral("NoEdit")) || variant == QStringLiteral("noEdit"))
            App::currentUser.permission_options = QStringLiteral("[]");
        if (variant == QStringLiteral("newNoEdit"))
            t.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
        // The locks follow from the model, the count and the permissions alone, so the row needs
        // neither callbacks nor initState() here.
        CouponVoucherTransactionItemState row(&t, count, paymentTypesOf(1), {}, {});
        QCOMPARE(row.isToUpReadOnly(), readOnly);
        QCOMPARE(row.canChangePaymentType(), changePayment);
        QCOMPARE(row._canDelete(), canDelete);
    }

    void deletingARowRestoresItsLoadedAmounts()
    {
        QVERIFY(startStation(*station));
        CouponVoucherTransactionModel t = savedTopUp();
        int deletes = 0;
        CouponVoucherTransactionItemState row(
            &t, 2, paymentTypesOf(1), [&](CouponVoucherTransactionModel &) { ++deletes; }, {});
        row.initState();
        // This moves the balance to 15 - 6 = 9, so the 10 and 4 checked further down can only come
        // from restoring the loaded amounts.
        row._onAmountValueChanged(QStringLiteral("15"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Cancel;
        row._onDeletePressed();
        QCOMPARE(deletes, 0);
        // is_deleted may be unset, and comparing with true accepts both unset and false as not
        // deleted.
        QVERIFY(t.is_deleted != true);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        row._onDeletePressed();
        QCOMPARE(deletes, 1);
        // A saved top-up stays in the model and is only marked as deleted, together with the user
        // who did it.
        QVERIFY(t.is_deleted == true);
        QCOMPARE(t.deleted_by.value_or(QString()), QStringLiteral("admin"));
        QCOMPARE(t.top_up_amount.value_or(0), 10.0);
        QCOMPARE(t.current_balance.value_or(0), 4.0);

        // A used top-up is refused; a new one goes without asking.
        CouponVoucherTransactionModel used = savedTopUp();
        used.is_used = true;
        CouponVoucherTransactionItemState usedRow(&used, 2, paymentTypesOf(1), {}, {});
        usedRow._onDeletePressed();
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("this_transaction_was_applied_to_sale")));
        QVERIFY(used.is_deleted != true);
        // The dialogs from the first half of the test are still in this list, so the check
        // compares the count before and after.
        const int asked = station->fakeUi().confirms.size();
        CouponVoucherTransactionModel fresh = savedTopUp();
        fresh.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
        CouponVoucherTransactionItemState freshRow(&fresh, 2, paymentTypesOf(1), {}, {});
        freshRow._onDeletePressed();
        QVERIFY(fresh.is_deleted == true);
        QCOMPARE(station->fakeUi().confirms.size(), asked);
    }

    // Unlike a saved top-up, which is only marked, a new one that is removed has to leave the
    // voucher's list altogether.
    void aRemovedNewTopUpLeavesTheVoucher()
    {
        QVERIFY(startStation(*station));
        auto *c = open(QString(), QStringLiteral("TWO"));
        QVERIFY(c);
        // A later time puts the added top-up in front of the one the page opened with.
        station->clock.advance(std::chrono::seconds(5));
        c->onAddNewTransactionPressed();
        QCOMPARE(c->activeTransactionCount(), 2);
        CouponVoucherTransactionModel *newest = c->couponVoucherTransactions().front();
        CouponVoucherTransactionItemState row(newest, 2, CouponVoucherAddEditTransactionController::getPaymentTypes(),
            [c](CouponVoucherTransactionModel &tr) { c->onDeleteTransactionPressed(tr); }, {});
        // No answer is prepared because a new top-up is removed without asking. The callback hands
        // it to the controller, so newest is not used after this line.
        row._onDeletePressed();
        QCOMPARE(c->couponVoucher().get_coupon_vouchers().size(), size_t(1));
    }

    void neverExpiresAndBack()
    {
        QVERIFY(startStation(*station));
        CouponVoucherTransactionModel t = savedTopUp();
        CouponVoucherTransactionItemState row(&t, 2, paymentTypesOf(1), {}, {});
        row.onUnlimitePressed(true);
        QVERIFY(t.unlimited == true);
        // A top-up that never expires still carries a date, set far in the future, next to the
        // unlimited flag.
        QCOMPARE(t.transaction_expiry_date->toIso8601(), QStringLiteral("2200-01-01T00:00:00.000"));
        row.onUnlimitePressed(false);
        QVERIFY(t.unlimited == false);
        // From the working date (2024-06-01), 365 days at 23:59:59.
        QCOMPARE(t.transaction_expiry_date->toIso8601(), QStringLiteral("2025-06-01T23:59:59.000"));
    }

private:
    // Expected messages use the application's own currency format, so they do not depend on its
    // symbol or decimals.
    static QString mainFormat(double v) { return App::mainCurrencyFormat(v); }

    // Gives the page's payment types with the one of this id in front and the others in their
    // usual order. If no type has the id, the order stays as it was and front() is some other
    // type.
    static std::vector<PaymentTypeModel> paymentTypesOf(int first)
    {
        std::vector<PaymentTypeModel> types = CouponVoucherAddEditTransactionController::getPaymentTypes();
        std::stable_partition(types.begin(), types.end(), [first](const PaymentTypeModel &p) { return p.id == first; });
        return types;
    }

    // Creates the page and returns it once loading has ended, or null if that takes over 8 seconds
    // or the station does not settle. A failed load also ends loading, so the page is returned
    // then as well. The registry keeps the controller, and the caller must not delete it.
    CouponVoucherAddEditTransactionController *open(const QString &id = {}, const QString &code = {})
    {
        // The controller takes the code before the id, the reverse of this helper's parameters.
        auto *c = Registry::instance().put<CouponVoucherAddEditTransactionController>(code, id);
        if (!waitUntil([&] { return !c->isLoading(); }, 8000) || !station->settle())
            return nullptr;
        return c;
    }

    // Types an amount into a top-up as its row does.
    void typeAmount(CouponVoucherAddEditTransactionController *c, CouponVoucherTransactionModel *t, const QString &text)
    {
        // The row state lives only for this call, while the amount stays in t. It is given the
        // current count of active top-ups and passes each change to the controller, which updates
        // the voucher.
        CouponVoucherTransactionItemState row(t, c->activeTransactionCount(),
            CouponVoucherAddEditTransactionController::getPaymentTypes(), {},
            [c](CouponVoucherTransactionModel &tr) { c->onValueTransactionChanged(tr); });
        row.initState();
        row._onAmountValueChanged(text);
        // Events queued by the change are handled here, before the caller reads totals or presses
        // save.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    // The saved voucher "S1" opened from the list, under a top-up ceiling it stays within.
    CouponVoucherAddEditTransactionController *openSavedVoucher()
    {
        // The voucher goes into the back office before anything starts, so both the list and the
        // page can load it.
        addSavedVoucher();
        if (!startStation(*station) || !startController(*station))
            return nullptr;
        // Without this setting the ceiling would count as 0 and a save of this voucher would be
        // refused.
        setSetting(121, QStringLiteral("1000"));
        return open(kSaved, QStringLiteral("S1"));
    }

    // The top-up typed on the page and not saved yet.
    static CouponVoucherTransactionModel *newTopUp(CouponVoucherAddEditTransactionController *c)
    {
        // Returns the first match in list order, or null when there is none, so a test can also
        // use it to check that the typed top-up is still there.
        for (CouponVoucherTransactionModel *t : c->couponVoucherTransactions()) {
            // A missing id is treated as an empty one, so both count as not saved.
            if (uuid::isEmpty(t->id.value_or(uuid::kEmpty)))
                return t;
        }
        return nullptr;
    }

    void addSavedVoucher()
    {
        // The total of 6 has to agree with the balances of the two rows below, 4 + 2.
        station->bo->collection(QStringLiteral("CouponVoucher")).push_back(voucherRow(kSaved, QStringLiteral("S1"), 6));
        // This is a reference to the collection the back office serves, so the rows pushed here
        // are the ones the page reads.
        Json &rows = station->bo->collection(QStringLiteral("CouponVoucherTransaction"));
        rows.push_back(transactionRow(1, QStringLiteral("S1"), kSaved, 10, 4));
        rows.push_back(transactionRow(2, QStringLiteral("S1"), kSaved, 10, 2));
    }

    // Opened from the list, whose dates are the working day's, under the top-up ceiling given.
    CouponVoucherAddEditTransactionController *openTwoDayVoucher(const QString &ceiling)
    {
        addTwoDayVoucher();
        if (!startStation(*station))
            return nullptr;
        // The ceiling is set before the page opens, so each test decides how much room is left
        // above the voucher's 70.
        setSetting(121, ceiling);
        if (!startController(*station))
            return nullptr;
        return open(kTwoDays, QStringLiteral("S2"));
    }

    void addTwoDayVoucher()
    {
        station->bo->collection(QStringLiteral("CouponVoucher"))
            .push_back(voucherRow(kTwoDays, QStringLiteral("S2"), 70));
        // The last argument puts this top-up into another shift, which is why the voucher cannot
        // be deleted from the open one.
        Json older = transactionRow(
            3, QStringLiteral("S2"), kTwoDays, 50, 50, QStringLiteral("c5000007-0000-4000-8000-000000000007"));
        // The working day, its date and the creation time all move back together, so the row lies
        // outside the list's dates by any of them.
        older["working_day_id"] = "da000007-0000-4000-8000-000000000007";
        older["working_date"] = "2024-05-31T08:00:00.000";
        older["created_date"] = "2024-05-31T08:03:00.000";
        Json &rows = station->bo->collection(QStringLiteral("CouponVoucherTransaction"));
        rows.push_back(older);
        // This one keeps the fixture's default shift and day, so it is the single row the page
        // lists. With the older 50 it makes the voucher's total of 70.
        rows.push_back(transactionRow(4, QStringLiteral("S2"), kTwoDays, 20, 20));
    }

    // Created in init() and destroyed in cleanup(), so it is valid only while a test function
    // runs.
    std::unique_ptr<Station> station;
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
ORLIX_REGISTER_GUI_TEST(TstCouponVoucherEditing)
#include "tst_coupon_voucher_editing.moc"
