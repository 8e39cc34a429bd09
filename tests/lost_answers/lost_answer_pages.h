/*
 * Each page class drives a controller through a save and judges the outcome from two sides: the
 * rows in the test back office and what the screen told. pageFor() turns a kind's name into its
 * page; prepare(), open() and press() then run in that order, with retry(), correctField() or
 * openAnotherAfresh() for the next try. The movement and expense pages keep the amount they expect
 * in a member that moves with a correction, so their counts ask for the latest value. Controllers
 * are held by QPointer, as a finished save may destroy them.
 */
#pragma once

// The pages of the lost-answer test: for each kind of record the back-office pages create, how its page is
// opened and filled in on a station of the test back office, its save press, how many of its records the
// server holds, and how the page looks after a save that went through.

#include "lost_answer_customer_pages.h"
#include "lost_answer_edit_pages.h"
#include "lost_answer_note_pages.h"
#include "lost_answer_page.h"
#include "lost_answer_sale_page.h"
#include "lost_answer_voucher_pages.h"
#include "other_station.h"

namespace lost_answer_pages {
// Starts a working day with 75 counted in the first currency. The page is recognised as done by
// its controller leaving the registry, so nothing may read the controller after a save that went
// through.
class WorkingDayPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("WorkingDay/Save"); }
    QString checkPath() const override { return QStringLiteral("workingday"); }
    QStringList entities() const override
    {
        // One post writes both the day and its opening cash, so both entities belong to its
        // outcome.
        return { QStringLiteral("WorkingDay"), QStringLiteral("CashDrawerAmount") };
    }
    bool prepare() override
    {
        if (bo().listen() == 0)
            return false;
        // The fixture's open period is closed first, because records() counts every open day: with
        // the old one left open, the count would not be the new day's alone.
        closeFixturePeriod(bo());
        return true;
    }
    bool open() override
    {
        if (!startInPeriod())
            return false;
        page = loaded<StartWorkingDayController>();
        if (!page)
            return false;
        page->onCurrencyValueChanged(0, QStringLiteral("75"));
        // Set before any press, so a confirmation the start asks for is answered yes without the
        // test stepping in.
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        return true;
    }
    void press() override
    {
        if (page)
            page->onStartWorkingDayPressed();
    }
    // A recount of the opening dollars.
    bool correctField(const QString &field) override
    {
        // The counted cash is the only entry this form can correct. The day's records() does not
        // depend on it, so the recount is checked in holdsCorrection() alone.
        if (field != u"amount" || !page)
            return false;
        page->onCurrencyValueChanged(0, QStringLiteral("80"));
        return true;
    }
    // The open day's opening dollars are the recount.
    bool holdsCorrection() const override
    {
        // Exactly one live row of 80 is wanted. None means the first count of 75 stayed, and two
        // mean the recount was stored twice.
        return countRows(bo(), QStringLiteral("CashDrawerAmount"), [](const Json &r) {
            return has(r, "transaction_type_name", "Starting Amount") && has(r, "currency_id", 1)
                && has(r, "amount", 80.0) && !has(r, "is_deleted", true);
        }) == 1;
    }
    int records() const override
    {
        return countRows(bo(), QStringLiteral("WorkingDay"), [](const Json &d) { return has(d, "is_closed", false); });
    }
    bool endedAsSaved() const override
    {
        // The history entry is a third sign beside the closed page and the success message: a
        // start that left no history does not count as ended.
        return !Registry::instance().isRegistered<StartWorkingDayController>()
            && saidSaved(ui(), "working_day_was_started")
            && !histories(bo(), QStringLiteral("Start Working Day")).isEmpty();
    }

private:
    QPointer<StartWorkingDayController> page;
};

// Starts a cashier shift. The form has nothing to type, so a press posts it as it was loaded, and
// a retry is simply another press.
class CashierShiftPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("CashierShift/Save"); }
    // A kept start is looked for among the shifts its creator made.
    QString checkPath() const override { return QStringLiteral("CashierShift"); }
    QStringList entities() const override { return { QStringLiteral("CashierShift") }; }
    bool prepare() override
    {
        if (bo().listen() == 0)
            return false;
        // Every shift is closed on the server, so that an open one found later by records() can
        // only have been started after this point.
        for (Json &s : bo().collection(QStringLiteral("CashierShift")))
            s["is_closed"] = true;
        return true;
    }
    bool open() override
    {
        // The shift list is filled in the background, so the page waits up to 10 seconds for it
        // before the controller is created.
        if (!startInPeriod() || !QTest::qWaitFor([] { return !App::shiftList.empty(); }, 10000))
            return false;
        page = loaded<StartCashierShiftController>();
        return page;
    }
    void press() override
    {
        if (page)
            page->onStartCashierPressed();
    }
    int records() const override
    {
        // Not tied to one shift id: after prepare() any open shift is a started one, and a start
        // stored twice shows as 2.
        return countRows(
            bo(), QStringLiteral("CashierShift"), [](const Json &s) { return has(s, "is_closed", false); });
    }
    bool endedAsSaved() const override
    {
        return !Registry::instance().isRegistered<StartCashierShiftController>()
            && saidSaved(ui(), "cashier_shift_was_started");
    }

private:
    QPointer<StartCashierShiftController> page;
};

// The counted cash posted while a shift is closed. Opening, the count of 120 and the press come
// from ShiftClosePage; this class looks at the cash rows, whose post is a different one from the
// shift's own save.
class CountedCashPage : public ShiftClosePage<Page>
{
public:
    using ShiftClosePage::ShiftClosePage;
    QString savePath() const override { return QStringLiteral("CashDrawerAmount/Multiple"); }
    QString checkPath() const override { return QStringLiteral("GetData"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    // The counted dollars of the fixture's shift: one row per stored count, those replaced by a later count aside.
    int records() const override
    {
        return countRows(bo(), QStringLiteral("CashDrawerAmount"), [](const Json &r) {
            return has(r, "transaction_type_name", "Closed Amount") && has(r, "currency_id", 1)
                && has(r, "cashier_shift_id", backoffice::kCashierShiftId) && !has(r, "is_deleted", true);
        });
    }
    bool endedAsSaved() const override
    {
        // The cash and the shift are saved by separate posts. Asking for exactly one shift save
        // catches a close that was told as done but sent its shift post twice.
        return closedTheShift() && bo().requestsTo(QStringLiteral("CashierShift/Save")).size() == 1;
    }
    bool repostsAfterRestart() const override { return true; }
    // A recount of the dollars.
    bool correctField(const QString &field) override
    {
        if (field != u"amount" || !page)
            return false;
        page->onCurrencyValueChanged(0, QStringLiteral("100"));
        // Remembered so that holdsCorrection() knows to ask for 100; without a recount there is
        // nothing to hold and it answers true.
        m_recounted = true;
        return true;
    }
    // The shift closed on the recount: its counted dollars and its close amount agree.
    bool holdsCorrection() const override
    {
        if (!m_recounted)
            return true;
        // The two posts must agree: with 100 in the cash row but 120 in the shift's close amount,
        // the shift was closed on the old count, and this is false.
        const Json *shift
            = rowOf(bo(), QStringLiteral("CashierShift"), QString::fromLatin1(backoffice::kCashierShiftId));
        const int counted = countRows(bo(), QStringLiteral("CashDrawerAmount"), [](const Json &r) {
            return has(r, "transaction_type_name", "Closed Amount") && has(r, "currency_id", 1)
                && has(r, "cashier_shift_id", backoffice::kCashierShiftId) && has(r, "amount", 100.0)
                && !has(r, "is_deleted", true);
        });
        return counted == 1 && shift && has(*shift, "is_closed", true) && has(*shift, "close_amount", 100.0);
    }

private:
    bool m_recounted = false;
};

// One class for cash in, cash out and cash deposit, told apart by type and multiplier. Amounts are
// expected in the row as typed, without the multiplier's sign: a cash out of 3.5 is looked for as
// 3.5, not as -3.5.
class MovementPage : public Page
{
public:
    MovementPage(Station &s, QString type, int multiplier, double amount)
        : Page(s), m_type(std::move(type)), m_multiplier(multiplier), m_amount(amount)
    {
    }
    QString savePath() const override { return QStringLiteral("CashDrawerAmount/Save"); }
    // A new movement is looked for among its day's movements, deleted ones included.
    QString checkPath() const override { return QStringLiteral("workingday"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    bool open() override
    {
        drawer = openDrawer();
        if (!drawer)
            return false;
        fill();
        return ui().isDialogOpen();
    }
    void press() override
    {
        if (drawer)
            drawer->onAcceptPressed();
    }
    // The dialog stays while its post is not known: pressed again, else opened again.
    void retry() override
    {
        if (!ui().isDialogOpen())
            fill();
        press();
    }
    // records() asks for the current amount and made() for any amount of the type. After a
    // correction from 7.25 to 7.75, a row left over from the first post shows as records() 0 but
    // made() 1.
    int records() const override { return rowsOf(m_type, m_amount); }
    int made() const override { return rowsOf(m_type); }
    bool endedAsSaved() const override
    {
        // Both texts are taken, since either a new movement or an edit may be what the dialog's
        // last save was told as.
        return endedWith(m_type, m_amount, saidSaved(ui(), "success") || saidSaved(ui(), "edit_success"));
    }
    bool keyedPerForm() const override { return true; }
    // A cash-in of 9.75 in a dialog opened afresh: the earlier dialog's post is told as it opens, and read while
    // the cashier keys.
    void openAnotherAfresh() override
    {
        // The earlier dialog is closed, not accepted, so its typed values are not posted again.
        if (ui().isDialogOpen())
            drawer->onClosePressed();
        fill(QStringLiteral("Cash In"), 1, kOther);
    }
    void pressOther() override { press(); }
    int otherRecords() const override { return rowsOf(QStringLiteral("Cash In"), kOther); }
    bool endedAsSavedOther() const override
    {
        // Only messages since the new form was keyed count here; a success told for the earlier
        // movement must not pass for this one.
        return endedWith(QStringLiteral("Cash In"), kOther, saidSinceKeying("success"));
    }
    // The other station edits the movement on its own drawer page.
    bool changeElsewhere(const QString &what) override
    {
        const Json *row = newestRow(QStringLiteral("CashDrawerAmount"), [this](const Json &r) { return isOfType(r); });
        if (!row)
            return false;
        // The id is copied out of the row before the other station starts to write, so nothing
        // below depends on the row pointer.
        const QString id = QString::fromStdString(row->value("id", std::string()));
        // The page's own expectation moves first, from 7.25 to 7.5 for the cash in, so records()
        // then looks for what the other station leaves. A change of the note leaves the amount as
        // it was.
        if (what == u"amount")
            m_amount += 0.25;
        const double amount = m_amount;
        return editMovementElsewhere(id, [&what, amount](CashDrawerController &other) {
            if (what == u"amount")
                other.onAmountValueChanged(QString::number(amount));
            else
                other.onNoteValueChanged(QStringLiteral("Counted again by dara"));
        });
    }
    bool typeWithBlanks() override
    {
        drawer->onNoteValueChanged(QStringLiteral("From the safe "));
        return true;
    }
    int madeEver() const override
    {
        // Deleted rows are counted too, unlike in made(), so a movement posted twice still shows
        // as 2 after one of them is deleted.
        return countRows(bo(), QStringLiteral("CashDrawerAmount"),
            [this](const Json &r) { return has(r, "transaction_type_name", m_type.toStdString()); });
    }
    QString keptKind() const override { return QStringLiteral("cash_drawer"); }
    bool deleteElsewhere() override
    {
        // newestRow() is given live rows only, so a movement already deleted is not found again
        // and the answer is false.
        const Json *row = newestRow(QStringLiteral("CashDrawerAmount"), [this](const Json &r) { return isOfType(r); });
        return row && deleteMovementElsewhere(QString::fromStdString(row->value("id", std::string())));
    }
    QString noteHeld() const override
    {
        const Json *row = newestRow(QStringLiteral("CashDrawerAmount"), [this](const Json &r) { return isOfType(r); });
        // The note may be absent or null, and a null cannot be read as a string, so its kind is
        // tested first and anything else gives an empty text.
        return row && row->value("note", Json()).is_string() ? QString::fromStdString(row->value("note", std::string()))
                                                             : QString();
    }
    bool correct() override
    {
        // The expectation and the typed text move together: 7.25 becomes 7.75, and records() no
        // longer counts a row of 7.25.
        m_amount += 0.5;
        drawer->onAmountValueChanged(QString::number(m_amount));
        return true;
    }
    bool correctField(const QString &field) override
    {
        // The field's name is also the key of the server's row, which holdsCorrection() looks up,
        // so the names in these branches must keep the row's spelling. The value stays null for
        // the amount, which records() checks instead.
        m_corrected = { field, Json() };
        if (field == u"amount")
            return correct();
        if (field == u"currency_id") {
            // fill() picks the first currency, so the last one is a change as long as the list
            // holds more than one.
            drawer->onCurrencySeletedValueChanged(App::currencyList.back());
            m_corrected.second = *App::currencyList.back().id;
        } else if (field == u"note") {
            drawer->onNoteValueChanged(QStringLiteral("Corrected here"));
            m_corrected.second = "Corrected here";
        } else if (field == u"cash_deposit_to") {
            drawer->onDepositValueChanged(QStringLiteral("Bank ABA"));
            m_corrected.second = "Bank ABA";
        } else {
            return false;
        }
        return true;
    }
    bool holdsCorrection() const override
    {
        if (m_corrected.first.isEmpty() || m_corrected.first == u"amount")
            return true;
        const Json *row = newestRow(QStringLiteral("CashDrawerAmount"), [this](const Json &r) { return isOfType(r); });
        // The temporary string lives until the end of the whole expression, so the key's pointer
        // is still good while has() reads it.
        return row && has(*row, m_corrected.first.toStdString().c_str(), m_corrected.second);
    }

private:
    // Differs from every amount the pages reach: 7.25, 3.5 and 4.5 start them, and steps of 0.25
    // and 0.5 take the highest to 8. Otherwise records() and otherRecords() could count the same
    // row.
    static constexpr double kOther = 9.75;
    void fill(const QString &type, int multiplier, double amount)
    {
        // The dialog has to be opened for its type before the currency and the amount can be
        // entered in it.
        drawer->onAddCashDrawerAmount(type, multiplier);
        drawer->onCurrencySeletedValueChanged(App::currencyList.front());
        drawer->onAmountValueChanged(QString::number(amount));
    }
    // Types the current m_amount, so a dialog opened again after a correction keeps the corrected
    // amount.
    void fill() { fill(m_type, m_multiplier, m_amount); }
    // An empty type stands for the page's own. Deleted rows are left out here, and with them from
    // the counts and lookups built on this, madeEver() aside.
    bool isOfType(const Json &r, const QString &type = QString()) const
    {
        return has(r, "transaction_type_name", (type.isEmpty() ? m_type : type).toStdString())
            && !has(r, "is_deleted", true);
    }
    int rowsOf(const QString &type, std::optional<double> amount = std::nullopt) const
    {
        // No amount given means any amount. Comparing doubles for equality works because the
        // amounts used are multiples of 0.25, which binary holds exactly.
        return countRows(bo(), QStringLiteral("CashDrawerAmount"),
            [&](const Json &r) { return isOfType(r, type) && (!amount || has(r, "amount", *amount)); });
    }
    // The dialog is gone, the save was told a success, and the drawer lists the movement once.
    bool endedWith(const QString &type, double amount, bool told) const
    {
        if (!drawer || ui().isDialogOpen() || !told)
            return false;
        int listed = 0;
        for (const CashDrawerAmountInfoModel &row : drawer->cashDrawerAmountInfos())
            listed += row.transaction_type == type && row.amount == amount ? 1 : 0;
        // Exactly one: a list that was not refreshed gives 0, and a movement stored twice gives 2.
        return listed == 1;
    }

    QString m_type;
    int m_multiplier;
    double m_amount;
    std::pair<QString, Json> m_corrected;
    QPointer<CashDrawerController> drawer;
};

// Creates an expense of 6.75 on the add form. Its own post is found on the server by its creator,
// admin, and its success by the amount in the list.
class ExpensePage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("Expense/save"); }
    QString checkPath() const override { return QStringLiteral("Expense"); }
    QStringList entities() const override { return { QStringLiteral("Expense") }; }
    bool open() override
    {
        if (!expense_fixture::startStation(station))
            return false;
        page = expense_fixture::startController(station);
        if (!page)
            return false;
        fill();
        return true;
    }
    void press() override
    {
        if (page)
            page->onSaveExpense();
    }
    // The form stays while its post is not known: pressed again, else opened again.
    void retry() override
    {
        if (!formOpen())
            fill();
        press();
    }
    int records() const override { return rowsOf(m_amount); }
    int made() const override { return rowsOf(std::nullopt); }
    bool endedAsSaved() const override { return endedWith(m_amount, saidSaved(ui(), "save_success")); }
    bool keyedPerForm() const override { return true; }
    // An expense of 20.00 in a form opened afresh.
    void openAnotherAfresh() override
    {
        // Going back leaves the earlier form without saving it; the new form then starts from its
        // own entries and the amount 20.00.
        if (formOpen())
            ui().back();
        fill(QStringLiteral("20.00"));
    }
    void pressOther() override { press(); }
    int otherRecords() const override { return rowsOf(20.0); }
    bool endedAsSavedOther() const override { return endedWith(20.0, saidSinceKeying("save_success")); }
    // The other station edits the expense on its own expense page.
    bool changeElsewhere(const QString &what) override
    {
        // The newest expense made by admin is taken as the one this page posted, deleted or not,
        // so rows by other creators are passed over.
        const Json *row
            = newestRow(QStringLiteral("Expense"), [](const Json &e) { return has(e, "created_by", "admin"); });
        if (!row)
            return false;
        // The expectation is set to the same 7.00 that the other station types below; the two must
        // be changed together.
        if (what == u"amount")
            m_amount = 7.0;
        return editExpenseElsewhere(
            QString::fromStdString(row->value("id", std::string())), [&what](ExpenseController &other) {
                if (what == u"amount")
                    other.onAmountValueChanged(QStringLiteral("7.00"));
                else
                    other.onNoteValueChanged(QStringLiteral("Paid by dara"));
            });
    }
    int madeEver() const override
    {
        return countRows(bo(), QStringLiteral("Expense"), [](const Json &) { return true; });
    }
    QString keptKind() const override { return QStringLiteral("expense"); }
    QString noteHeld() const override
    {
        const Json *row
            = newestRow(QStringLiteral("Expense"), [](const Json &e) { return has(e, "created_by", "admin"); });
        return row && row->value("note", Json()).is_string() ? QString::fromStdString(row->value("note", std::string()))
                                                             : QString();
    }
    bool typeWithBlanks() override
    {
        // One blank stands after the note and one before the reference, so both ends of a text are
        // covered.
        page->onNoteValueChanged(QStringLiteral("Paid to the plumber "));
        page->onItemReferenceValueChanged(QStringLiteral(" R-17"));
        return true;
    }
    bool correct() override
    {
        // records() compares with m_amount, so it must follow the text typed on the next line.
        m_amount = 7.75;
        page->onAmountValueChanged(QStringLiteral("7.75"));
        return true;
    }
    bool correctField(const QString &field) override
    {
        // As for a movement, the field's name doubles as the row's key in holdsCorrection(), so a
        // name such as paymen_type_id must keep this spelling.
        m_corrected = { field, Json() };
        if (field == u"amount")
            return correct();
        const std::vector<ExpenseCategoryModel> &categories = App::expenseCategoryList;
        if (field == u"expense_category_id" && categories.size() > 1) {
            // An item belongs to a category, so the new category is chosen first and then an item
            // of its own; the item of the old category would not fit it.
            page->onExpenseCaetgoryAddSeletedValueChanged(categories[1]);
            page->onExpenseItemAddSeletedValueChanged(categories[1].expense_items->front());
            m_corrected.second = categories[1].id->toStdString();
        } else if (field == u"expense_item_id" && categories.front().expense_items->size() > 1) {
            // The category stays the one fill() chose and only its second item is taken. With a
            // single item there is nothing to change to, and the answer is false.
            page->onExpenseItemAddSeletedValueChanged((*categories.front().expense_items)[1]);
            m_corrected.second = (*categories.front().expense_items)[1].id->toStdString();
        } else if (field == u"paymen_type_id" || field == u"currency_id") {
            // Card, in dollars; riel cash, in another currency.
            for (const PaymentTypeModel &p : App::paymentTypeList) {
                // The form's currency is changed through its payment type: type 2 is chosen and
                // the row is then expected to hold that type's currency, while for the payment
                // type itself the row must hold 3.
                if (p.id == (field == u"paymen_type_id" ? 3 : 2)) {
                    page->onExpensePaymentTypeSeletedValueChanged(p);
                    m_corrected.second = field == u"paymen_type_id" ? Json(3) : Json(*p.currency_id);
                }
            }
        } else if (field == u"expense_by") {
            for (const UserModel &u : App::userList) {
                if (u.username == QStringLiteral("dara"))
                    page->onSelectUserAddExpense(u);
            }
            m_corrected.second = "dara";
        } else if (field == u"note") {
            page->onNoteValueChanged(QStringLiteral("Corrected here"));
            m_corrected.second = "Corrected here";
        } else if (field == u"reference_number") {
            page->onItemReferenceValueChanged(QStringLiteral("R-99"));
            m_corrected.second = "R-99";
        } else {
            return false;
        }
        // The value stays null when no payment type matched, so false tells that the form was not
        // changed.
        return !m_corrected.second.is_null();
    }
    bool holdsCorrection() const override
    {
        // The corrected amount is already part of records(), and with no correction made there is
        // nothing to compare.
        if (m_corrected.first.isEmpty() || m_corrected.first == u"amount")
            return true;
        const Json *row
            = newestRow(QStringLiteral("Expense"), [](const Json &e) { return has(e, "created_by", "admin"); });
        return row && has(*row, m_corrected.first.toStdString().c_str(), m_corrected.second);
    }

private:
    bool formOpen() const { return ui().routeStack().contains(expense_routes::addScreen); }
    void fill(const QString &amount = QStringLiteral("6.75"))
    {
        // The form is opened first, then filled with the category before its item. These choices
        // are also the starting point that correctField() departs from by taking a second category
        // or item.
        page->onAddExpensePress();
        const ExpenseCategoryModel category = App::expenseCategoryList.front();
        page->onExpenseCaetgoryAddSeletedValueChanged(category);
        page->onExpenseItemAddSeletedValueChanged(category.expense_items->front());
        page->onExpensePaymentTypeSeletedValueChanged(App::paymentTypeList.front());
        page->onSelectUserAddExpense(App::currentUser);
        page->onAmountValueChanged(amount);
    }
    int rowsOf(std::optional<double> amount) const
    {
        // Without an amount every live expense counts, which is what made() needs to show a second
        // row whatever its amount.
        return countRows(bo(), QStringLiteral("Expense"),
            [amount](const Json &e) { return !has(e, "is_deleted", true) && (!amount || has(e, "amount", *amount)); });
    }
    // The form is gone, the save was told a success, and the list shows the expense once.
    bool endedWith(double amount, bool told) const
    {
        if (!page || formOpen() || !told)
            return false;
        int listed = 0;
        for (const ExpenseModel &e : page->expenseList())
            listed += e.amount == amount ? 1 : 0;
        // The list is matched by amount alone, so the 6.75, 7.00, 7.75 and 20.00 used by this page
        // must stay different from one another.
        return listed == 1;
    }

    double m_amount = 6.75;
    std::pair<QString, Json> m_corrected;
    QPointer<ExpenseController> page;
};

// The page keeps a reference to the station, so the station must outlive it. The page comes back
// neither prepared nor opened, and a kind not named here gives a null pointer, which the caller
// has to test for.
inline std::unique_ptr<Page> pageFor(const QString &kind, Station &s)
{
    if (kind == u"working day")
        return std::make_unique<WorkingDayPage>(s);
    if (kind == u"cashier shift")
        return std::make_unique<CashierShiftPage>(s);
    if (kind == u"counted cash")
        return std::make_unique<CountedCashPage>(s);
    // Money in has the multiplier 1, and the out and deposit kinds below have -1. The three
    // amounts differ, so a row of one kind is not mistaken for another's by its amount.
    if (kind == u"cash in")
        return std::make_unique<MovementPage>(s, QStringLiteral("Cash In"), 1, 7.25);
    if (kind == u"cash out")
        return std::make_unique<MovementPage>(s, QStringLiteral("Cash Out"), -1, 3.5);
    if (kind == u"cash deposit")
        return std::make_unique<MovementPage>(s, QStringLiteral("Cash Deposit"), -1, 4.5);
    if (kind == u"expense")
        return std::make_unique<ExpensePage>(s);
    if (kind == u"customer by code")
        return std::make_unique<CustomerPage>(s, QStringLiteral("LA-7"));
    if (kind == u"numbered customer")
        return std::make_unique<CustomerPage>(s, QString());
    if (kind == u"note")
        return std::make_unique<NotePage>(s);
    if (kind == u"top-up")
        return std::make_unique<TopUpPage>(s);
    if (kind == u"refund")
        return std::make_unique<RefundPage>(s);
    if (kind == u"takeaway paid from the pending orders")
        return std::make_unique<PendingTakeawayPage>(s);
    if (kind == u"open item name")
        return std::make_unique<OpenItemNamePage>(s);
    // The edit kinds share a class and differ only in the field passed, whose text must be one the
    // class compares with: a misspelt one would be edited as the amount.
    if (kind == u"expense edit, its note")
        return std::make_unique<ExpenseEditPage>(s, QStringLiteral("note"));
    if (kind == u"expense edit, its payment type")
        return std::make_unique<ExpenseEditPage>(s, QStringLiteral("payment type"));
    if (kind == u"expense edit, its amount")
        return std::make_unique<ExpenseEditPage>(s, QStringLiteral("amount"));
    if (kind == u"cash in edit, its note")
        return std::make_unique<MovementEditPage>(s, QStringLiteral("note"));
    if (kind == u"cash in edit, its amount")
        return std::make_unique<MovementEditPage>(s, QStringLiteral("amount"));
    return nullptr;
}

} // namespace lost_answer_pages
