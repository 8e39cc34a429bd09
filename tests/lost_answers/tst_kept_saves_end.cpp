// A save whose answer was lost ends the same way wherever it is settled (its own page, another form of its kind, the
// opening after a sign-out, a close, the table plan or the sale screen after a sign-out): one history entry, named for
// who made the save, with the figures the save carried, never those of the page or the user at hand when it is found.
// Two roads that find the same kept save at once end it once. A start is found by the record it made, whatever is open
// on the drawer by then. (A close that settles the saves of its period, and the opening that settles a start or a
// close, are in tst_period_kept_posts.)

#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "core/models/uuid.h"
#include "core/writes/bill_write.h"
#include "core/writes/kept_bill_posts.h"
#include "lost_answer_table.h"
#include "models/test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

namespace {

const QString kAdmin = QStringLiteral("admin");
const QString kDara = QStringLiteral("dara");

// The payment entries written, with or without a receipt.
QList<Json> payments(const BackOffice &bo)
{
    return histories(bo, QStringLiteral("Payment Print")) + histories(bo, QStringLiteral("Payment No Print"));
}

// The print requests of `action` handed to the watcher's folder.
int printRequests(const QString &action)
{
    const QDir folder(App::localPath);
    int n = 0;
    for (const QString &name : folder.entryList({ QStringLiteral("*.json") }, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const Json body = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (body.is_object() && body.value("action", Json()) == Json(action.toStdString()))
            ++n;
    }
    return n;
}

} // namespace

class TstKeptSavesEnd : public LostAnswerTable
{
    Q_OBJECT
private Q_SLOTS:
    // A start whose answer was lost is still kept; the cashier works in the period it opened and closes it (or another
    // station's period is open on the drawer by then), signs out, and another cashier signs in. The opening finds the
    // start by the record it made, tells it saved and writes its one start entry, under its own number.
    void aStartIsFoundByTheRecordItMade_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("since");
        for (const char *kind : { "working day", "cashier shift" }) {
            QTest::addRow("%s, closed since", kind) << QString::fromLatin1(kind) << QStringLiteral("closed");
            QTest::addRow("%s, closed since, another station's open", kind)
                << QString::fromLatin1(kind) << QStringLiteral("closed, another open");
        }
    }
    void aStartIsFoundByTheRecordItMade()
    {
        QFETCH(QString, kind);
        QFETCH(QString, since);
        const bool day = kind == u"working day";
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const std::optional<unsettled::Post> kept = keptAfterAnOutage(*page, server);
        QVERIFY(kept);

        const QString entity = day ? QStringLiteral("WorkingDay") : QStringLiteral("CashierShift");
        const char *numberField = day ? "working_day_number" : "cashier_shift_number";
        Json *started = nullptr;
        for (Json &row : bo.collection(entity)) {
            if (has(row, "is_closed", false))
                started = &row;
        }
        QVERIFY(started);
        const QString number = text(*started, numberField);
        QVERIFY(!number.isEmpty());
        // Worked in and closed, by the close's own fields.
        (*started)["is_closed"] = true;
        (*started)["closed_by"] = kAdmin.toStdString();
        (*started)["closed_date"] = "2026-01-15T17:00:00.000";
        (*started)["close_note"] = "Counted";
        if (!day)
            (*started)["close_amount"] = 120.0;
        if (since.contains(u"another")) {
            // The next period on the drawer, started by another cashier at another station later that day.
            Json theirs = *started;
            theirs["id"] = uuid::v4().toLower().toStdString();
            theirs["opened_station_id"] = kOtherStation.toStdString();
            theirs["created_by"] = kDara.toStdString();
            theirs["created_date"] = "2026-01-15T17:05:00.000";
            theirs[numberField] = QString(number + QStringLiteral("-B")).toStdString();
            theirs["is_closed"] = false;
            theirs["closed_by"] = nullptr;
            theirs["closed_date"] = nullptr;
            theirs["close_note"] = nullptr;
            bo.collection(entity).push_back(theirs);
        }

        QVERIFY(signOutAndIn(kDara));
        QVERIFY2(saidKeptSaved(station->fakeUi(), *kept), shownOn(station->fakeUi()));
        QVERIFY(!saidKeptNotThere(station->fakeUi()));
        QVERIFY(allKeptPosts().empty());
        const QList<Json> entries
            = histories(bo, day ? QStringLiteral("Start Working Day") : QStringLiteral("Start Cashier Shift"));
        QCOMPARE(entries.size(), 1);
        QVERIFY2(madeBy(entries.front(), kAdmin), qPrintable(text(entries.front(), "description")));
        QCOMPARE(text(entries.front(), "document_number"), number);
        QCOMPARE(server.posts(), 1);
    }

    // An expense or a drawer movement, new or an edit, whose answer was lost is kept; it is found when the next form
    // of its kind opens (on the same page, after a restart, or by another cashier signed in since). Its entry is
    // written once, named for who made it, and an edit's names the amount the record held before it.
    void aKeptSaveFoundByTheNextFormEndsAsItsPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("oldAmount");
        const struct
        {
            const char *kind;
            const char *title;
            double oldAmount;
        } kinds[] = {
            { "expense", "Add Expense", 0.0 },
            { "cash out", "Add Cash Out", 0.0 },
            { "expense edit, its amount", "Edit Expense", 10.0 },
            { "cash in edit, its amount", "Edit Cash In", 7.25 },
        };
        for (const auto &k : kinds) {
            for (const char *road : { "the next form", "a restart", "another cashier's next form" })
                QTest::addRow("%s, %s", k.kind, road) << QString::fromLatin1(k.kind) << QString::fromLatin1(road)
                                                      << QString::fromLatin1(k.title) << k.oldAmount;
        }
    }
    void aKeptSaveFoundByTheNextFormEndsAsItsPage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, road);
        QFETCH(QString, title);
        QFETCH(double, oldAmount);
        const bool expense = kind.startsWith(u"expense");
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        const std::optional<unsettled::Post> kept = keptAfterAnOutage(*page, server);
        QVERIFY(kept);

        QString by = kAdmin;
        if (road == u"a restart") {
            restart();
            QVERIFY(station->start());
            QVERIFY(readOpenPeriod(*station));
        } else if (road.startsWith(u"another")) {
            leavePages();
            QVERIFY(signOutAndIn(kDara));
            by = kDara;
        }
        bo.clear();
        station->fakeUi().finishSnackbars();
        station->fakeUi().snackbars.clear();
        // The next form, opened as its home entry leaves the acting users.
        App::authUser = App::currentUser;
        App::authUserName = by;
        if (expense) {
            App::expenseUser = App::currentUser;
            App::expenseUserName = by;
            ExpenseController *next = Registry::instance().put<ExpenseController>();
            QVERIFY(waitUntil([next] { return !next->isLoading(); }, 8000));
            next->_onAddExpensePress(ExpenseModel {});
        } else {
            App::cashDrawerUser = App::currentUser;
            App::cashDrawerUserName = by;
            CashDrawerController *next = Registry::instance().put<CashDrawerController>();
            QVERIFY(waitUntil([next] { return !next->isLoading(); }, 8000));
            next->_onAddCashDrawerAmount(QStringLiteral("Cash In"), 1, {});
        }
        QVERIFY(station->settle());

        QVERIFY2(saidKeptSaved(station->fakeUi(), *kept), shownOn(station->fakeUi()));
        QVERIFY(allKeptPosts().empty());
        const QList<Json> entries = histories(bo, title);
        QCOMPARE(entries.size(), 1);
        QVERIFY2(madeBy(entries.front(), kAdmin), qPrintable(text(entries.front(), "description")));
        const QString description = text(entries.front(), "description");
        if (oldAmount > 0) {
            const QString old = (expense ? QStringLiteral(", old amount: ") : QStringLiteral(", Old Amount: "))
                + App::currencyFormat(1, oldAmount);
            QVERIFY2(description.contains(old), qPrintable(description));
        }
        QCOMPARE(server.posts(), 1);
    }

    // The pending takeaway's quick payment by admin loses its answer while its check cannot read; the sale screen is
    // left with it kept, admin signs out and dara signs in. Whichever road finds it (the shift's or the day's close,
    // the table plan or the sale screen as they open) ends it as its page would: one payment entry, named for admin,
    // who made it.
    void aKeptPaymentFoundAfterASignOutNamesWhoMadeIt_data()
    {
        QTest::addColumn<QString>("road");
        for (const char *road :
            { "the shift's close", "the day's close", "the opening of the table plan or the sale screen" })
            QTest::newRow(road) << QString::fromLatin1(road);
    }
    void aKeptPaymentFoundAfterASignOutNamesWhoMadeIt()
    {
        QFETCH(QString, road);
        std::unique_ptr<Page> page = opened(pageFor(QStringLiteral("takeaway paid from the pending orders"), *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        const std::optional<unsettled::Post> kept = keptPayment(*page);
        QVERIFY(kept);
        QVERIFY(signOutAndIn(kDara));
        // Nothing at the home screen's opening: a bill's post is settled where bills are.
        QCOMPARE(unsettled::all(sale_posts::kBill).size(), std::size_t(1));
        bo.clear();

        QVERIFY2(settleBy(road), shownOn(station->fakeUi()));
        QVERIFY(station->settle());
        QVERIFY2(
            waitUntil([] { return unsettled::all(sale_posts::kBill).empty(); }, 10000), shownOn(station->fakeUi()));
        QVERIFY(station->settle());
        const QList<Json> entries = payments(bo);
        QCOMPARE(entries.size(), 1);
        QVERIFY2(madeBy(entries.front(), kAdmin), qPrintable(text(entries.front(), "description")));
    }

    // The same kept payment, found by two roads at once: the shift's close reads it back on a slow server, and the
    // cashier leaves the close for the table plan or the sale screen meanwhile, which settle the kept bills as they
    // open. The second waits for the first's read back and finds it settled: one payment entry, one drawer opened,
    // whichever ends first.
    void twoRoadsFindingOneKeptPaymentEndItOnce_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("the opening of the table plan or the sale screen")
            << QStringLiteral("the opening of the table plan or the sale screen");
    }
    void twoRoadsFindingOneKeptPaymentEndItOnce()
    {
        QFETCH(QString, second);
        std::unique_ptr<Page> page = opened(pageFor(QStringLiteral("takeaway paid from the pending orders"), *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        const std::optional<unsettled::Post> kept = keptPayment(*page);
        QVERIFY(kept);
        const bool printed = kept->context.value("print", Json(false)) == Json(true);
        bo.clear();
        QTemporaryDir watcher;
        App::isPrintOnLocal = true;
        App::localPath = watcher.path();

        // The check's reads of the bill answer slowly; the second road opens once the close is reading it back.
        const QString checkPath = page->checkPath();
        bo.setFault(checkPath, BackOffice::Fault::delay(600), BackOffice::Method::Get);
        auto *close = loadedPage<CloseCashierShiftController>();
        QVERIFY(close);
        close->onCurrencyValueChanged(0, QStringLiteral("120"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        close->onOffShiftPressed();
        QVERIFY(waitUntil([&] { return !bo.requestsTo(checkPath).isEmpty(); }, 8000));
        QVERIFY2(settleBy(second), shownOn(station->fakeUi()));
        QVERIFY(station->settle());
        QVERIFY(waitUntil([&] { return bo.requestsTo(QStringLiteral("CashierShift/Save")).size() == 1; }, 8000));
        QVERIFY(station->settle());

        QVERIFY(unsettled::all(sale_posts::kBill).empty());
        QCOMPARE(payments(bo).size(), 1);
        QCOMPARE(printRequests(QStringLiteral("open_cashdrawer")), 1);
        QCOMPARE(printRequests(QStringLiteral("print_receipt")), printed ? 1 : 0);
    }

private:
    // The page's payment committed and its answer lost while its check cannot read; the sale screen is left with it
    // kept, and the server answers again. The one bill post kept then.
    std::optional<unsettled::Post> keptPayment(Page &page)
    {
        ServerLike server(*station->bo, page.entities(), page.savePath(), page.checkPath());
        const std::optional<unsettled::Post> kept
            = keptAfterAnOutage(page, server, [] { return unsettled::all(sale_posts::kBill); });
        page.leave();
        return kept;
    }

    // The signed-in cashier opens a road that settles the kept bill posts, as its home entry leaves the acting users.
    bool settleBy(const QString &road)
    {
        App::authUser = App::currentUser;
        App::authUserName = App::currentUser.username.value_or(QString());
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        if (road == u"the shift's close" || road == u"the day's close") {
            if (road == u"the day's close") {
                for (Json &row : station->bo->collection(QStringLiteral("CashierShift")))
                    row["is_closed"] = true;
                auto *day = loadedPage<CloseWorkingDayController>();
                if (!day)
                    return false;
                day->onCloseWorkingDayPressed();
                return true;
            }
            auto *shift = loadedPage<CloseCashierShiftController>();
            if (!shift)
                return false;
            shift->onCurrencyValueChanged(0, QStringLiteral("120"));
            shift->onOffShiftPressed();
            return true;
        }
        // The table plan and the sale screen settle the kept bill posts as they open, before anything is keyed.
        kept_bill_posts::settleAll();
        return true;
    }
};

ORLIX_REGISTER_GUI_TEST(TstKeptSavesEnd)
#include "tst_kept_saves_end.moc"
