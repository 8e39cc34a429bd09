// A save kept with its answer lost and found later, after its period has moved on. A start kept so, whose period was
// worked in and closed since on this station without a sign-out, is never taken for the next start: it ends with its
// one entry, named for who made it, and the next start's press posts the new period. A cash post or a payment found
// later is entered with its own moment and the name of the shift it was made in, also once that shift was closed on
// another station.

#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/writes/unsettled_earlier.h"
#include "lost_answer_table.h"
#include "models/test_registry.h"
#include "plain_post_pages.h"

#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

class TstKeptSavesFoundLater : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    // The cashier starts the day or the shift; the server stores it, the answer is lost and the check cannot read, so
    // the start stays kept. The period is worked in and closed (on this station without a sign-out, or on another) and
    // the cashier starts the next one. Nothing takes the kept start for the new one: its one entry is written, named
    // for who made it and under its own number, and the press posts the new period.
    void theNextStartIsNotTakenForAKeptOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("here");
        for (const char *kind : { "working day", "cashier shift" }) {
            QTest::addRow("%s, closed on this station", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, closed on another station", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void theNextStartIsNotTakenForAKeptOne()
    {
        QFETCH(QString, kind);
        QFETCH(bool, here);
        const bool day = kind == u"working day";
        locator().registerInstance<IReportPrintService>(std::make_shared<close_fixture::RecordingReportPrints>());
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const std::optional<unsettled::Post> kept = keptAfterAnOutage(*page, server);
        QVERIFY(kept);

        const QString entity = day ? QStringLiteral("WorkingDay") : QStringLiteral("CashierShift");
        const char *numberField = day ? "working_day_number" : "cashier_shift_number";
        QString startedId;
        QString number;
        for (const Json &row : bo.collection(entity)) {
            if (has(row, "is_closed", false)) {
                startedId = text(row, "id");
                number = text(row, numberField);
            }
        }
        QVERIFY(!startedId.isEmpty() && !number.isEmpty());

        // Worked in and closed, the start still kept.
        leavePages();
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        if (here) {
            QVERIFY(readOpenPeriod(*station));
            if (day) {
                auto *close = loadedPage<CloseWorkingDayController>();
                QVERIFY(close);
                close->onCloseWorkingDayPressed();
            } else {
                auto *close = loadedPage<CloseCashierShiftController>();
                QVERIFY(close);
                close->onCurrencyValueChanged(0, QStringLiteral("0"));
                close->onOffShiftPressed();
            }
            QVERIFY(station->settle());
            leavePages();
        } else {
            Json *row = rowWithId(bo, entity, startedId);
            QVERIFY(row);
            closeAsAnotherStation(*row);
        }
        QVERIFY(has(*rowWithId(bo, entity, startedId), "is_closed", true));
        QVERIFY(readOpenPeriod(*station));
        QVERIFY(station->settle());
        ui.finishSnackbars();
        ui.snackbars.clear();

        // The next start, later that day.
        station->clock.advance(2h);
        App::authUser = App::currentUser;
        App::authUserName = kMaker;
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = kMaker;
        if (day) {
            auto *next = loadedPage<StartWorkingDayController>();
            QVERIFY(next);
            next->onCurrencyValueChanged(0, QStringLiteral("50"));
            next->onStartWorkingDayPressed();
        } else {
            auto *next = loadedPage<StartCashierShiftController>();
            QVERIFY(next);
            next->onStartCashierPressed();
        }
        // What waits behind what was told goes on once it is read.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(station->settle());
            ui.finishSnackbars();
        }

        // A new period is open, and the kept start is ended: told as the earlier save it was, unless the close did.
        QStringList open;
        for (const Json &row : bo.collection(entity)) {
            if (has(row, "is_closed", false) && !has(row, "is_deleted", true))
                open << text(row, "id");
        }
        QCOMPARE(open.size(), 1);
        QVERIFY2(open.front().compare(startedId, Qt::CaseInsensitive) != 0, shownOn(ui));
        QVERIFY(allKeptPosts().empty());
        QVERIFY2(said(ui, day ? "working_day_was_started" : "cashier_shift_was_started"), shownOn(ui));
        QCOMPARE(saidKeptSaved(ui, *kept), !here);
        // The kept start's entry once, named for who made it, and the new start's.
        const QList<Json> entries
            = histories(bo, day ? QStringLiteral("Start Working Day") : QStringLiteral("Start Cashier Shift"));
        QCOMPARE(entries.size(), 2);
        int kepts = 0;
        for (const Json &entry : entries) {
            QVERIFY2(madeBy(entry, kMaker), qPrintable(text(entry, "description")));
            kepts += text(entry, "document_number") == number ? 1 : 0;
        }
        QCOMPARE(kepts, 1);
    }

    // A save that moves the shift's cash (an expense, a cash-out, a takeaway paid in cash from the pending orders)
    // loses its answer at 09:30 while its check cannot read. An hour later the shift's close finds it, or the day's
    // close once the shift was closed on another station. Its one entry tells the moment it was made and the shift it
    // was made in, also for a post an older version kept without the shift's name (the shift is read by its id).
    void aSaveFoundLaterTellsItsOwnMomentAndShift_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("nameKept");
        for (const char *kind : { "expense", "cash out", "takeaway paid from the pending orders" }) {
            for (const char *close : { "shift", "day" }) {
                QTest::addRow("%s, the %s's close", kind, close)
                    << QString::fromLatin1(kind) << QString::fromLatin1(close) << true;
                QTest::addRow("%s, the %s's close, kept without its shift's name", kind, close)
                    << QString::fromLatin1(kind) << QString::fromLatin1(close) << false;
            }
        }
    }
    void aSaveFoundLaterTellsItsOwnMomentAndShift()
    {
        QFETCH(QString, kind);
        QFETCH(QString, close);
        QFETCH(bool, nameKept);
        locator().registerInstance<IReportPrintService>(std::make_shared<close_fixture::RecordingReportPrints>());
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        QVERIFY2(pressWhileUnreadable(*page, server), shownOn(ui));
        page->leave();
        std::vector<unsettled::Post> kept = unsettled::all(page->keptKind());
        QCOMPARE(kept.size(), std::size_t(1));
        if (!nameKept) {
            QVERIFY(kept.front().context.contains(unsettled::kMadeInShift));
            kept.front().context.erase(unsettled::kMadeInShift);
            QVERIFY(unsettled::keep(kept.front()));
        }
        server.unreadableAfterPost(false);
        bo.clearFaults();
        API::setTimeout(20s);
        ui.finishSnackbars();
        ui.snackbars.clear();
        ui.confirms.clear();

        station->clock.advance(1h);
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        bo.clear();
        if (close == u"shift") {
            auto *shift = loadedPage<CloseCashierShiftController>();
            QVERIFY(shift);
            shift->onCurrencyValueChanged(0, QStringLiteral("120"));
            shift->onOffShiftPressed();
        } else {
            Json *row = rowWithId(bo, QStringLiteral("CashierShift"), close_fixture::kShift);
            QVERIFY(row);
            closeAsAnotherStation(*row);
            QVERIFY(readOpenPeriod(*station));
            QVERIFY(uuid::isEmpty(App::currentCashierShift.id.value_or(QString())));
            // The name kept with the post needs no read: the shifts cannot be read now.
            if (nameKept)
                bo.setFault(
                    QStringLiteral("CashierShift"), BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
            auto *dayPage = loadedPage<CloseWorkingDayController>();
            QVERIFY(dayPage);
            dayPage->onCloseWorkingDayPressed();
        }
        QVERIFY(station->settle());
        QVERIFY2(unsettled::all(page->keptKind()).empty(), shownOn(ui));

        QList<Json> entries;
        if (kind == u"expense")
            entries = histories(bo, QStringLiteral("Add Expense"));
        else if (kind == u"cash out")
            entries = histories(bo, QStringLiteral("Add Cash Out"));
        else
            entries
                = histories(bo, QStringLiteral("Payment Print")) + histories(bo, QStringLiteral("Payment No Print"));
        QCOMPARE(entries.size(), 1);
        const Json &entry = entries.front();
        const QString description = text(entry, "description");
        QVERIFY2(madeBy(entry, kMaker), qPrintable(description));
        QCOMPARE(text(entry, "shift_name"), kShiftName);
        QCOMPARE(text(entry, "cashier_shift_id").toLower(), close_fixture::kShift.toLower());
        if (kind == u"expense")
            QVERIFY2(description.contains(QStringLiteral(", shift: ") + kShiftName + u','), qPrintable(description));
        if (kind == u"cash out") {
            // The moment the cash-out was saved, as posted, not the close's an hour later.
            const std::optional<CashDrawerAmountModel> sent = unsettled::bodyAs<CashDrawerAmountModel>(kept.front());
            QVERIFY(sent && sent->last_modified_date);
            QVERIFY(sent->last_modified_date->msecsTo(clock_source::now()) >= 3600 * 1000);
            QVERIFY2(
                description.contains(QStringLiteral(" on ") + App::dateTimeFormat(sent->last_modified_date) + u','),
                qPrintable(description));
        }
    }

private:
    // Who made the saves, and the fixture's shift as the back office names it.
    static inline const QString kMaker = QStringLiteral("admin");
    static inline const QString kShiftName = QStringLiteral("Morning");

    static Json *rowWithId(BackOffice &bo, const QString &entity, const QString &id)
    {
        for (Json &row : bo.collection(entity)) {
            if (text(row, "id").compare(id, Qt::CaseInsensitive) == 0)
                return &row;
        }
        return nullptr;
    }

    // The period's close, as another station posts it.
    static void closeAsAnotherStation(Json &row)
    {
        row["is_closed"] = true;
        row["closed_by"] = "dara";
        row["closed_date"] = "2026-01-15T10:00:00.000";
    }
};

ORLIX_REGISTER_GUI_TEST(TstKeptSavesFoundLater)
#include "tst_kept_saves_found_later.moc"
