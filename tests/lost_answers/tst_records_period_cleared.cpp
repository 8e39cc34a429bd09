// A record saved once the home screen's status loop saw the shift (or the day) closed on another station and cleared
// the station's copy of it: the save is checked against the period the station held, so nothing goes into a closed
// shift or into none, and the cashier is told as while the station still holds the shift. A movement of the drawer
// edited or deleted then is told so too, never as one deleted on another device. A read of that loop that failed
// clears nothing, and a record keyed meanwhile is saved.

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
        // Told in a notice that stays until the cashier closes it.
        QVERIFY2(station->fakeUi().noticed(told), qPrintable(told));
        QVERIFY(!lost_answer_pages::said(station->fakeUi(), QStringLiteral("record_was_deleted_on_other_devices")));
    }

    // One read of the status loop that failed is not a closed period: it clears nothing, so a record keyed on a form
    // meanwhile is saved, its own check having read the period open.
    void aRecordKeyedWhileAStatusReadFailedIsSaved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("failure");
        QTest::newRow("expense, server test refused") << "expense" << "isClientAPIWork" << "refused";
        QTest::newRow("expense, working-day read 500") << "expense" << "workingday" << "500";
        QTest::newRow("cash in, server test timed out") << "cash in" << "isClientAPIWork" << "time-out";
        QTest::newRow("cash in, working-day read refused") << "cash in" << "workingday" << "refused";
        QTest::newRow("top-up, server test 500") << "top-up" << "isClientAPIWork" << "500";
        QTest::newRow("top-up, working-day read timed out") << "top-up" << "workingday" << "time-out";
    }
    void aRecordKeyedWhileAStatusReadFailedIsSaved()
    {
        QFETCH(QString, kind);
        QFETCH(QString, read);
        QFETCH(QString, failure);
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        const int before = page->made();
        QVERIFY(passWithFailedRead(*station, read, failure));
        QCOMPARE(station->home()->isLostConnection(), read == u"isClientAPIWork");
        station->fakeUi().snackbars.clear();

        page->press();
        QVERIFY(station->settle());
        QVERIFY2(page->made() == before + 1, shownOn(station->fakeUi()).constData());
        QVERIFY2(page->endedAsSaved(), shownOn(station->fakeUi()).constData());
        QVERIFY(!said(station->fakeUi(), QStringLiteral("working_period_not_held")));
    }
};

ORLIX_REGISTER_TEST(TstRecordsPeriodCleared)
#include "tst_records_period_cleared.moc"
