// A record saved once the home screen's status loop saw the shift (or the day) closed on another station and cleared
// the station's copy of it: the save is checked against the period the station held, so nothing goes into a closed
// shift or into none, and the cashier is told as while the station still holds the shift. A movement of the drawer
// edited or deleted then is told so too, never as one deleted on another device.

#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "plain_post_pages.h"

using namespace lost_answer_pages;

class TstRecordsPeriodCleared : public LostAnswerTest
{
    Q_OBJECT
private Q_SLOTS:
    void aRecordIntoAPeriodTheLoopClearedIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dayClosed");
        QTest::addColumn<bool>("loopCleared");
        for (const char *kind : { "expense", "cash in", "cash in edit, its amount", "delete a cash in" }) {
            for (const bool cleared : { false, true }) {
                // A movement of a closed shift the station still holds may be deleted, as before its day closes.
                if (!cleared && QByteArray(kind) == "delete a cash in")
                    continue;
                const char *seen = cleared ? ", the status loop cleared it" : "";
                QTest::addRow("%s, shift closed%s", kind, seen) << QString::fromLatin1(kind) << false << cleared;
                QTest::addRow("%s, day and shift closed%s", kind, seen) << QString::fromLatin1(kind) << true << cleared;
            }
        }
    }
    void aRecordIntoAPeriodTheLoopClearedIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dayClosed);
        QFETCH(bool, loopCleared);
        std::unique_ptr<Page> page = pageFor(kind, *station);
        page = opened(page ? std::move(page) : plainPageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        for (Json &row : bo.collection(QStringLiteral("CashierShift")))
            row["is_closed"] = true;
        if (dayClosed) {
            for (Json &row : bo.collection(QStringLiteral("WorkingDay")))
                row["is_closed"] = true;
        }
        if (loopCleared) {
            // As the loop clears what it saw closed: the shift, and the day with it when the day went.
            App::leavePeriod();
            App::currentCashierShift = CashierShiftModel {};
            if (dayClosed)
                App::currentWorkingDay = WorkingDayModel {};
        }
        const int before = page->made();
        bo.clear();
        station->fakeUi().snackbars.clear();

        page->press();
        QVERIFY(station->settle());
        QVERIFY(bo.requestsTo(page->savePath()).isEmpty());
        QCOMPARE(page->made(), before);
        const QString told = translate(dayClosed ? QStringLiteral("working_day_was_closed_not_saved")
                                                 : QStringLiteral("cashier_shift_was_closed_not_saved"));
        bool said = false;
        for (const FakeUi::Snack &s : station->fakeUi().snackbars)
            said = said || s.message == told;
        QVERIFY2(said, qPrintable(told));
        QVERIFY(!lost_answer_pages::said(station->fakeUi(), QStringLiteral("record_was_deleted_on_other_devices")));
    }
};

ORLIX_REGISTER_TEST(TstRecordsPeriodCleared)
#include "tst_records_period_cleared.moc"
