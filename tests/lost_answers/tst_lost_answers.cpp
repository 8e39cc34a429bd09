// A save whose answer is lost never doubles a record. For each kind of record the back-office pages create,
// the post either commits and answers after the client's deadline, or is dropped before the server took it;
// the page says it is checking, a press meanwhile posts nothing, and the record ends on the server once: as
// after a success when it was committed, and after the cashier's next try when it was not.

#include "core/app/setup_locator.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "lost_answer_pages.h"
#include "models/test_registry.h"

#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

class TstLostAnswers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        Language::setCurrent(QStringLiteral("en"));
    }
    void init() { station = std::make_unique<Station>(); }
    void cleanup()
    {
        station.reset();
        API::setTimeout(20s);
    }

    void aLostAnswerNeverDoublesTheRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loss");
        for (const char *kind : { "working day", "cashier shift", "counted cash", "cash in", "cash out", "cash deposit",
                 "expense", "customer by code", "numbered customer", "note", "top-up", "refund" }) {
            QTest::addRow("%s, committed, answer lost", kind) << QString::fromLatin1(kind) << QStringLiteral("late");
            QTest::addRow("%s, committed, then the connection dropped", kind)
                << QString::fromLatin1(kind) << QStringLiteral("kept-dropped");
            QTest::addRow("%s, dropped before the server took it", kind)
                << QString::fromLatin1(kind) << QStringLiteral("dropped");
        }
    }
    void aLostAnswerNeverDoublesTheRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loss);
        const bool committed = loss != u"dropped";
        std::unique_ptr<Page> page = pageFor(kind, *station);
        QVERIFY(page);
        QVERIFY(page->open());
        QVERIFY(station->settle());
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        const int before = page->records();
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();

        API::setTimeout(600ms);
        if (loss == u"late")
            bo.failNext(page->savePath(), BackOffice::Fault::delay(4000), BackOffice::Method::Post);
        else if (loss == u"kept-dropped")
            bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        else
            bo.setFault(page->savePath(), BackOffice::Fault::drop(), BackOffice::Method::Post);
        // Every other answer comes a little late, so the check is still on its way when the cashier presses.
        bo.setFault(QStringLiteral("*"), BackOffice::Fault::delay(150));

        page->press();
        QVERIFY2(waitUntil([&] { return said(ui, "save_outcome_unknown"); }, 8000), "the page did not say so");
        page->press();
        QVERIFY(station->settle());
        // Sent once: neither the client nor the cashier's second press sends it again while it is unknown.
        QCOMPARE(bo.requestsTo(page->savePath()).size(), 1);

        if (committed) {
            QCOMPARE(page->records(), before + 1);
            QVERIFY2(page->endedAsSaved(), "the page did not end as after a save");
            QVERIFY(station->settle());
            QCOMPARE(page->records(), before + 1);
            return;
        }
        QCOMPARE(page->records(), before);
        bo.clearFault(page->savePath());
        ui.finishSnackbars();
        page->retry();
        QVERIFY(station->settle());
        QCOMPARE(page->records(), before + 1);
        QVERIFY2(page->endedAsSaved(), "the page did not end as after a save");
    }

private:
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstLostAnswers)
#include "tst_lost_answers.moc"
