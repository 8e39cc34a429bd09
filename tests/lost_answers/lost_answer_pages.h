#pragma once

// The pages of the lost-answer test: for each kind of record the back-office pages create, how its page is
// opened and filled in on a station of the test back office, its save press, how many of its records the
// server holds, and how the page looks after a save that went through.

#include "lost_answer_page.h"
#include "lost_answer_voucher_pages.h"

namespace lost_answer_pages {
class WorkingDayPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("WorkingDay/Save"); }
    QString checkPath() const override { return QStringLiteral("workingday"); }
    QStringList entities() const override
    {
        return { QStringLiteral("WorkingDay"), QStringLiteral("CashDrawerAmount") };
    }
    bool prepare() override
    {
        if (bo().listen() == 0)
            return false;
        closeFixturePeriod(bo());
        return true;
    }
    bool open() override
    {
        if (!startInPeriod())
            return false;
        page = Registry::instance().put<StartWorkingDayController>();
        if (!waitUntil([this] { return !page->isLoading(); }))
            return false;
        page->onCurrencyValueChanged(0, QStringLiteral("75"));
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        return true;
    }
    void press() override
    {
        if (page)
            page->onStartWorkingDayPressed();
    }
    int records() const override
    {
        return countRows(bo(), QStringLiteral("WorkingDay"), [](const Json &d) { return has(d, "is_closed", false); });
    }
    bool endedAsSaved() const override
    {
        return !Registry::instance().isRegistered<StartWorkingDayController>() && said(ui(), "working_day_was_started")
            && !histories(bo(), QStringLiteral("Start Working Day")).isEmpty();
    }

private:
    QPointer<StartWorkingDayController> page;
};

class CashierShiftPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("CashierShift/Save"); }
    QString checkPath() const override { return QStringLiteral("workingday"); }
    QStringList entities() const override { return { QStringLiteral("CashierShift") }; }
    bool prepare() override
    {
        if (bo().listen() == 0)
            return false;
        for (Json &s : bo().collection(QStringLiteral("CashierShift")))
            s["is_closed"] = true;
        return true;
    }
    bool open() override
    {
        if (!startInPeriod() || !QTest::qWaitFor([] { return !App::shiftList.empty(); }, 10000))
            return false;
        page = Registry::instance().put<StartCashierShiftController>();
        return waitUntil([this] { return !page->isLoading(); });
    }
    void press() override
    {
        if (page)
            page->onStartCashierPressed();
    }
    int records() const override
    {
        return countRows(
            bo(), QStringLiteral("CashierShift"), [](const Json &s) { return has(s, "is_closed", false); });
    }
    bool endedAsSaved() const override
    {
        return !Registry::instance().isRegistered<StartCashierShiftController>()
            && said(ui(), "cashier_shift_was_started");
    }

private:
    QPointer<StartCashierShiftController> page;
};

class CountedCashPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("CashDrawerAmount/Multiple"); }
    QString checkPath() const override { return QStringLiteral("GetData"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    bool open() override
    {
        page = openShiftClose();
        return page;
    }
    void press() override
    {
        if (page)
            page->onOffShiftPressed();
    }
    // The counted dollars of the fixture's shift: one row per stored count.
    int records() const override
    {
        return countRows(bo(), QStringLiteral("CashDrawerAmount"), [](const Json &r) {
            return has(r, "transaction_type_name", "Closed Amount") && has(r, "currency_id", 1)
                && has(r, "cashier_shift_id", backoffice::kCashierShiftId);
        });
    }
    bool endedAsSaved() const override
    {
        return !Registry::instance().isRegistered<CloseCashierShiftController>()
            && said(ui(), "cashier_shift_was_closed")
            && bo().requestsTo(QStringLiteral("CashierShift/Save")).size() == 1;
    }

private:
    QPointer<CloseCashierShiftController> page;
};

class MovementPage : public Page
{
public:
    MovementPage(Station &s, QString type, int multiplier, double amount)
        : Page(s), m_type(std::move(type)), m_multiplier(multiplier), m_amount(amount)
    {
    }
    QString savePath() const override { return QStringLiteral("CashDrawerAmount/Save"); }
    QString checkPath() const override { return QStringLiteral("GetData"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    bool open() override
    {
        if (!startInPeriod())
            return false;
        drawer = Registry::instance().put<CashDrawerController>();
        if (!waitUntil([this] { return !drawer->isLoading(); }, 10000))
            return false;
        fill();
        return ui().isDialogOpen();
    }
    void press() override
    {
        if (drawer)
            drawer->onAcceptPressed();
    }
    void retry() override
    {
        fill();
        press();
    }
    int records() const override
    {
        const Json type = m_type.toStdString();
        const double amount = m_amount;
        return countRows(bo(), QStringLiteral("CashDrawerAmount"),
            [&](const Json &r) { return has(r, "transaction_type_name", type) && has(r, "amount", amount); });
    }
    bool endedAsSaved() const override
    {
        if (!drawer || ui().isDialogOpen() || !said(ui(), "success"))
            return false;
        int listed = 0;
        for (const CashDrawerAmountInfoModel &row : drawer->cashDrawerAmountInfos())
            listed += row.transaction_type == m_type && row.amount == m_amount ? 1 : 0;
        return listed == 1;
    }

private:
    void fill()
    {
        drawer->onAddCashDrawerAmount(m_type, m_multiplier);
        drawer->onCurrencySeletedValueChanged(App::currencyList.front());
        drawer->onAmountValueChanged(QString::number(m_amount));
    }

    QString m_type;
    int m_multiplier;
    double m_amount;
    QPointer<CashDrawerController> drawer;
};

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
    void retry() override
    {
        fill();
        press();
    }
    int records() const override
    {
        return countRows(bo(), QStringLiteral("Expense"), [](const Json &e) { return has(e, "amount", 6.75); });
    }
    // The form is gone, the save was a success, and the list shows the expense once.
    bool endedAsSaved() const override
    {
        if (!page || ui().routeStack().contains(expense_routes::addScreen) || !said(ui(), "save_success"))
            return false;
        int listed = 0;
        for (const ExpenseModel &e : page->expenseList())
            listed += e.amount == 6.75 ? 1 : 0;
        return listed == 1;
    }

private:
    void fill()
    {
        page->onAddExpensePress();
        const ExpenseCategoryModel category = App::expenseCategoryList.front();
        page->onExpenseCaetgoryAddSeletedValueChanged(category);
        page->onExpenseItemAddSeletedValueChanged(category.expense_items->front());
        page->onExpensePaymentTypeSeletedValueChanged(App::paymentTypeList.front());
        page->onSelectUserAddExpense(App::currentUser);
        page->onAmountValueChanged(QStringLiteral("6.75"));
    }

    QPointer<ExpenseController> page;
};

class CustomerPage : public Page
{
public:
    CustomerPage(Station &s, QString code) : Page(s), m_code(std::move(code)) { }
    QString savePath() const override { return QStringLiteral("customer/Save"); }
    QString checkPath() const override { return QStringLiteral("customer"); }
    QStringList entities() const override { return { QStringLiteral("Customer") }; }
    bool open() override
    {
        if (!station.start() || !QCoro::waitFor(locator().get<ILoadDataService>().getCustomerGroupList()))
            return false;
        App::authUserName = QStringLiteral("admin");
        page = Registry::instance().put<CustomerDetailController>();
        page->onNameEnValueChanged(QStringLiteral("Lost Answer Guest"));
        page->onCodeValueChanged(m_code);
        page->onCustomerGroupSeletedValueChanged(App::customerGroupList.front());
        return true;
    }
    void press() override
    {
        if (page)
            page->onSaveCustomerPressed();
    }
    void tryAgain() override
    {
        if (page)
            page->onNameEnValueChanged(QStringLiteral("Lost Answer Guest Jr"));
        press();
    }
    int records() const override
    {
        return countRows(bo(), QStringLiteral("Customer"),
            [](const Json &c) { return c.value("customer_name_en", std::string()).starts_with("Lost Answer Guest"); });
    }
    bool endedAsSaved() const override
    {
        return page && page->currentCustomer() && !uuid::isEmpty(page->currentCustomer()->id.value_or(uuid::kEmpty))
            && said(ui(), "save_success");
    }

private:
    QString m_code;
    QPointer<CustomerDetailController> page;
};

class NotePage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("Note/Save"); }
    QString checkPath() const override { return QStringLiteral("Note"); }
    QStringList entities() const override { return { QStringLiteral("Note") }; }
    bool open() override
    {
        if (!station.start())
            return false;
        page = Registry::instance().put<NoteController>();
        QCoro::waitFor(page->onInitState(1, QString(), 0));
        page->onCreateNewNotePressed();
        return ui().isDialogOpen();
    }
    void press() override
    {
        if (page)
            page->onNewNoteSaved(QStringLiteral("Leave at the door"));
    }
    void retry() override
    {
        page->onCreateNewNotePressed();
        press();
    }
    int records() const override
    {
        return countRows(
            bo(), QStringLiteral("Note"), [](const Json &n) { return has(n, "note", "Leave at the door"); });
    }
    bool endedAsSaved() const override
    {
        return page && !ui().isDialogOpen() && page->selectedTexts() == QStringList({ "Leave at the door" })
            && said(ui(), "success");
    }

private:
    QPointer<NoteController> page;
};

// An open item's name, saved as the sale screen saves it before it adds the line.
class OpenItemNamePage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("Note/Save"); }
    QString checkPath() const override { return QStringLiteral("Note"); }
    QStringList entities() const override { return { QStringLiteral("Note") }; }
    bool open() override
    {
        m_busy = false;
        if (!station.start())
            return false;
        m_screen = Registry::instance().put<SaleOpenItemController>();
        return true;
    }
    // As the sale screen's accept: one at a time.
    void press() override
    {
        if (!m_busy)
            accept();
    }
    int records() const override
    {
        return countRows(bo(), QStringLiteral("Note"), [](const Json &n) {
            return has(n, "category_note_id", SaleOpenItemController::openItemCategory)
                && has(n, "note", "Soup of the day");
        });
    }
    bool endedAsSaved() const override { return m_saved && !m_busy; }

private:
    QCoro::Task<void> accept()
    {
        m_busy = true;
        m_saved = co_await SaleOpenItemController::saveName(401, QStringLiteral("Soup of the day"), m_screen.data());
        m_busy = false;
    }

    bool m_busy = false;
    bool m_saved = false;
    QPointer<SaleOpenItemController> m_screen; // the open item page, gone with the station's controllers
};

inline std::unique_ptr<Page> pageFor(const QString &kind, Station &s)
{
    if (kind == u"working day")
        return std::make_unique<WorkingDayPage>(s);
    if (kind == u"cashier shift")
        return std::make_unique<CashierShiftPage>(s);
    if (kind == u"counted cash")
        return std::make_unique<CountedCashPage>(s);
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
    if (kind == u"open item name")
        return std::make_unique<OpenItemNamePage>(s);
    return nullptr;
}

} // namespace lost_answer_pages
