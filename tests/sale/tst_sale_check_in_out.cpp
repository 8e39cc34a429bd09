// Bills on a check-in table: the elapsed time and the time-charge quantities of each pass of the loop,
// the loop's end, and the check-out with its dialog, its time-charge lines and its cancellation.

#include "check_in_fixture.h"
#include "core/controllers/sale_controllers/sale_check_out_routes.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "wait_until.h"

using namespace check_in_fixture;

namespace {

// "D" + June's day number + " HH:mm[:ss[.zzz]]".
DateTime at(const QString &text)
{
    // QStringList::value() yields an empty string for a missing index and toInt() turns that into
    // 0, so left-out seconds and milliseconds count as zero. "3 21:02:03.500" splits into day 3,
    // then 21, 02 and 03.500, and the last one into 3 s and 500 ms. The digits after the dot are
    // read as a whole number, so milliseconds need all three: ".5" would be 5 ms.
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList hms = parts.value(1).split(QLatin1Char(':'));
    const QStringList sms = hms.value(2).split(QLatin1Char('.'));
    return DateTime::local(2024, 6, parts.value(0).toInt(), hms.value(0).toInt(), hms.value(1).toInt(),
        sms.value(0).toInt(), sms.value(1).toInt());
}

// A null or any other non-string value becomes nullopt, so a date missing from the save body shows
// up as a failed comparison instead of an exception from get().
std::optional<DateTime> dateOf(const Json &v)
{
    return v.is_string() ? DateTime::parse(v.get<std::string>()) : std::nullopt;
}

// The dialog's callbacks travel as QVariants in its arguments. Without a dialog the result is a
// default-constructed callback, so the tests check the dialog pointer before they call what this
// returns.
const UiCallback callback(const FakeUi::Opened *dialog, const QString &name)
{
    return dialog ? dialog->args.value(name).value<UiCallback>() : UiCallback();
}

} // namespace

// Every test opens its own bill on the one station `s`, changes the bill through `sale.raw()` or
// the controller's handlers, and reads the result back from the controller, the fake UI or the
// last save body.
class TstSaleCheckInOut : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this after each data row, also when a failed QVERIFY or QCOMPARE has left the
    // test function early, so the next row can open the station afresh.
    void cleanup() { s.close(); }

    void theElapsedTimeCountsToNowOrToTheCheckOut_data()
    {
        QTest::addColumn<QString>("checkIn"); // "": none, the bill's creation counts
        QTest::addColumn<QString>("checkOut"); // "": none
        QTest::addColumn<bool>("isCheckedOut");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("text");

        // From day 1 08:00 to day 3 21:02:03.500 is two days and 13:02:03.5. The hours do not wrap
        // at 24 (48 + 13 = 61) and the half second is cut off, not rounded up.
        QTest::newRow("whole hours past a day") << "1 08:00"
                                                << "" << false << "3 21:02:03.500"
                                                << "61:02 03";
        QTest::newRow("from the creation without a check-in") << ""
                                                              << "" << false << "1 09:05:09"
                                                              << "00:05 09";
        // Now is 12:00, so counting to now would give 04:00; 02:30 proves that the check-out ends
        // the count.
        QTest::newRow("checked out: to the check-out") << "1 08:00"
                                                       << "1 10:30" << true << "1 12:00"
                                                       << "02:30 00";
        // The same dates with the flag still false: the date alone stops the count, which is the
        // state while the check-out dialog is open.
        QTest::newRow("check-out proposed: to it as well") << "1 08:00"
                                                           << "1 10:30" << false << "1 12:00"
                                                           << "02:30 00";
        // The opposite case: the flag without a date does not stop the count.
        QTest::newRow("checked out without a date: to now") << "1 08:00"
                                                            << "" << true << "1 09:00:07"
                                                            << "01:00 07";
    }
    void theElapsedTimeCountsToNowOrToTheCheckOut()
    {
        QFETCH(QString, checkIn);
        QFETCH(QString, checkOut);
        QFETCH(bool, isCheckedOut);
        QFETCH(QString, now);
        QFETCH(QString, text);
        QVERIFY(s.open({}));
        SaleModel &bill = s.c->sale.raw();
        // An hour later than the 08:00 check-in of the other rows, so a count that wrongly started
        // at the creation would be off by one hour.
        bill.created_date = at(QStringLiteral("1 09:00"));
        // Cleared explicitly, because the station opens its bill with a check-in at 08:00.
        bill.check_in_date = checkIn.isEmpty() ? std::nullopt : std::optional<DateTime>(at(checkIn));
        bill.check_out_date = checkOut.isEmpty() ? std::nullopt : std::optional<DateTime>(at(checkOut));
        bill.is_checked_out = isCheckedOut;
        s.clock().set(at(now));
        s.c->updateCheckInDuration();
        QCOMPARE(s.c->checkInDurationText(), text + QLatin1Char(' ') + translate(QStringLiteral("second")));
    }

    void eachPassSetsTheTimeChargeQuantities_data()
    {
        // The sentinel is -1 because 0 is a real case here: a multiplier of 0 has its own row.
        QTest::addColumn<double>("chargedMultiplier"); // -1: no charged line
        QTest::addColumn<double>("free"); // quantity of the free line; -1: none
        QTest::addColumn<QString>("setting110");
        QTest::addColumn<double>("charged"); // quantity after the pass
        QTest::addColumn<double>("freeAfter");

        // Checked in at 08:00, now 10:00: 120 minutes of the day rate.
        const QString product = QStringLiteral("501");
        QTest::newRow("charged line, by the minute") << 1.0 << -1.0 << product << 120.0 << -1.0;
        // The multiplier is the number of minutes in one unit of the line: 120 / 60 = 2.
        QTest::newRow("charged line, by the hour") << 60.0 << -1.0 << product << 2.0 << -1.0;
        // The free line keeps its 30 minutes and the charged line gets 120 - 30 = 90.
        QTest::newRow("free part kept, the charged line takes the rest") << 1.0 << 30.0 << product << 90.0 << 30.0;
        // 120 - 150 would be negative; the charged quantity stops at 0 and the free line is not
        // shortened to the elapsed time.
        QTest::newRow("free part longer than the time") << 1.0 << 150.0 << product << 0.0 << 150.0;
        // With no charged line to take the rest, the free line's 5 is overwritten with the full
        // 120 minutes.
        QTest::newRow("only a free line takes all") << -1.0 << 5.0 << product << -1.0 << 120.0;
        // Nothing can be divided by 0, so the line stays at the 7 it was created with.
        QTest::newRow("multiplier 0 keeps the quantity") << 0.0 << -1.0 << product << 7.0 << -1.0;
        QTest::newRow("no time-charge product: quantities stay") << 1.0 << 30.0 << "none" << 7.0 << 30.0;
    }
    void eachPassSetsTheTimeChargeQuantities()
    {
        QFETCH(double, chargedMultiplier);
        QFETCH(double, free);
        QFETCH(QString, setting110);
        QFETCH(double, charged);
        QFETCH(double, freeAfter);
        std::vector<SaleProductModel> lines;
        if (chargedMultiplier >= 0) {
            // The starting quantity of 7 differs from every computed result in the table, so a
            // line the pass skipped can be told from one it set.
            SaleProductModel l = timeLine(kDay, kDayLineId, 7);
            l.multiplier = chargedMultiplier;
            lines.push_back(l);
        }
        if (free >= 0)
            lines.push_back(timeLine(kDay, kFreeLineId, free, true));
        // Another portion's line without minutes is left alone by the loop.
        lines.push_back(timeLine(kNight, kNightLineId, 3));
        QVERIFY(s.open(lines));
        // Has to be in place before the pass below, which depends on it to find the time-charge
        // lines.
        setSetting(110, setting110);
        s.c->updateCheckInDuration();
        if (charged >= 0)
            QCOMPARE(lineWithId(s.c, kDayLineId)->quantity, charged);
        if (freeAfter >= 0)
            QCOMPARE(lineWithId(s.c, kFreeLineId)->quantity, freeAfter);
        QCOMPARE(lineWithId(s.c, kNightLineId)->quantity, 3.0);
        // The text is expected in every row, so it does not depend on a time-charge product being
        // set.
        QCOMPARE(s.c->checkInDurationText(), QStringLiteral("02:00 00 ") + translate(QStringLiteral("second")));
    }

    void theLoopRunsEverySecondUntilTheControllerCloses()
    {
        QVERIFY(s.open({ timeLine(kDay, kDayLineId, 1) }));
        FakeClock &clock = s.clock();
        // Starts the loop; the other tests call updateCheckInDuration() for a single pass instead.
        s.c->getCheckInDuration();
        const int sleeps = clock.sleeps();
        // Counts from the sleeps already made, so three further passes are awaited whatever
        // happened during opening. The loop sleeps on the fake clock, so this does not take three
        // real seconds.
        QVERIFY(waitUntil([&] { return clock.sleeps() >= sleeps + 3; }));
        // Between passes the text and the charge stand at the last pass, one second before now.
        const qint64 seconds = at(QStringLiteral("1 08:00")).msecsTo(clock.now()) / 1000 - 1;
        // If the clock reads 10:00:03, `seconds` is 7203 - 1 = 7202 and the text ends in 02,
        // padded to two digits. The fixed "02:00" holds as long as less than a minute of fake time
        // has passed.
        QCOMPARE(s.c->checkInDurationText(),
            QStringLiteral("02:00 %1 ").arg(seconds - 7200, 2, 10, QLatin1Char('0'))
                + translate(QStringLiteral("second")));
        // Still 120 a few seconds past 10:00: only whole minutes are charged.
        QCOMPARE(lineWithId(s.c, kDayLineId)->quantity, 120.0);

        // Removing the controller from the registry is what closes it. The station's pointer is
        // cleared right after, so that the later cleanup does not reach for a controller that is
        // gone.
        QVERIFY(Registry::instance().remove<SaleController>());
        s.c = nullptr;
        // Work still pending has to finish before the sleeps are counted, or a last pass could be
        // taken for a loop that goes on.
        QVERIFY(s.settle());
        const int ended = clock.sleeps();
        // Real time with the event loop running; a loop still alive would add fake sleeps during
        // it.
        QTest::qWait(30);
        QCOMPARE(clock.sleeps(), ended);
    }

    void aCheckOutReachesTheServerWithTheNextSubmit()
    {
        // Checked in at 08:00, now 10:00: the day rate has minutes and no line, the night rate a line and
        // no minutes.
        QVERIFY(s.open({ timeLine(kNight, kNightLineId, 30) }));
        run(s.c->onCheckOutPressed());
        const FakeUi::Opened *dialog = s.ui().lastOpened(sale_check_out_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(
            dialog->args.value(sale_check_out_dialog::argTitle).toString(), translate(QStringLiteral("check_out")));
        const DateTime now = at(QStringLiteral("1 10:00"));
        // The moment and the user are on the bill as soon as the dialog opens, before anything is
        // accepted.
        QCOMPARE(s.c->sale().check_out_date, std::optional<DateTime>(now));
        QCOMPARE(s.c->checkOutDate(), now);
        QCOMPARE(s.c->sale().check_out_by.value_or(QString()), QStringLiteral("admin"));

        callback(dialog, sale_check_out_dialog::argOnAccept)();
        // The callback only starts the check-out; the closed dialog is the sign that it went
        // through, so the flag is read after this wait.
        QVERIFY(waitUntil([&] { return !s.ui().isDialogOpen(); }));
        QCOMPARE(s.c->sale().is_checked_out, std::optional<bool>(true));
        s.c->updateCheckInDuration(); // the loop's next pass charges the new line

        run(s.c->onSubmitPressed());
        QVERIFY(s.settle());
        const Json body = s.station->lastSaveBody();
        // The default is the opposite of the expected value, so a field missing from the body
        // fails the check.
        QCOMPARE(body.value("is_checked_out", false), true);
        QCOMPARE(dateOf(body.value("check_in_date", Json())), std::optional<DateTime>(at(QStringLiteral("1 08:00"))));
        QCOMPARE(dateOf(body.value("check_out_date", Json())), std::optional<DateTime>(now));
        QCOMPARE(str(body.value("check_out_by", Json())), QStringLiteral("admin"));
        // Both point into `body`, which has to outlive them. They stay null if the line is not in
        // the body.
        const Json *added = nullptr;
        const Json *voided = nullptr;
        for (const Json &l : body["sale_products"]) {
            if (l.value("product_id", 0) != kTimeChargeProduct)
                continue;
            // The new day line has no id known to the test, so it is found by its portion; the
            // night line is found by the id it was opened with.
            if (l.value("portion_id", 0) == kDay)
                added = &l;
            else if (str(l.value("id", Json())) == kNightLineId)
                voided = &l;
        }
        QVERIFY(added && voided);
        QCOMPARE(str((*added)["id"]), uuid::kEmpty);
        QCOMPARE((*added)["quantity"].get<double>(), 120.0);
        // The voided line is still sent, marked as deleted, rather than dropped from the body.
        QCOMPARE(voided->value("is_deleted", false), true);
        QCOMPARE(str((*voided)["deleted_note"]), QStringLiteral("Auto delete by System check-out"));
        QCOMPARE(voided->value("status_id", 0), 4);
        QStringList titles;
        for (const Json &h : body["histories"])
            titles << str(h.value("title", Json()));
        // The titles found are printed on failure, since a plain contains() would only report
        // false.
        QVERIFY2(titles.contains(QStringLiteral("Check-Out")), qPrintable(titles.join(QLatin1Char(','))));
        QVERIFY2(titles.contains(QStringLiteral("Void submited item")), qPrintable(titles.join(QLatin1Char(','))));
    }

    void aCheckOutNotAfterTheCheckInIsRefused_data()
    {
        QTest::addColumn<QString>("checkOut");
        // The boundary case: the check-out has to be strictly later than the check-in.
        QTest::newRow("equal") << "1 08:00";
        QTest::newRow("before") << "1 07:59";
    }
    void aCheckOutNotAfterTheCheckInIsRefused()
    {
        QFETCH(QString, checkOut);
        QVERIFY(s.open({ timeLine(kDay, kDayLineId, 1) }));
        run(s.c->onCheckOutPressed());
        QVERIFY(s.ui().isDialogOpen());
        s.c->sale.raw().check_out_date = at(checkOut); // as the dialog's picker writes it
        // Taken after the dialog has opened, so only entries written by the refused confirmation
        // would change the count.
        const size_t entries = s.c->sale().get_histories().size();
        run(s.c->onConfirmCheckOutPressed());
        // The dialog stays open, so the user can correct the date and confirm again.
        QVERIFY(s.ui().isDialogOpen());
        QCOMPARE(s.ui().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("check_out")));
        QCOMPARE(s.ui().lastSnackbar().message, translate(QStringLiteral("invalid_check_out_date_on_check_in_date")));
        QCOMPARE(s.c->sale().is_checked_out, std::optional<bool>(false));
        QCOMPARE(s.c->sale().get_histories().size(), entries);
        // Still the one line from opening: the refusal comes before any time-charge line is added
        // or voided.
        QCOMPARE(s.c->sale().get_sale_products().size(), size_t(1));
    }

    void leavingTheDialogBeforeTheFirstCheckOutRestoresBothMoments()
    {
        QVERIFY(s.open({ timeLine(kDay, kDayLineId, 1) }));
        run(s.c->onCheckOutPressed());
        const FakeUi::Opened *dialog = s.ui().lastOpened(sale_check_out_dialog::name);
        QVERIFY(dialog);
        // Both moments are moved away from their earlier values, so the cancel has to undo each of
        // them and not just drop the check-out.
        s.c->sale.raw().check_in_date = at(QStringLiteral("1 07:00"));
        s.c->sale.raw().check_out_date = at(QStringLiteral("1 12:00"));
        callback(dialog, sale_check_out_dialog::argOnCancel)();
        QVERIFY(waitUntil([&] { return !s.ui().isDialogOpen(); }));
        const SaleModel &bill = s.c->sale();
        QVERIFY(!bill.check_out_date);
        QCOMPARE(bill.is_checked_out, std::optional<bool>(false));
        QCOMPARE(bill.check_in_date, std::optional<DateTime>(at(QStringLiteral("1 08:00"))));
        // The elapsed time counts to now again.
        s.clock().set(at(QStringLiteral("1 11:00")));
        // 08:00 to 11:00 gives 03:00. A check-out left at the proposed 10:00 would give 02:00, one
        // left at 12:00 would give 04:00.
        s.c->updateCheckInDuration();
        QCOMPARE(s.c->checkInDurationText(), QStringLiteral("03:00 00 ") + translate(QStringLiteral("second")));
    }

    void checkOutAndItsCancelNeedTheirPermissions_data()
    {
        QTest::addColumn<QString>("orderUser");
        QTest::addColumn<bool>("canCheckOut");
        QTest::addColumn<bool>("canCancel");
        QTest::newRow("admin") << "admin" << true << true;
        QTest::newRow("cashier checks out only") << "sokha" << true << false;
        QTest::newRow("waiter does neither") << "dara" << false << false;
    }
    void checkOutAndItsCancelNeedTheirPermissions()
    {
        QFETCH(QString, orderUser);
        QFETCH(bool, canCheckOut);
        QFETCH(bool, canCancel);
        QVERIFY(s.open({ timeLine(kDay, kDayLineId, 1) }));
        setOrderUser(orderUser);
        run(s.c->onCheckOutPressed());
        // Without the permission there is neither a dialog nor a proposed date on the bill.
        QCOMPARE(s.ui().lastOpened(sale_check_out_dialog::name) != nullptr, canCheckOut);
        QCOMPARE(s.c->sale().check_out_date.has_value(), canCheckOut);

        // The checked-out state is written directly, so that the cancellation is tested for each
        // user, including the one who could not check out above.
        s.c->sale.raw().is_checked_out = true;
        s.c->sale.raw().check_out_date = at(QStringLiteral("1 09:30"));
        // Set beforehand, because the fake UI answers the question while the handler runs.
        s.ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(s.c->onCancelCheckOutPressed());
        // No question at all for a user without the permission: it is checked before the
        // confirmation.
        QCOMPARE(s.ui().confirms.size(), canCancel ? 1 : 0);
        QCOMPARE(s.c->sale().is_checked_out, std::optional<bool>(!canCancel));
        if (!canCancel)
            QCOMPARE(s.ui().lastSnackbar().title, translate(QStringLiteral("permission")));
    }

    void cancellingACheckOutKeepsItsLinesAndItsMoment()
    {
        QVERIFY(s.open({ timeLine(kNight, kNightLineId, 30) }));
        run(s.c->onCheckOutPressed());
        run(s.c->onConfirmCheckOutPressed());
        QCOMPARE(s.c->sale().is_checked_out, std::optional<bool>(true));
        // A snapshot with the lines the check-out added and voided; cancelling must not bring back
        // the lines from before it.
        const Json linesAfterCheckOut = s.c->sale().toJson()["sale_products"];

        s.ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(s.c->onCancelCheckOutPressed());
        QCOMPARE(s.ui().confirms.size(), 1);
        QCOMPARE(s.ui().confirms.front().title,
            translate(QStringLiteral("cancel")) + QLatin1Char(' ') + translate(QStringLiteral("check_out")));
        QCOMPARE(s.ui().confirms.front().message, translate(QStringLiteral("are_you_sure_to_cancel_check_out")));
        const SaleModel &bill = s.c->sale();
        QCOMPARE(bill.is_checked_out, std::optional<bool>(false));
        // Only the flag is taken back. The date stays, unlike when the dialog is left before the
        // first check-out, where it is cleared.
        QCOMPARE(bill.check_out_date, std::optional<DateTime>(at(QStringLiteral("1 10:00"))));
        JCOMPARE(bill.toJson()["sale_products"], linesAfterCheckOut);
        QCOMPARE(bill.get_histories().back().title.value_or(QString()), QStringLiteral("Cancel Check-Out"));

        // The next check-out proposes the same moment, however late it now is.
        s.clock().set(at(QStringLiteral("1 13:00")));
        run(s.c->onCheckOutPressed());
        QCOMPARE(s.c->checkOutDate(), at(QStringLiteral("1 10:00")));
    }

private:
    // Shared by all tests of the class; its `c` is null after the loop test has removed the
    // controller, until a bill is opened again.
    CheckInStation s;
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the class definition.
ORLIX_REGISTER_TEST(TstSaleCheckInOut)
#include "tst_sale_check_in_out.moc"
