// How a kept new record is looked for: among what its creator made on the days around it, every row of them, on a
// server that refuses a date-time literal (lost_answer_page.h); and never taken for another record its user made in
// the same second on another station (a shared login): that twin is left as it is, and this station's post is told
// not there, never saved. A cash-in found is told saved whatever the drawer's read after it answers.

#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_posts.h"
#include "lost_answer_pages.h"
#include "lost_answer_test.h"
#include "models/test_registry.h"
#include "other_station.h"
#include "server_like.h"

#include <memory>

using namespace lost_answer_pages;
using namespace std::chrono_literals;

namespace {

// What one of the twins typed, as the server holds it.
struct Typed
{
    QString entity;
    std::function<bool(const Json &)> is;
};

bool ofOtherStation(const Json &row)
{
    return has(row, "station_id", kOtherStation.toStdString());
}

Typed oursOf(const QString &kind)
{
    if (kind == u"expense")
        return { QStringLiteral("Expense"),
            [](const Json &e) { return has(e, "amount", 6.75) && !ofOtherStation(e); } };
    if (kind == u"cash in")
        return { QStringLiteral("CashDrawerAmount"),
            [](const Json &m) { return has(m, "transaction_type_name", "Cash In") && has(m, "amount", 7.25); } };
    return { QStringLiteral("Customer"),
        [](const Json &c) { return has(c, "customer_name_en", "Lost Answer Guest"); } };
}

// `alike`: the other station's cashier typed what this station's typed (an expense names the station that made it).
Typed theirsOf(const QString &kind, bool alike)
{
    if (kind == u"expense")
        return { QStringLiteral("Expense"),
            [alike](const Json &e) { return has(e, "amount", alike ? 6.75 : 9.5) && (!alike || ofOtherStation(e)); } };
    if (kind == u"cash in")
        return { QStringLiteral("CashDrawerAmount"),
            [](const Json &m) { return has(m, "transaction_type_name", "Cash In") && has(m, "amount", 11.0); } };
    return { QStringLiteral("Customer"), [](const Json &c) { return has(c, "customer_name_en", "Twin Guest"); } };
}

// The other station, signed in as this station's user, keys a record of the kind on its own page at this very moment,
// with what its cashier typed (theirsOf): true when its save went through.
bool twinElsewhere(const QString &kind, bool alike)
{
    bool saved = false;
    asOtherStation([&] {
        if (kind == u"expense") {
            ExpenseController other;
            other.onInit();
            if (!waitUntil([&other] { return !other.isLoading(); }, 8000))
                return;
            other.onAddExpensePress();
            const ExpenseCategoryModel category = App::expenseCategoryList.front();
            other.onExpenseCaetgoryAddSeletedValueChanged(category);
            other.onExpenseItemAddSeletedValueChanged(category.expense_items->front());
            other.onExpensePaymentTypeSeletedValueChanged(App::paymentTypeList.front());
            other.onSelectUserAddExpense(App::currentUser);
            other.onAmountValueChanged(alike ? QStringLiteral("6.75") : QStringLiteral("9.50"));
            saved = QCoro::waitFor(other.onSaveExpense());
        } else if (kind == u"cash in") {
            CashDrawerController other;
            other.onInit();
            if (!waitUntil([&other] { return !other.isLoading(); }, 8000))
                return;
            other.onAddCashDrawerAmount(QStringLiteral("Cash In"), 1);
            other.onCurrencySeletedValueChanged(App::currencyList.front());
            other.onAmountValueChanged(QStringLiteral("11"));
            saved = QCoro::waitFor(other.onAcceptPressed());
        } else {
            CustomerDetailController other;
            other.onNameEnValueChanged(QStringLiteral("Twin Guest"));
            other.onCodeValueChanged(QString());
            other.onCustomerGroupSeletedValueChanged(App::customerGroupList.front());
            QCoro::waitFor(other.onSaveCustomerPressed());
            saved = other.currentCustomer() && !uuid::isEmpty(other.currentCustomer()->id.value_or(uuid::kEmpty));
        }
    });
    return saved;
}

struct Precision
{
    const char *name;
    BackOffice::TimePrecision precision;
};

std::vector<Precision> precisions()
{
    return { { "milliseconds", BackOffice::TimePrecision::Milliseconds },
        { "1/300 s", BackOffice::TimePrecision::SqlDatetime },
        { "whole seconds", BackOffice::TimePrecision::WholeSeconds } };
}

// The one live row that holds what `typed` typed; nothing when there is none or more.
std::optional<Json> onlyRow(const BackOffice &bo, const Typed &typed)
{
    std::optional<Json> found;
    int n = 0;
    for (const Json &row : bo.store().collectionRows(typed.entity)) {
        if (typed.is(row) && !has(row, "is_deleted", true)) {
            found = row;
            ++n;
        }
    }
    return n == 1 ? found : std::nullopt;
}

// The twin is the one the other station saved, as it saved it: the same record, never saved again since.
bool untouched(const BackOffice &bo, const Typed &typed, const Json &was)
{
    const std::optional<Json> now = onlyRow(bo, typed);
    return now && now->value("id", Json()) == was.value("id", Json())
        && now->value("last_modified_date", Json()) == was.value("last_modified_date", Json())
        && now->value("created_date", Json()) == was.value("created_date", Json());
}

int rowsOf(const BackOffice &bo, const Typed &typed)
{
    return countRows(bo, typed.entity, [&typed](const Json &r) { return typed.is(r) && !has(r, "is_deleted", true); });
}

// The page ended as after its success. Its list shows a twin typed alike beside this station's record: then told
// saved, and saved once.
bool endedAsSaved(const Page &page, const FakeUi &ui, const BackOffice &bo, const Typed &ours, bool alike)
{
    return alike ? saidSaved(ui, "save_success") && rowsOf(bo, ours) == 1 : page.endedAsSaved();
}

QString keptKindOf(const QString &kind)
{
    return kind == u"expense" ? QStringLiteral("expense")
        : kind == u"cash in"  ? QStringLiteral("cash_drawer")
                              : QStringLiteral("customer");
}

} // namespace

class TstKeptLookups : public LostAnswerTest
{
    Q_OBJECT
private Q_SLOTS:
    // Two stations signed in as one user each key a record of the kind in the same second, the other station first,
    // each at a millisecond of its own. This station's post never reaches the server, or reaches it with its answer
    // lost. The other's record is never taken for this one, and is left as its cashier typed it. Where the record shows
    // it was never changed since its station made it (an expense, a customer), it holds what that station typed (an
    // expense names that station too): this station's post is told not there. A cash-in shows no such thing: whether
    // this station's went through cannot be told, and it stays kept until the cashier sets it aside. Keyed again, it
    // is saved once; arrived, each is paired with its own. At every precision a server keeps its times.
    void aTwinOfTheSameUserIsNeverTakenForTheKeptPost_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<bool>("alike");
        QTest::addColumn<BackOffice::TimePrecision>("precision");
        for (const auto &[name, precision] : precisions()) {
            for (const char *kind : { "expense", "cash in", "numbered customer" }) {
                QTest::addRow("%s, %s, ours never arrived", name, kind)
                    << QString::fromLatin1(kind) << false << false << precision;
                QTest::addRow("%s, %s, ours arrived, answer lost", name, kind)
                    << QString::fromLatin1(kind) << true << false << precision;
            }
            QTest::addRow("%s, expense typed alike, ours never arrived", name)
                << QStringLiteral("expense") << false << true << precision;
            QTest::addRow("%s, expense typed alike, ours arrived, answer lost", name)
                << QStringLiteral("expense") << true << true << precision;
        }
    }
    void aTwinOfTheSameUserIsNeverTakenForTheKeptPost()
    {
        QFETCH(QString, kind);
        QFETCH(bool, arrived);
        QFETCH(bool, alike);
        QFETCH(BackOffice::TimePrecision, precision);
        station->bo->setTimePrecision(precision);
        std::unique_ptr<Page> page = opened(pageFor(kind, *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        const Typed ours = oursOf(kind);
        const Typed theirs = theirsOf(kind, alike);
        // Within the second this station's record is made in, each at a millisecond of its own.
        station->clock.advance(300ms);
        QVERIFY(twinElsewhere(kind, alike));
        QVERIFY(station->settle());
        station->clock.advance(300ms);
        QVERIFY(onlyRow(bo, theirs));
        const Json twin = *onlyRow(bo, theirs);
        bo.clear();
        ui.finishSnackbars();
        ui.snackbars.clear();
        ui.confirms.clear();

        API::setTimeout(600ms);
        bo.failNext(page->savePath(), arrived ? BackOffice::Fault::keepThenDrop() : BackOffice::Fault::drop(),
            BackOffice::Method::Post);
        page->press();
        QVERIFY(station->settle());
        QCOMPARE(bo.requestsTo(page->savePath()).size(), 1);
        // The twin stays as its cashier typed it.
        QVERIFY(untouched(bo, theirs, twin));
        QCOMPARE(rowsOf(bo, ours), arrived ? 1 : 0);
        const ConfirmRequest *asked = askedCannotTell(ui);
        if (arrived) {
            QVERIFY2(!asked, shownOn(ui));
            QVERIFY2(endedAsSaved(*page, ui, bo, ours, alike), shownOn(ui));
            QVERIFY(unsettled::all(keptKindOf(kind)).empty());
            return;
        }
        QVERIFY2(!saidSaved(ui, "save_success") && !saidSaved(ui, "success"), shownOn(ui));
        const bool toldApart = kind != u"cash in";
        QCOMPARE(said(ui, "save_not_reached_server"), toldApart);
        QCOMPARE(asked != nullptr, !toldApart);
        QCOMPARE(unsettled::all(keptKindOf(kind)).empty(), toldApart);
        if (asked) {
            pressAction(*asked, "set_aside");
            QVERIFY(unsettled::all(keptKindOf(kind)).empty());
        }

        // Keyed again, it is saved once, and the twin is still as it was.
        API::setTimeout(20s);
        ui.finishSnackbars();
        ui.snackbars.clear();
        page->retry();
        QVERIFY(station->settle());
        QCOMPARE(rowsOf(bo, ours), 1);
        QVERIFY(untouched(bo, theirs, twin));
        QVERIFY2(endedAsSaved(*page, ui, bo, ours, alike), shownOn(ui));
    }

    // A new customer kept with its check unable to read, while its user makes many more that day on another station
    // (a shared login), before it and after it; the server may give fewer rows a read than asked, as one with a page
    // size of its own does. The next try finds it among every customer its user made that day, never told "not there"
    // and keyed a second time.
    void aKeptCustomerIsFoundBeyondItsCreatorsNewest_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("rowsARead"); // the most the server gives a read; 0: what is asked
        QTest::newRow("55 made after it") << 0 << 55 << 0;
        QTest::newRow("30 made before it and 25 after, 20 rows a read") << 30 << 25 << 20;
    }
    void aKeptCustomerIsFoundBeyondItsCreatorsNewest()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, rowsARead);
        std::unique_ptr<Page> page = opened(pageFor(QStringLiteral("numbered customer"), *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        bo.setMostRowsARead(rowsARead);
        const DateTime start = station->clock.now();
        station->clock.set(start.addSecs(-3600));
        makeCustomersElsewhere(QStringLiteral("Earlier Guest %1"), before);
        station->clock.set(start);
        ServerLike server(bo, page->entities(), page->savePath(), page->checkPath());
        bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        QVERIFY(pressWhileUnreadable(*page, server));
        QCOMPARE(page->made(), 1);
        bo.clearFaults();
        server.unreadableAfterPost(false);
        API::setTimeout(20s);

        makeCustomersElsewhere(QStringLiteral("Later Guest %1"), after);
        QCOMPARE(countRows(bo, QStringLiteral("Customer"),
                     [](const Json &c) {
                         const std::string name = c.value("customer_name_en", std::string());
                         return name.starts_with("Later") || name.starts_with("Earlier");
                     }),
            before + after);
        ui.finishSnackbars();
        ui.snackbars.clear();

        page->tryAgain();
        QVERIFY(station->settle());
        QVERIFY2(!saidKeptNotThere(ui) && !said(ui, "save_not_reached_server"), shownOn(ui));
        QCOMPARE(page->made(), 1);
        QVERIFY2(page->endedAsSaved(), shownOn(ui));
        QVERIFY(unsettled::all(keptKindOf(QStringLiteral("numbered customer"))).empty());
    }

    // A new cash-in whose answer came late is found by its check, and the drawer's read after it fails: the cashier is
    // told it was saved, then that the drawer could not be read again, never the failure alone, so it is not keyed
    // again.
    void aCashInFoundIsToldSavedWhateverTheDrawerReadAfter()
    {
        std::unique_ptr<Page> page = opened(pageFor(QStringLiteral("cash in"), *station));
        QVERIFY(page);
        BackOffice &bo = *station->bo;
        FakeUi &ui = station->fakeUi();
        const int before = page->records();
        // The drawer's statement fails from the post on.
        QObject::connect(
            &bo, &BackOffice::requestReceived, &bo, [&bo, page = page.get()](const BackOffice::Request &r) {
                if (r.path.compare(page->savePath(), Qt::CaseInsensitive) == 0)
                    bo.setFault(QStringLiteral("GetData"), BackOffice::Fault::withStatus(503));
            });
        ui.finishSnackbars();
        ui.snackbars.clear();
        API::setTimeout(600ms);
        bo.failNext(page->savePath(), BackOffice::Fault::keepThenDrop(), BackOffice::Method::Post);
        page->press();
        QVERIFY(station->settle());
        QCOMPARE(bo.requestsTo(page->savePath()).size(), 1);
        QCOMPARE(page->records(), before + 1);
        QVERIFY(!ui.isDialogOpen());
        int success = -1;
        int failure = -1;
        const QString notRead = translate(QStringLiteral("cash_drawer_not_read_again"));
        for (int i = 0; i < ui.snackbars.size(); ++i) {
            const FakeUi::Snack &s = ui.snackbars[i];
            if (s.kind == SnackbarKind::Success && s.message == translate(QStringLiteral("success")) && success < 0)
                success = i;
            if (s.kind == SnackbarKind::Error && s.message.startsWith(notRead.left(notRead.indexOf(u'@'))))
                failure = i;
        }
        QVERIFY2(success >= 0, shownOn(ui));
        QVERIFY2(failure > success, shownOn(ui));
        QVERIFY(unsettled::all(keptKindOf(QStringLiteral("cash in"))).empty());
    }

private:
    // The other station, signed in as this station's user, makes `n` customers named after `name`, a second apart.
    void makeCustomersElsewhere(const QString &name, int n)
    {
        asOtherStation([this, &name, n] {
            for (int i = 0; i < n; ++i) {
                station->clock.advance(1s);
                CustomerDetailController other;
                other.onNameEnValueChanged(name.arg(i));
                other.onCodeValueChanged(QString());
                other.onCustomerGroupSeletedValueChanged(App::customerGroupList.front());
                QCoro::waitFor(other.onSaveCustomerPressed());
            }
        });
    }
};

ORLIX_REGISTER_GUI_TEST(TstKeptLookups)
#include "tst_kept_lookups.moc"
