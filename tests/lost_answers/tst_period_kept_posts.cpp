// The working period and the posts it keeps. A close settles the cash posts of its own shift or day before it compares
// the count, and names those still unknown so that the cashier decides. A start found after its answer was lost, with a
// recount or a note typed since, is edited, never started twice nor opened again once closed elsewhere. A drawer holds
// one open day and one open shift, even when two stations start one at the same moment. A start or close whose page can
// no longer open is settled where the terminal opens.

#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "core/writes/records/period_check.h"
#include "lost_answer_table.h"
#include "models/test_registry.h"
#include "plain_post_pages.h"

#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

namespace {

int openRows(BackOffice &bo, const QString &entity)
{
    return countRows(
        bo, entity, [](const Json &r) { return has(r, "is_closed", false) && !has(r, "is_deleted", true); });
}

// The question on screen naming what stays unknown, with its two answers.
const ConfirmRequest *question(const FakeUi &ui)
{
    for (const ConfirmRequest &c : ui.confirms) {
        if (c.actions && c.actions->size() == 2 && c.actions->at(1).label == translate(QStringLiteral("close_anyway")))
            return &c;
    }
    return nullptr;
}

} // namespace

class TstPeriodKeptPosts : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    // A save of the shift that moves its cash (an expense, a cash-out, a top-up paid in cash, a refund, a takeaway paid
    // in cash from the pending orders) whose answer was lost and whose check could not read stays kept; the server
    // answers again and the cashier closes the shift (or, once it is closed, the day). The close reads the post back
    // first: found or not there, the cashier is told and the close goes on over a drawer that holds it or not (a bill
    // found ends as after its payment); still unknown, it is named and the cashier closes anyway or
    // waits (nothing posted).
    void aCloseSettlesTheCashPostsOfItsPeriod_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("outcome");
        for (const char *close : { "shift", "day" }) {
            for (const char *kind :
                { "expense", "cash out", "top-up", "refund", "takeaway paid from the pending orders" }) {
                for (const char *outcome : { "found", "not there", "unknown, wait", "unknown, close anyway" })
                    QTest::addRow("%s close, kept %s, %s", close, kind, outcome)
                        << QString::fromLatin1(close) << QString::fromLatin1(kind) << QString::fromLatin1(outcome);
            }
        }
    }
    void aCloseSettlesTheCashPostsOfItsPeriod()
    {
        QFETCH(QString, close);
        QFETCH(QString, kind);
        QFETCH(QString, outcome);
        const bool shift = close == u"shift";
        locator().registerInstance<IReportPrintService>(std::make_shared<close_fixture::RecordingReportPrints>());
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        bo.failNext(page->savePath(),
            outcome == u"not there" ? BackOffice::Fault::drop() : BackOffice::Fault::keepThenDrop(),
            BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(*page, server), shownOn(ui));
        page->leave();
        const std::vector<unsettled::Post> kept = unsettled::all(page->keptKind());
        QCOMPARE(kept.size(), std::size_t(1));
        server.unreadableAfterPost(false);
        bo.clearFaults();
        API::setTimeout(20s);
        ui.finishSnackbars();
        ui.snackbars.clear();
        ui.confirms.clear();

        // The close page of the fixture's shift, or of its day once the shift is closed.
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        QPointer<CloseCashierShiftController> shiftPage;
        QPointer<CloseWorkingDayController> dayPage;
        if (shift) {
            shiftPage = loadedPage<CloseCashierShiftController>();
            QVERIFY(shiftPage);
            shiftPage->onCurrencyValueChanged(0, QStringLiteral("120"));
        } else {
            if (const Json *row = rowOf(bo, QStringLiteral("CashierShift"), close_fixture::kShift))
                (*const_cast<Json *>(row))["is_closed"] = true;
            dayPage = loadedPage<CloseWorkingDayController>();
            QVERIFY(dayPage);
        }
        QVERIFY(station->settle());
        // Still not readable: the check's next read fails once.
        const QString checkPath = page->checkPath();
        const QMetaObject::Connection unreadable = outcome.startsWith(u"unknown")
            ? connect(&bo, &BackOffice::requestReceived,
                [&bo, checkPath, once = std::make_shared<bool>(false)](const BackOffice::Request &r) {
                    if (*once || r.method != BackOffice::Method::Get
                        || r.path.compare(checkPath, Qt::CaseInsensitive) != 0)
                        return;
                    *once = true;
                    bo.failNext(r.path + u'?' + r.query, BackOffice::Fault::withStatus(503));
                })
            : QMetaObject::Connection();
        bo.clear();
        if (shift)
            shiftPage->onOffShiftPressed();
        else
            dayPage->onCloseWorkingDayPressed();
        QVERIFY(station->settle());
        disconnect(unreadable);
        const QString closePath = shift ? QStringLiteral("CashierShift/Save") : QStringLiteral("WorkingDay/Save");
        const auto closed = [&] { return bo.requestsTo(closePath).size() == 1; };

        const bool bill = kind.startsWith(u"takeaway");
        // The payment's own steps: its history entry first, then its receipt and the drawer.
        const auto paymentRecorded = [&bo] {
            return histories(bo, QStringLiteral("Payment Print")).size()
                + histories(bo, QStringLiteral("Payment No Print")).size();
        };
        if (outcome == u"found" || outcome == u"not there") {
            QVERIFY2(outcome == u"found" ? saidKeptSaved(ui, kept.front()) : saidKeptNotThere(ui), shownOn(ui));
            QVERIFY(!question(ui));
            QVERIFY2(closed(), shownOn(ui));
            QVERIFY(unsettled::all(page->keptKind()).empty());
            if (bill)
                QCOMPARE(paymentRecorded(), outcome == u"found" ? 1 : 0);
            // A kept expense or cash-out found ends as its page ends it: its one entry, named for who made it.
            if (kind == u"expense" || kind == u"cash out") {
                const QList<Json> entries = histories(
                    bo, kind == u"expense" ? QStringLiteral("Add Expense") : QStringLiteral("Add Cash Out"));
                QCOMPARE(entries.size(), outcome == u"found" ? 1 : 0);
                if (outcome == u"found")
                    QVERIFY(madeBy(entries.front(), QStringLiteral("admin")));
            }
            return;
        }
        // Named, and nothing closed until the cashier decides.
        const ConfirmRequest *asked = question(ui);
        QVERIFY2(asked, shownOn(ui));
        QVERIFY2(asked->message.contains(unsettled::describe(kept.front())), qPrintable(asked->message));
        QCOMPARE(bo.requestsTo(closePath).size(), 0);
        const bool anyway = outcome.endsWith(u"anyway");
        const DialogAction answer = asked->actions->at(anyway ? 1 : 0);
        answer.onPressed();
        QVERIFY(station->settle());
        QCOMPARE(closed(), anyway);
        // What could not be read stays kept, for its own page to settle.
        QCOMPARE(unsettled::all(page->keptKind()).size(), std::size_t(1));
        QCOMPARE(paymentRecorded(), 0);
    }

    // The start's answer is lost and its check cannot read; the cashier types a recount or a note, and presses
    // twice. The first press finds the start, tells it and keeps what was typed, unsaved; the second saves it as an
    // edit of that period: one start entry in the history, one period, holding what was typed last. A period closed
    // elsewhere in the pause is not opened again by the edit, and the cashier is told.
    void whatIsTypedAfterAKeptStartIsAnEditOfIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closedElsewhere");
        QTest::newRow("working day, recounted") << "working day"
                                                << "recount" << false;
        QTest::newRow("working day, a note typed") << "working day"
                                                   << "note" << false;
        QTest::newRow("working day, recounted, closed elsewhere in the pause") << "working day"
                                                                               << "recount" << true;
        QTest::newRow("cashier shift, a note typed") << "cashier shift"
                                                     << "note" << false;
        QTest::newRow("cashier shift, a note typed, closed elsewhere in the pause") << "cashier shift"
                                                                                    << "note" << true;
    }
    void whatIsTypedAfterAKeptStartIsAnEditOfIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, closedElsewhere);
        const bool day = kind == u"working day";
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        QVERIFY(pressWhileUnreadable(*page, server));
        QCOMPARE(keptPosts().size(), std::size_t(1));
        server.unreadableAfterPost(false);
        bo.clearFaults();
        API::setTimeout(20s);
        ui.finishSnackbars();
        ui.snackbars.clear();

        const QString note = QStringLiteral("Float from the safe");
        auto *dayPage = Registry::instance().find<StartWorkingDayController>();
        auto *shiftPage = Registry::instance().find<StartCashierShiftController>();
        if (typed == u"recount")
            QVERIFY(page->correctField(QStringLiteral("amount")));
        else if (day)
            dayPage->onStartNoteChanged(note);
        else
            shiftPage->onStartNoteValueChanged(note);
        page->press();
        QVERIFY(station->settle());
        QVERIFY2(said(ui, "kept_post_changed_here_unsaved"), shownOn(ui));
        QCOMPARE(server.posts(), 1);
        const QString entity = day ? QStringLiteral("WorkingDay") : QStringLiteral("CashierShift");
        const QString title = day ? QStringLiteral("Start Working Day") : QStringLiteral("Start Cashier Shift");
        QCOMPARE(histories(bo, title).size(), 1);

        if (closedElsewhere) {
            // Another station closes the period, through the terminal's own close.
            Json *row = newestOpen(bo, entity);
            QVERIFY(row);
            asOtherStation([&] {
                if (day) {
                    WorkingDayModel closing = WorkingDayModel::fromJson(*row);
                    closing.is_closed = true;
                    Json body = closing.toJson();
                    body.erase("cash_drawer_amounts");
                    body.erase("cashier_shifts");
                    QVERIFY(QCoro::waitFor(
                        record_write::write(period_check::dayCloseWrite(QString(), closing, json::dump(body))))
                                .wentThrough());
                } else {
                    CashierShiftModel closing = CashierShiftModel::fromJson(*row);
                    closing.is_closed = true;
                    QVERIFY(QCoro::waitFor(record_write::write(period_check::shiftCloseWrite(QString(), closing)))
                                .wentThrough());
                }
            });
        }
        ui.finishSnackbars();
        ui.snackbars.clear();
        const int postsBefore = server.posts();
        page->press();
        QVERIFY(station->settle());
        ui.finishSnackbars();
        QCOMPARE(histories(bo, title).size(), 1);
        if (closedElsewhere) {
            QVERIFY2(
                said(ui, day ? "working_day_was_closed_not_saved" : "cashier_shift_was_closed_not_saved"), shownOn(ui));
            QCOMPARE(openRows(bo, entity), 0);
            QCOMPARE(server.posts(), postsBefore);
            return;
        }
        QCOMPARE(server.posts(), 2);
        QCOMPARE(openRows(bo, entity), 1);
        QVERIFY2(page->endedAsSaved(), shownOn(ui));
        if (typed == u"recount")
            QVERIFY(page->holdsCorrection());
        else
            QVERIFY(has(*newestOpen(bo, entity), "open_note", note.toStdString()));
    }

    // Two stations start a day (or a shift) on one drawer. A moment apart, the later one reads the drawer first,
    // finds it taken and posts nothing. At the same moment both reads land before either post: after its answer each
    // reads the drawer again, and the later made gives way to the earlier. Either way one stays open and the cashier
    // of the other is told.
    void oneDrawerHoldsOnePeriodWhateverTheMoment_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sameMoment");
        for (const char *kind : { "working day", "cashier shift" }) {
            QTest::addRow("%s, the other started a moment earlier", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, both read before either posts", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void oneDrawerHoldsOnePeriodWhateverTheMoment()
    {
        QFETCH(QString, kind);
        QFETCH(bool, sameMoment);
        const bool day = kind == u"working day";
        // The pages are prepared as the table's are, then made here: both stations' pages are the terminal's own.
        std::unique_ptr<Page> prepared = opened(pageFor(kind, *station));
        QVERIFY(prepared);
        Registry::instance().remove<StartWorkingDayController>();
        Registry::instance().remove<StartCashierShiftController>();
        QVERIFY(station->settle());
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        const QString entity = day ? QStringLiteral("WorkingDay") : QStringLiteral("CashierShift");
        const QString path = day ? QStringLiteral("WorkingDay/Save") : QStringLiteral("CashierShift/Save");
        const QString title = day ? QStringLiteral("Start Working Day") : QStringLiteral("Start Cashier Shift");
        const auto pressOn = [day](StartWorkingDayController &d, StartCashierShiftController &s) {
            if (day) {
                d.onCurrencyValueChanged(0, QStringLiteral("75"));
                d.onStartWorkingDayPressed();
            } else {
                s.onStartCashierPressed();
            }
        };
        StartWorkingDayController ourDay;
        StartCashierShiftController ourShift;
        if (day)
            ourDay.onInit();
        else
            ourShift.onInit();
        QVERIFY(waitUntil([&] { return day ? !ourDay.isLoading() : !ourShift.isLoading(); }, 5000));
        ui.snackbars.clear();
        bo.clear();

        if (sameMoment) {
            // Our read of the drawer is answered late, with what the server held when it came.
            bool held = false;
            const auto c = connect(&bo, &BackOffice::requestReceived, [&](const BackOffice::Request &r) {
                if (held || r.method != BackOffice::Method::Get || !r.path.contains(u"workingday", Qt::CaseInsensitive))
                    return;
                held = true;
                bo.failNext(r.path + u'?' + r.query, BackOffice::Fault::delay(4000));
            });
            pressOn(ourDay, ourShift);
            QVERIFY(waitUntil([&] { return held; }, 5000));
            disconnect(c);
        }
        asOtherStation([&] {
            StartWorkingDayController theirDay;
            StartCashierShiftController theirShift;
            if (day)
                theirDay.onInit();
            else
                theirShift.onInit();
            QVERIFY(waitUntil([&] { return day ? !theirDay.isLoading() : !theirShift.isLoading(); }, 5000));
            pressOn(theirDay, theirShift);
            // Theirs is open, and told, before our read is answered.
            QVERIFY(waitUntil([&] { return histories(bo, title).size() == 1; }, 5000));
        });
        const QStringList theirs = [&] {
            QStringList ids;
            for (const Json &r : bo.collection(entity)) {
                if (has(r, "is_closed", false))
                    ids << QString::fromStdString(r.value("id", std::string()));
            }
            return ids;
        }();
        QCOMPARE(theirs.size(), 1);
        // What the other station was told is on its own screen.
        ui.finishSnackbars();
        ui.snackbars.clear();
        if (!sameMoment)
            pressOn(ourDay, ourShift);
        QVERIFY(station->settle());

        ui.finishSnackbars();
        QCOMPARE(openRows(bo, entity), 1);
        const Json *open = newestOpen(bo, entity);
        QVERIFY(open && QString::fromStdString(open->value("id", std::string())) == theirs.front());
        const char *gaveWay
            = day ? "working_day_started_elsewhere_gave_way" : "cashier_shift_started_elsewhere_gave_way";
        const char *taken = day ? "working_day_open_on_drawer_taken" : "cashier_shift_open_on_drawer_taken";
        const char *told = sameMoment ? gaveWay : taken;
        QVERIFY2(said(ui, told), shownOn(ui));
        QCOMPARE(bo.requestsTo(path).size(), sameMoment ? 3 : 1);
        QCOMPARE(histories(bo, title).size(), 1);
    }

    // A start or a close whose answer was lost, the check unable to read; the terminal is restarted, or the cashier
    // signs out and another signs in. The page that would settle it can no longer open (the period it starts is open,
    // the period it closes is closed): the home screen's opening reads it back and tells it, with the one history
    // entry its page would have written, named for the cashier who made it; a close found ends as its page ends it,
    // with its close reports printed as its setting asks (37 for a shift, 25 for a day), or the cashier told they were
    // not.
    void aKeptPostWhosePageCannotOpenIsSettledAtTheOpening_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("reports"); // "printed", "not printed", "not asked for"; empty: a start has none
        QTest::addColumn<bool>("anotherCashier");
        QTest::newRow("shift close") << "shift close"
                                     << "Close Cashier Shift"
                                     << "printed" << false;
        QTest::newRow("shift close, its reports not printed") << "shift close"
                                                              << "Close Cashier Shift"
                                                              << "not printed" << false;
        QTest::newRow("shift close, its reports not asked for") << "shift close"
                                                                << "Close Cashier Shift"
                                                                << "not asked for" << false;
        QTest::newRow("day close") << "day close"
                                   << "Close Working Day"
                                   << "printed" << false;
        QTest::newRow("day close, its reports not printed") << "day close"
                                                            << "Close Working Day"
                                                            << "not printed" << false;
        QTest::newRow("day start") << "working day"
                                   << "Start Working Day" << QString() << false;
        QTest::newRow("shift start") << "cashier shift"
                                     << "Start Cashier Shift" << QString() << false;
        QTest::newRow("shift close, another cashier signs in") << "shift close"
                                                               << "Close Cashier Shift"
                                                               << "printed" << true;
        QTest::newRow("day close, another cashier signs in") << "day close"
                                                             << "Close Working Day"
                                                             << "printed" << true;
        QTest::newRow("day start, another cashier signs in") << "working day"
                                                             << "Start Working Day" << QString() << true;
        QTest::newRow("shift start, another cashier signs in") << "cashier shift"
                                                               << "Start Cashier Shift" << QString() << true;
    }
    void aKeptPostWhosePageCannotOpenIsSettledAtTheOpening()
    {
        QFETCH(QString, kind);
        QFETCH(QString, history);
        QFETCH(QString, reports);
        QFETCH(bool, anotherCashier);
        std::unique_ptr<Page> page;
        if (kind == u"shift close")
            page = std::make_unique<CloseShiftPage>(*station);
        else if (kind == u"day close")
            page = std::make_unique<CloseDayPage>(*station);
        else
            page = pageFor(kind, *station);
        page = opened(std::move(page));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const std::optional<unsettled::Post> kept = keptAfterAnOutage(*page, server);
        QVERIFY(kept);
        const QString keptKind = kept->kind;

        auto prints = std::make_shared<close_fixture::RecordingReportPrints>();
        prints->outcome = reports == u"not printed" ? PrintOutcome::PostFailed : PrintOutcome::Written;
        const bool day = kind == u"day close";
        if (anotherCashier) {
            locator().registerInstance<IReportPrintService>(prints);
            QVERIFY(signOutAndIn(QStringLiteral("dara")));
        } else {
            restart();
            locator().registerInstance<IReportPrintService>(prints);
            QVERIFY(station->start());
            if (reports == u"not asked for") {
                for (SettingModel &setting : App::settingList) {
                    if (setting.id == (day ? 25 : 37))
                        setting.setting_value = QStringLiteral("0");
                }
            }
            station->home();
            QVERIFY(station->settle());
        }
        FakeUi &ui = station->fakeUi();
        QVERIFY2(saidKeptSaved(ui, *kept), shownOn(ui));
        QVERIFY(unsettled::all(keptKind).empty());
        const QList<Json> entries = histories(bo, history);
        QCOMPARE(entries.size(), 1);
        QVERIFY2(madeBy(entries.front(), QStringLiteral("admin")), qPrintable(text(entries.front(), "description")));
        QCOMPARE(server.posts(), 1);
        if (reports.isEmpty()) {
            QVERIFY(prints->calls.isEmpty());
            return;
        }
        const QString id = day ? close_fixture::kDay : close_fixture::kShift;
        const QString language = QLatin1Char(' ') + App::printCloseReportLang();
        const QStringList asked = day
            ? QStringList { "day summary " + id + language, "day sale product " + id + language }
            : QStringList { "shift summary " + id + language, "shift sale product " + id + language };
        QCOMPARE(prints->calls, reports == u"not asked for" ? QStringList {} : asked);
        const QString notPrinted = translate(day ? QStringLiteral("working_day_close_reports_not_printed")
                                                 : QStringLiteral("cashier_shift_close_reports_not_printed"),
            { { QStringLiteral("number"), day ? QStringLiteral("WD-000001") : QStringLiteral("CS-000001") } });
        QCOMPARE(saidExactly(ui, notPrinted), reports == u"not printed");
    }

private:
    static Json *newestOpen(BackOffice &bo, const QString &entity)
    {
        Json *found = nullptr;
        for (Json &r : bo.collection(entity)) {
            if (has(r, "is_closed", false) && !has(r, "is_deleted", true))
                found = &r;
        }
        return found;
    }
};

ORLIX_REGISTER_GUI_TEST(TstPeriodKeptPosts)
#include "tst_period_kept_posts.moc"
