// The coupon voucher page's controllers against the back office: the coupon tab's query and totals with
// and without a keyword, scanning, stale replies, the deleted tab and refunds.

#include "core/app/setup_locator.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/languages/language.h"
#include "coupon_voucher_fixture.h"
#include "models/test_registry.h"

#include <QTemporaryDir>

using namespace coupon_voucher_fixture;

namespace {
// Drives the coupon voucher page's controllers against the station's back office and checks the
// requests they send, the state they keep and what the screen is told. A test adds its rows to the
// back office, starts the station, then the page, and acts on a controller as the page would. The
// back office's request log is cleared before an action whose exact requests are compared. The
// deleted and refund tabs have controllers of their own, found in the registry once the page has
// selected their tab. Texts are compared through translate, so they depend on the language init
// sets.
const QString kHead
    = QStringLiteral("CouponVoucherTransaction?$expand=coupon_voucher($select=expiry_date,registered_date,"
                     "total_balance,unlimited)&$orderby=created_date desc &$top=20&$skip=0");
// Differs from kHead only in the voucher fields it expands: the deleted list does not ask for
// unlimited. Requests are compared as whole text, so the blanks inside the query count too.
const QString kDeletedHead
    = QStringLiteral("CouponVoucherTransaction?$expand=coupon_voucher($select=expiry_date,"
                     "registered_date,total_balance)&$orderby=created_date desc &$top=20&$skip=0");
} // namespace

// Rows and canned summaries a test needs are added before startStation, which clears the request
// log and resets the screen but leaves the rows in place.
class TstCouponVoucherControllers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        // Qt Test calls init before each data row as well as each plain test, so rows added or
        // changed for one case do not reach the next.
        station = std::make_unique<Station>();
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }
    // Destroys the station before the next init builds one. Without this, make_unique would
    // construct the new station while the old one still existed.
    void cleanup() { station.reset(); }

    void theListQueryAndTotalsFollowTheKeyword_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("revenue");
        // With no keyword the list is bounded by the open working day, 2024-06-01 at both ends,
        // and the summary's last flag is 1. One transaction falls in that range, worth 50.
        QTest::newRow("no keyword: the working-date range")
            << ""
            << kHead + "&only_code=true&keyword=&$filter=cash_drawer_id eq " + kDrawer
                + "  and (working_date ge 2024-06-01  and working_date le 2024-06-01)   and is_deleted eq false "
            << "N'','2024-06-01','2024-06-01','" + kDrawer + "','" + kShift + "',0,1,'json'" << 1 << 50.0;
        // With a keyword the list drops the date condition and sends only_code=false, while the
        // summary gets a range from 2000 to 2200 and its last flag as 0. The quote is doubled only
        // in the procedure's parameter, a quoted SQL text: A'B becomes A''B there and stays A'B in
        // the list query.
        QTest::newRow("a keyword with a quote, a blank, & and #: no range")
            << "A'B &#1"
            << kHead + "&only_code=false&keyword=A'B &#1&$filter=cash_drawer_id eq " + kDrawer
                + "    and is_deleted eq false "
            << "N'A''B &#1','2000-01-01','2200-12-31','" + kDrawer + "','" + kShift + "',0,0,'json'" << 0 << 0.0;
    }
    void theListQueryAndTotalsFollowTheKeyword()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, target);
        QFETCH(QString, parameter);
        QFETCH(int, rows);
        QFETCH(double, revenue);
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        // Drops the requests of the page's start, so the lists compared below hold one entry each:
        // a search reads the list once and the summary once.
        station->bo->clear();
        wait(c->onSearchValueChange(keyword));
        QVERIFY(station->settle());
        QCOMPARE(targets(*station->bo, QStringLiteral("CouponVoucherTransaction")), QStringList { target });
        const auto request = station->bo->lastRequest(QStringLiteral("CouponVoucherTransaction"));
        // Checks the keyword as the server receives it. An unescaped & would end the value after
        // "A'B ", and an unescaped # would cut off the rest of the query.
        QCOMPARE(request->queryItem(QStringLiteral("keyword")), keyword);
        QCOMPARE(procedureParameters(*station->bo, "sp_get_coupon_voucher_summary"), QStringList { parameter });
        QCOMPARE(int(c->transactions().size()), rows);
        // The page number has already moved on to the next page to read, even when the first one
        // came back empty.
        QCOMPARE(c->page(), 2);
        // The totals of the rows listed, as the tiles show them.
        QCOMPARE(App::mainCurrencyFormat(c->totalRevenue()), App::mainCurrencyFormat(revenue));
        QCOMPARE(c->totalCoupon(), rows);
        QVERIFY(!c->isLoading());
    }

    void theDateChipAndItsDeleteMark()
    {
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        // The default range starts and ends on the open working day, so the chip shows a single
        // date and there is no filter to delete.
        QCOMPARE(c->dateChipText(), QStringLiteral("2024-06-01"));
        QVERIFY(!c->canDeleteDateFilter());
        // Setting the range only stores it; the list is read again by onFilterClick. The log is
        // cleared in between, so the first request found below carries the new range.
        c->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 30), DateTime::local(2024, 6, 1) };
        station->bo->clear();
        c->onFilterClick();
        QVERIFY(station->settle());
        QCOMPARE(c->dateChipText(),
            QStringLiteral("2024-05-30 ") + translate(QStringLiteral("to")) + QStringLiteral(" 2024-06-01"));
        QVERIFY(c->canDeleteDateFilter());
        QVERIFY(targets(*station->bo, QStringLiteral("CouponVoucherTransaction"))
                    .front()
                    .contains(QStringLiteral("working_date ge 2024-05-30  and working_date le 2024-06-01")));
        wait(c->onDeleteDateFilter());
        QVERIFY(station->settle());
        QCOMPARE(c->dateChipText(), QStringLiteral("2024-06-01"));
        // Deleting the filter does not empty the range: it goes back to the working day, held as a
        // start and an end, which the chip shows as one date.
        QCOMPARE(c->dateRanges().size(), size_t(2));
    }

    void aScanOpensAddsOrSearches_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("voucherId");
        QTest::addColumn<QString>("keywordAfter");
        // No voucher id is passed, only the code, so the page that opens starts a new voucher with
        // the scanned number.
        QTest::newRow("no transaction: a new voucher with the code") << "NEW-9"
                                                                     << ""
                                                                     << "";
        QTest::newRow("one: its voucher") << "CPV0001" << kVoucher << "";
        // Rows 11 and 12 are created at 08:11 and 08:12 and belong to different vouchers. The
        // later one, row 12, gives the voucher that opens.
        QTest::newRow("several: the newest, and the code searched") << "DUP"
                                                                    << "c7000002-0000-4000-8000-000000000002"
                                                                    << "DUP";
    }
    void aScanOpensAddsOrSearches()
    {
        QFETCH(QString, code);
        QFETCH(QString, voucherId);
        QFETCH(QString, keywordAfter);
        Json &rows = station->bo->collection(QStringLiteral("CouponVoucherTransaction"));
        rows.push_back(
            transactionRow(11, QStringLiteral("DUP"), QStringLiteral("c7000003-0000-4000-8000-000000000003")));
        rows.push_back(
            transactionRow(12, QStringLiteral("DUP"), QStringLiteral("c7000002-0000-4000-8000-000000000002")));
        // Holds the code in another field: a search by code alone must not find it.
        Json other
            = transactionRow(13, QStringLiteral("OTHER"), QStringLiteral("c7000004-0000-4000-8000-000000000004"));
        // This row is created at 08:13, later than both DUP rows. If the search matched its
        // document number, it would count as the newest and voucher c7000004 would open instead.
        other["document_number"] = "DUP-13";
        other["cash_drawer_id"] = "cd000009-0000-4000-8000-000000000009";
        rows.push_back(other);
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        // An earlier keyword is left in the search, so the test sees the scan replace it: with
        // nothing when at most one transaction has the code, with the code itself when several do.
        c->keyword = QStringLiteral("earlier");
        c->onBarcodeScanned(code);
        QVERIFY(station->settle());
        // The scan is started without being awaited, so the test polls until the page has been
        // opened.
        QVERIFY(waitUntil(
            [&] { return station->fakeUi().lastOpened(coupon_voucher_routes::addEditTransaction) != nullptr; }, 5000));
        const auto *opened = station->fakeUi().lastOpened(coupon_voucher_routes::addEditTransaction);
        QCOMPARE(opened->args.value(coupon_voucher_routes::argCouponVoucherId).toString(), voucherId);
        QCOMPARE(opened->args.value(coupon_voucher_routes::argCouponNumber).toString(), code);
        QCOMPARE(c->keyword(), keywordAfter);
        // The lookup by code carries neither the drawer nor the working date, unlike the list's
        // query. A voucher topped up at another drawer or on another day can therefore be found.
        QVERIFY(
            targets(*station->bo, QStringLiteral("CouponVoucherTransaction"))
                .contains(QStringLiteral("CouponVoucherTransaction?$orderby=created_date desc &only_code=true&keyword=")
                    + code + QStringLiteral("&$filter=is_deleted eq false")));
        // The loading flag may still be up when the page opens; it has to come down again for
        // later scans to be accepted.
        QVERIFY(waitUntil([&] { return !c->isLoading(); }, 3000));
    }

    void aScanIsDroppedWhileBusyOrTypingInTheSearch()
    {
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        station->bo->clear();
        // Each guard is tried by itself. The flag is lowered again before the second scan, so only
        // the focus in the search field can stop that one.
        c->isLoading = true;
        c->onBarcodeScanned(QStringLiteral("CPV0001"));
        c->isLoading = false;
        c->searchFocus.setHasFocus(true);
        c->onBarcodeScanned(QStringLiteral("CPV0001"));
        QVERIFY(station->settle());
        // A dropped scan leaves no trace: it sends no lookup and opens no page. The screen was
        // reset by startStation, so an entry here could only come from after that.
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucherTransaction")).isEmpty());
        QVERIFY(station->fakeUi().opened.isEmpty());
    }

    void addingNeedsAnOpenDayAndShift_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("message");
        // The shift is left open in this case, so the message can only come from the missing day.
        QTest::newRow("no day") << false << true << "there_is_no_working_day_open_please_start_working_day_to_continue";
        QTest::newRow("no shift") << true << false
                                  << "there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue";
        QTest::newRow("both open") << true << true << "";
    }
    void addingNeedsAnOpenDayAndShift()
    {
        QFETCH(bool, day);
        QFETCH(bool, shift);
        QFETCH(QString, message);
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        // The day and shift are changed after the start, because startStation reads the open ones
        // from the back office and would fill them in again.
        if (!day)
            App::currentWorkingDay.id.reset();
        if (!shift)
            App::currentCashierShift.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
        wait(c->onAddCouponVoucherPressed(QString()));
        FakeUi &ui = station->fakeUi();
        // An empty message in the data row stands for success: the page opens and no snackbar is
        // shown. Otherwise the message appears and nothing opens.
        if (message.isEmpty()) {
            QVERIFY(ui.snackbars.isEmpty());
            QVERIFY(ui.lastOpened(coupon_voucher_routes::addEditTransaction) != nullptr);
        } else {
            QCOMPARE(ui.lastSnackbar().message, translate(message));
            QVERIFY(ui.lastOpened(coupon_voucher_routes::addEditTransaction) == nullptr);
        }
    }

    void aLateListReplyIsDropped()
    {
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        station->bo->clear();
        // The delay holds only the next request to this path, the search below. The second search,
        // with an empty keyword, is answered first and the older reply arrives after it.
        station->bo->failNext(QStringLiteral("CouponVoucherTransaction"), BackOffice::Fault::delay(600));
        c->onSearchValueChange(QStringLiteral("nothing matches"));
        c->onSearchValueChange(QString());
        QVERIFY(station->settle());
        // Both requests must have gone out, or there would be no late reply to drop.
        QVERIFY(waitUntil(
            [&] { return station->bo->requestsTo(QStringLiteral("CouponVoucherTransaction")).size() == 2; }, 3000));
        // The late reply belongs to a keyword that matches nothing and would have emptied the
        // list. The one row left is that of the second search.
        QCOMPARE(int(c->transactions().size()), 1);
        QVERIFY(!c->isLoading());
    }

    void printingHoldsTheOverlayOneSecond()
    {
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        const DateTime before = station->clock.now();
        // The task is kept and not awaited at once, so the next line can see the flag raised. A
        // QCoro task runs up to its first suspension as soon as it is called.
        auto printing = c->onPrintPressed(c->transactions().front());
        QVERIFY(c->isLoading());
        wait(std::move(printing));
        QVERIFY(!c->isLoading());
        // The second is measured on the station's own clock, the one the controller waits on, so
        // the difference can be compared exactly.
        QCOMPARE(before.msecsTo(station->clock.now()), qint64(1000));
    }

    // The receipt print shows nothing when its request got through, and the print error when it did not.
    void aReceiptThatDoesNotGetThroughSaysSo_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("delivered");
        // The target column steers the set-up in the test: "post fails" makes the server answer
        // 500, "no folder" switches to local printing, and any other text leaves the defaults.
        QTest::newRow("the server takes it") << "server" << true;
        QTest::newRow("the print request post fails") << "post fails" << false;
        QTest::newRow("local printing without its folder") << "no folder" << false;
    }
    void aReceiptThatDoesNotGetThroughSaysSo()
    {
        QFETCH(QString, target);
        QFETCH(bool, delivered);
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        QTemporaryDir watcher;
        QVERIFY(watcher.isValid());
        App::isPrintOnLocal = target == "no folder";
        // The temporary folder exists but its child "missing" does not, so a local print has
        // nowhere to write. The path matters only while isPrintOnLocal is set.
        App::localPath = watcher.filePath(QStringLiteral("missing"));
        if (target == "post fails")
            station->bo->setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        station->fakeUi().reset();
        wait(c->onPrintPressed(c->transactions().front()));
        QVERIFY(!c->isLoading());
        // A failed post is not repeated, so one request is expected whether or not the server
        // takes it. Local printing sends none at all.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("PrintRequest")).size(), target == "no folder" ? 0 : 1);
        const QList<FakeUi::Snack> &shown = station->fakeUi().snackbars;
        QCOMPARE(shown.size(), delivered ? 0 : 1);
        if (!delivered) {
            QCOMPARE(shown.front().kind, SnackbarKind::Error);
            QCOMPARE(shown.front().title, translate(QStringLiteral("print")));
            QCOMPARE(shown.front().message, translate(QStringLiteral("print_error")));
        }
        // This setting is global to App and outlives the station, so it is put back for the tests
        // that follow.
        App::isPrintOnLocal = false;
        station->bo->clearFaults();
    }

    void theDeletedTabReadsDeletedRowsAndTwoTotals()
    {
        // The row differs from an ordinary one only by its deleted flag. Its amount of 10 agrees
        // with the summary set below, so the list and the totals describe the same single coupon.
        Json deleted
            = transactionRow(21, QStringLiteral("GONE"), QStringLiteral("c7000005-0000-4000-8000-000000000005"));
        deleted["is_deleted"] = true;
        station->bo->collection(QStringLiteral("CouponVoucherTransaction")).push_back(deleted);
        Json summary = Json::object();
        summary["total_coupon"] = 1;
        summary["total_revenue"] = 10.0;
        station->bo->setProcedure(QStringLiteral("sp_get_coupon_voucher_deleted_summary"), summary);
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        station->bo->clear();
        // Selecting the tab creates its controller, which is why the registry is searched only
        // afterwards. The log is cleared before the selection, so both of the tab's first reads
        // are seen.
        wait(c->onCurrentIndexSelected(2));
        QVERIFY(station->settle());
        auto *d = Registry::instance().find<CouponVoucherDeletedController>();
        QVERIFY(d);
        QCOMPARE(c->title(), QStringLiteral("coupon_deleted"));
        QCOMPARE(c->currentIndex(), 2);
        QVERIFY(c->isDeletedLoaded());
        const QString range = "&keyword=&$filter=cash_drawer_id eq " + kDrawer
            + "  and (working_date ge 2024-06-01  and working_date le 2024-06-01)   and is_deleted eq  true ";
        // The start reads the first page, then the tab's first selection refreshes it.
        QCOMPARE(targets(*station->bo, QStringLiteral("CouponVoucherTransaction")),
            (QStringList { kDeletedHead + range, kDeletedHead + range }));
        // Only the first call is compared. Its parameter has five parts, where the coupon tab's
        // summary has eight.
        QCOMPARE(procedureParameters(*station->bo, "sp_get_coupon_voucher_deleted_summary").front(),
            "N'','2024-06-01','2024-06-01','" + kDrawer + "','json'");
        QCOMPARE(int(d->transactions().size()), 1);
        QCOMPARE(d->transactions().front().coupon_number.value_or(QString()), QStringLiteral("GONE"));
        QCOMPARE(d->totalCoupon(), 1);
        QCOMPARE(d->totalRevenue(), 10.0);

        // A keyword ignores the range; the totals carry no shift and no range flag.
        station->bo->clear();
        // The search is made on the page's controller, which passes it to the selected tab: the
        // request that follows is the deleted list's, and no coupon list is read.
        wait(c->onSearchValueChange(QStringLiteral("GONE")));
        QVERIFY(station->settle());
        QCOMPARE(targets(*station->bo, QStringLiteral("CouponVoucherTransaction")),
            QStringList {
                kDeletedHead + "&keyword=GONE&$filter=cash_drawer_id eq " + kDrawer + "   and is_deleted eq  true " });
        QCOMPARE(procedureParameters(*station->bo, "sp_get_coupon_voucher_deleted_summary"),
            QStringList { "N'GONE','2000-01-01','2200-12-31','" + kDrawer + "','json'" });
        // The other tabs refresh at their next selection.
        QVERIFY(!c->isCouponLoaded());
        QVERIFY(!c->isRefundLoaded());
    }

    void aRefundStaysWithinTheBalance_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("posted"); // "" when nothing may be posted
        QTest::addColumn<QString>("message");
        // An empty amount column marks a code that is refused at the scan, before an amount can be
        // typed.
        QTest::newRow("no credit: no dialog") << "EMPTY"
                                              << ""
                                              << ""
                                              << "coupon_not_enough_credit_balance";
        // The posted column holds the amount as the request writes it: a whole number gets one
        // decimal, so 50 typed is sent as 50.0.
        QTest::newRow("the whole balance") << "CPV0001"
                                           << "50"
                                           << "50.0"
                                           << "";
        QTest::newRow("a fraction") << "CPV0001"
                                    << "12.5"
                                    << "12.5"
                                    << "";
        // Plain decimal text, never "1e-05".
        QTest::newRow("a tiny amount") << "CPV0001"
                                       << "0.00001"
                                       << "0.00001"
                                       << "";
        // Here the dialog does open, since the voucher holds 50, and the refusal comes at the
        // press.
        QTest::newRow("a cent more") << "CPV0001"
                                     << "50.01"
                                     << ""
                                     << "you_cannot_to_refund_amount_over";
        // Half a cent shows as a cent: the cent it shows refunds all it holds, and no more.
        QTest::newRow("a last half cent, refunded as the cent it shows") << "HALF"
                                                                         << "0.01"
                                                                         << "0.005"
                                                                         << "";
        QTest::newRow("nothing") << "CPV0001"
                                 << "0"
                                 << ""
                                 << "price_not_allow_less_than_zero";
        // Text that is not a number is refused with the same message as a refund of 0.
        QTest::newRow("no number") << "CPV0001"
                                   << "abc"
                                   << ""
                                   << "price_not_allow_less_than_zero";
        QTest::newRow("an unknown code") << "NOPE"
                                         << ""
                                         << ""
                                         << "invalid_coupon_number";
    }
    void aRefundStaysWithinTheBalance()
    {
        QFETCH(QString, code);
        QFETCH(QString, amount);
        QFETCH(QString, posted);
        QFETCH(QString, message);
        // The transaction's own balance is 0 while its voucher, added next, holds 25. The refusal
        // expected for this code therefore cannot rest on the voucher's figure.
        Json empty = transactionRow(
            31, QStringLiteral("EMPTY"), QStringLiteral("c7000006-0000-4000-8000-000000000006"), 10, 0);
        station->bo->collection(QStringLiteral("CouponVoucherTransaction")).push_back(empty);
        station->bo->collection(QStringLiteral("CouponVoucher"))
            .push_back(voucherRow(QStringLiteral("c7000006-0000-4000-8000-000000000006"), QStringLiteral("EMPTY"), 25));
        const QString half = QStringLiteral("c7000007-0000-4000-8000-000000000007");
        station->bo->collection(QStringLiteral("CouponVoucherTransaction"))
            .push_back(transactionRow(32, QStringLiteral("HALF"), half, 10, 0.005));
        // The voucher and its transaction both hold 0.005. Typing the 0.01 shown must post 0.005,
        // the whole balance and not the figure typed.
        station->bo->collection(QStringLiteral("CouponVoucher"))
            .push_back(voucherRow(half, QStringLiteral("HALF"), 0.005));
        QVERIFY(startStation(*station));
        CouponVoucherController *c = startController(*station);
        QVERIFY(c);
        // Index 1 is the refund tab. The page hides its filter there.
        wait(c->onCurrentIndexSelected(1));
        auto *r = Registry::instance().find<CouponVoucherRefundController>();
        QVERIFY(r);
        QVERIFY(c->isHideFilter());
        FakeUi &ui = station->fakeUi();
        ui.reset();
        wait(r->onScannerRead(code));
        QVERIFY(station->settle());
        const bool dialog = ui.lastOpened(coupon_voucher_routes::refundDialog) != nullptr;
        if (!dialog) {
            // A data row that expects a refund fails here if its dialog did not open, instead of
            // passing through the early return.
            QVERIFY(posted.isEmpty());
            // Only the first ten characters of the translated text are compared; what follows them
            // may differ.
            QVERIFY(ui.lastSnackbar().message.startsWith(translate(message).left(10)));
            return;
        }
        QCOMPARE(r->refundedTotalText, QStringLiteral("0"));
        r->onValueChanged(amount);
        ui.finishSnackbars();
        // A second press while the first post is on its way posts nothing more.
        auto first = r->onAcceptPressed();
        // Both presses are started before either is awaited, so the second comes while the first
        // is still under way.
        auto second = r->onAcceptPressed();
        wait(std::move(first));
        wait(std::move(second));
        QVERIFY(station->settle());
        const auto refunds = station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund"));
        if (posted.isEmpty()) {
            QVERIFY(refunds.isEmpty());
            QCOMPARE(ui.lastSnackbar().message, translate(message));
            // A refused amount leaves the dialog open, so the cashier can type another one.
            QVERIFY(ui.isDialogOpen());
            return;
        }
        QCOMPARE(refunds.size(), 1);
        // The refund names the voucher by its own id, not by the id of the transaction that was
        // scanned. The working day, shift and drawer are those open at this station now, which
        // take the money out.
        QCOMPARE(refunds.front().target(),
            "CouponVoucher/Refund?id=" + (code == QLatin1String("HALF") ? half : kVoucher) + "&rf_wd_id=" + kDay
                + "&rf_cs_id=" + kShift + "&rf_cd_id=" + kDrawer + "&amount=" + posted);
        QVERIFY(!ui.isDialogOpen());
        QCOMPARE(ui.lastSnackbar().message, translate(QStringLiteral("success")));
        // The list was read again after the refund.
        QVERIFY(!station->bo->requestsTo(QStringLiteral("CouponVoucherTransaction")).isEmpty());
    }

    // A scan while a refund is on its way leaves that refund's dialog alone: no second dialog opens, and the
    // refund ends in its own dialog.
    void aScanWhileARefundPostsIsIgnored()
    {
        CouponVoucherRefundController *r = openRefundTab();
        QVERIFY(r);
        FakeUi &ui = station->fakeUi();
        wait(r->onScannerRead(QStringLiteral("CPV0001")));
        QVERIFY(ui.isDialogOpen());
        r->onValueChanged(QStringLiteral("10"));
        // The delay keeps the refund's reply away long enough for a scan to fall between the
        // request and its answer.
        station->bo->failNext(QStringLiteral("CouponVoucher/Refund"), BackOffice::Fault::delay(300));
        auto accepting = r->onAcceptPressed();
        // Waits until the refund has reached the back office; a scan made before that would not
        // test the case.
        QVERIFY(waitUntil([&] { return !station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund")).isEmpty(); }));
        wait(r->onScannerRead(QStringLiteral("CPV0001")));
        wait(std::move(accepting));
        QVERIFY(station->settle());
        int dialogs = 0;
        // The list of opened pages and dialogs keeps its entries after they close, so a second
        // dialog would be counted even if it were gone by now.
        for (const FakeUi::Opened &o : ui.opened)
            dialogs += o.name == coupon_voucher_routes::refundDialog ? 1 : 0;
        QCOMPARE(dialogs, 1);
        QVERIFY(!ui.isDialogOpen());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund")).size(), 1);
        QCOMPARE(ui.lastSnackbar().message, translate(QStringLiteral("success")));
    }

    // The voucher was scanned with a balance of 50; another station redeems or refunds part of it before the
    // press. The refund is held to what the voucher holds at the press.
    void aRefundIsHeldToTheBalanceReadAtThePress_data()
    {
        QTest::addColumn<double>("balanceNow");
        QTest::addColumn<double>("refundedNow");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("posted");
        QTest::newRow("nobody else") << 50.0 << 0.0 << "40" << true;
        QTest::newRow("redeemed elsewhere, past the balance left") << 20.0 << 0.0 << "40" << false;
        // The 10 left and the 40 refunded elsewhere add up to the 50 that was scanned. The 40
        // typed would have fitted the old balance but not the new one.
        QTest::newRow("refunded elsewhere, past the balance left") << 10.0 << 40.0 << "40" << false;
        QTest::newRow("redeemed elsewhere, within the balance left") << 20.0 << 0.0 << "15" << true;
        // 40.30 less 0.10 used is 40.199999999999996: the 40.20 it shows may all be refunded, a cent more may not.
        QTest::newRow("the whole balance left, a hair below what it shows") << 40.3 - 0.1 << 0.0 << "40.2" << true;
        QTest::newRow("a cent over the balance left") << 40.3 - 0.1 << 0.0 << "40.21" << false;
        // 50 less a coupon of 8.085 shows 41.92: refunded whole, never below 0.
        QTest::newRow("a balance ending in half a cent, refunded as it shows") << 50 - 8.085 << 0.0 << "41.92" << true;
        // 50 less 8.085 is 41.915, so 41.93 lies 0.015 over the balance, while the 41.92 accepted
        // above lies 0.005 over it.
        QTest::newRow("a balance ending in half a cent, a cent over what it shows")
            << 50 - 8.085 << 0.0 << "41.93" << false;
        // 10.585 shows 10.59: what is over the balance itself decides, not what is over the figure it shows.
        QTest::newRow("a balance ending in half a cent, half a cent over it") << 10.585 << 0.0 << "10.59" << true;
        // 10.594 is only 0.004 from the 10.59 shown, but 0.009 over the balance of 10.585. That is
        // more than the half cent allowed, so it is refused.
        QTest::newRow("a balance ending in half a cent, within half a cent of what it shows, more over it")
            << 10.585 << 0.0 << "10.594" << false;
    }
    void aRefundIsHeldToTheBalanceReadAtThePress()
    {
        QFETCH(double, balanceNow);
        QFETCH(double, refundedNow);
        QFETCH(QString, amount);
        QFETCH(bool, posted);
        CouponVoucherRefundController *r = openRefundTab();
        QVERIFY(r);
        FakeUi &ui = station->fakeUi();
        wait(r->onScannerRead(QStringLiteral("CPV0001")));
        QVERIFY(ui.isDialogOpen());
        // The voucher's row is changed in place, hence the reference, and only after the scan. The
        // open dialog still holds the 50 it read, so the outcome depends on the controller reading
        // the voucher again at the press.
        for (Json &v : station->bo->collection(QStringLiteral("CouponVoucher"))) {
            if (v["id"] == Json(kVoucher.toStdString())) {
                v["total_balance"] = balanceNow;
                v["total_refund_amount"] = refundedNow;
            }
        }
        r->onValueChanged(amount);
        ui.finishSnackbars();
        wait(r->onAcceptPressed());
        QVERIFY(station->settle());
        // The request count shows whether the check came before the post: a refused amount never
        // reaches the server.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund")).size(), posted ? 1 : 0);
        QCOMPARE(ui.lastSnackbar().message,
            translate(posted ? QStringLiteral("success") : QStringLiteral("you_cannot_to_refund_amount_over")));
    }

    // A read at the press that fails refuses the refund with an error.
    void aFailedReadAtThePressRefundsNothing()
    {
        CouponVoucherRefundController *r = openRefundTab();
        QVERIFY(r);
        wait(r->onScannerRead(QStringLiteral("CPV0001")));
        r->onValueChanged(QStringLiteral("10"));
        // Set after the scan has ended, so the failure meets the read made at the press and not
        // the one that opened the dialog.
        station->bo->failNext(
            QStringLiteral("CouponVoucherTransaction/Get/CPV0001"), BackOffice::Fault::withStatus(503));
        wait(r->onAcceptPressed());
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund")).isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        // The dialog stays open after the failed read, with no refund sent, so the press can be
        // tried again.
        QVERIFY(station->fakeUi().isDialogOpen());
    }

    void aSecondScanReplacesTheOpenRefundDialog()
    {
        CouponVoucherRefundController *r = openRefundTab();
        QVERIFY(r);
        wait(r->onScannerRead(QStringLiteral("CPV0001")));
        QVERIFY(station->fakeUi().isDialogOpen());
        r->onValueChanged(QStringLiteral("5"));
        wait(r->onScannerRead(QStringLiteral("CPV0001")));
        // Two dialogs were opened in turn, one for each scan. The 5 typed into the first must not
        // carry over into the second, whose amount starts empty.
        QCOMPARE(station->fakeUi().opened.size(), 2);
        QVERIFY(r->amountText.isEmpty());
        // Works out the balance from the transaction and the text passed in, whatever the field
        // holds: 50 less 12.5 leaves 37.5.
        QCOMPARE(CouponVoucherRefundController::balanceText(r->dialogTransaction, QStringLiteral("12.5")),
            App::mainCurrencyFormat(37.5));
    }

    // The balance left after a refund is the shown balance less the amount typed: the whole of a balance of 41.915,
    // shown and refunded as 41.92, leaves nothing, never a cent below 0.
    void theBalanceAfterARefundIsTheShownBalanceLessTheAmount_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("after");
        QTest::newRow("12.5 of 50") << 50.0 << "12.5" << 37.5;
        // Taken from the unrounded balance, 41.915 less 41.92 would be -0.005. Rounding the
        // balance to 41.92 first leaves exactly nothing.
        QTest::newRow("the whole 41.92 shown of 41.915") << 41.915 << "41.92" << 0.0;
        QTest::newRow("20 of 41.915") << 41.915 << "20" << 21.92;
    }
    void theBalanceAfterARefundIsTheShownBalanceLessTheAmount()
    {
        QFETCH(double, balance);
        QFETCH(QString, amount);
        QFETCH(double, after);
        QVERIFY(startStation(*station)); // the main currency and its pattern
        CouponVoucherTransactionModel transaction;
        // The transaction's voucher is empty until assigned, so it has to be set before its
        // balance is. Nothing else is filled in: the balance left is worked out from the voucher's
        // total, not from the transaction's own balance.
        transaction.coupon_voucher = CouponVoucherModel {};
        transaction.coupon_voucher->total_balance = balance;
        QCOMPARE(CouponVoucherRefundController::balanceText(transaction, amount), App::mainCurrencyFormat(after));
    }

private:
    // The page started on the station's open period, on its refund tab.
    CouponVoucherRefundController *openRefundTab()
    {
        // Failures are returned as null because QVERIFY returns without a value and cannot be used
        // in a function that returns a pointer. Callers check the result before using it.
        if (!startStation(*station))
            return nullptr;
        CouponVoucherController *c = startController(*station);
        if (!c)
            return nullptr;
        // The refund controller is looked up only after this selection has ended. It belongs to
        // the registry, so callers must not delete it.
        wait(c->onCurrentIndexSelected(1));
        return Registry::instance().find<CouponVoucherRefundController>();
    }

    // Empty between tests: init fills it and cleanup empties it. Controllers obtained in a test
    // are not to be kept beyond that test.
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstCouponVoucherControllers)
#include "tst_coupon_voucher_controllers.moc"
