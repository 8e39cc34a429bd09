// The system clock's waits end no sooner than asked: loops that wait a second between passes (the home
// screen's status loop) count on a whole second.

#include "core/models/clock.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

class TstSystemClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The event loop's ordinary timers may move a one-second wait up to 50 ms earlier, depending on where in
    // the second it ends; each start point here is one where such a timer would end early.
    void aWaitNeverEndsEarly_data()
    {
        QTest::addColumn<int>("phase"); // where the wait starts, in ms after a half second of the steady clock
        QTest::newRow("60 ms in") << 60;
        QTest::newRow("150 ms in") << 150;
        QTest::newRow("240 ms in") << 240;
    }
    void aWaitNeverEndsEarly()
    {
        QFETCH(int, phase);
        QElapsedTimer steady;
        steady.start();
        while ((steady.msecsSinceReference() + steady.elapsed()) % 500 != phase)
            QThread::usleep(100);
        SystemClock clock;
        QElapsedTimer waited;
        waited.start();
        QCoro::waitFor(clock.sleep(std::chrono::milliseconds(1000)));
        QVERIFY2(waited.elapsed() >= 1000, qPrintable(QString::number(waited.elapsed())));
    }
};

ORLIX_REGISTER_TEST(TstSystemClock)
#include "tst_system_clock.moc"
