/*
 * Two pages edit a row the back office already holds and judge the save by what that row then
 * says. prepare() puts the row there, open() loads the controller and goes through edit(), which
 * finds the row in the controller's list, opens its form and changes the one field named by
 * m_field, and press() posts it. records() looks the same row up by id and answers 1 when the
 * changed field holds the new value, so a lost edit counts 0 although the row exists. The expected
 * amount lives in m_amount and moves when the form is corrected.
 */
#pragma once

// The edit pages of the lost-answer test: a saved expense or cash-in edited on its form, only in a field another
// station may also change (a note, a payment type) or in its amount. An edit is found only when every field it
// changed is on the server: one that never reached it is never told saved.

#include "lost_answer_page.h"
#include "plain_post_pages.h"

namespace lost_answer_pages {

// The shift's expense of 10 (the fixture's first), its note, its payment type or its amount (12) changed.
class ExpenseEditPage : public Page
{
public:
    // The field is matched by its text: "note" and "payment type" have branches of their own and
    // anything else is handled as the amount, though correct() takes only "amount" itself.
    ExpenseEditPage(Station &s, QString field) : Page(s), m_field(std::move(field)) { }
    QString savePath() const override { return QStringLiteral("Expense/save"); }
    QString checkPath() const override { return QStringLiteral("Expense"); }
    QStringList entities() const override { return { QStringLiteral("Expense") }; }
    bool prepare() override
    {
        expense_fixture::addExpenses(bo(), 1);
        return true;
    }
    bool open() override
    {
        if (!expense_fixture::startStation(station))
            return false;
        page = expense_fixture::startController(station);
        return page && edit();
    }
    void press() override
    {
        // The QPointer is null once the controller is destroyed, so a press after that does
        // nothing.
        if (page)
            page->onSaveExpense();
    }
    // The form stays while its post is not known: pressed again, else opened again.
    void retry() override
    {
        if (!formOpen())
            edit();
        press();
    }
    // The row is there before and after the save, so its presence proves nothing and only the new
    // value counts. The amount page asks for 12, or for 15 after correct().
    int records() const override
    {
        const Json *row = expenseRow();
        if (!row)
            return 0;
        if (m_field == u"note")
            return has(*row, "note", kNote) ? 1 : 0;
        if (m_field == u"payment type")
            return has(*row, "paymen_type_id", kCard) ? 1 : 0;
        return has(*row, "amount", m_amount) ? 1 : 0;
    }
    // Live expenses, whatever they hold. An edit must leave this number as it was: one more would
    // mean the edit was stored as a new expense.
    int made() const override
    {
        return countRows(bo(), QStringLiteral("Expense"), [](const Json &e) { return !has(e, "is_deleted", true); });
    }
    bool isEdit() const override { return true; }
    bool endedAsSaved() const override
    {
        // A success told over a row that still has its old value is not enough: records() is then
        // 0 and the save does not count as ended.
        return page && !formOpen() && saidSaved(ui(), "save_success") && records() == 1;
    }
    bool correct() override
    {
        if (m_field != u"amount")
            return false;
        // The expectation moves together with the typed text: from here a row left at 12 counts 0.
        m_amount = 15.0;
        page->onAmountValueChanged(QStringLiteral("15"));
        return true;
    }
    // The cashier deletes the expense from the list, confirming it.
    bool pressDelete() override
    {
        for (const ExpenseModel &e : page->expenseList()) {
            // Ids are compared without regard to case, so the same id written in capitals on one
            // side still matches.
            if (e.id.value_or(QString()).compare(kId(), Qt::CaseInsensitive) != 0)
                continue;
            page->onDeletePressed(e);
            // The last confirmation asked is taken as this deletion's, and only its yes action is
            // run. True means the expense was listed and its delete pressed; whether the server
            // holds the deletion is for deletedWithEdit() to tell.
            if (!ui().confirms.isEmpty() && ui().confirms.last().actions) {
                for (const DialogAction &a : *ui().confirms.last().actions) {
                    if (a.label == translate(QStringLiteral("yes")))
                        a.onPressed();
                }
            }
            return true;
        }
        return false;
    }
    bool deletedWithEdit() const override
    {
        const Json *row = expenseRow();
        // Only the note edit is looked for beside the deletion; for the payment type and the
        // amount the deleted mark alone decides.
        return row && has(*row, "is_deleted", true) && (m_field != u"note" || has(*row, "note", kNote));
    }

private:
    static QString kId() { return QString::fromStdString(expense_fixture::expenseRow(1)["id"].get<std::string>()); }
    static constexpr const char *kNote = "Paid in cash";
    static constexpr int kCard = 3;
    bool formOpen() const { return ui().routeStack().contains(expense_routes::addScreen); }
    const Json *expenseRow() const
    {
        return rowOf(bo(), QStringLiteral("Expense"),
            QString::fromStdString(expense_fixture::expenseRow(1)["id"].get<std::string>()));
    }
    // Used for the first opening and for each reopening. It types the current m_amount, so a form
    // opened again after correct() gets 15, not 12. False when the expense is not listed or its
    // form did not open.
    bool edit()
    {
        std::optional<ExpenseModel> listed;
        for (const ExpenseModel &e : page->expenseList()) {
            if (e.id
                && e.id->compare(QString::fromStdString(expense_fixture::expenseRow(1)["id"].get<std::string>()),
                       Qt::CaseInsensitive)
                    == 0)
                listed = e;
        }
        if (!listed)
            return false;
        page->onEditPresed(*listed);
        if (m_field == u"note") {
            page->onNoteValueChanged(QString::fromLatin1(kNote));
        } else if (m_field == u"payment type") {
            // The form takes a whole payment type, not an id, so the loaded list is searched for
            // it. Without a match the form stays open with its payment type unchanged.
            for (const PaymentTypeModel &p : App::paymentTypeList) {
                if (p.id == kCard)
                    page->onExpensePaymentTypeSeletedValueChanged(p);
            }
        } else {
            page->onAmountValueChanged(QString::number(m_amount));
        }
        return formOpen();
    }

    QString m_field;
    double m_amount = 12.0;
    QPointer<ExpenseController> page;
};

// The shift's cash-in of 7.25 (DeleteMovementPage's), its note or its amount (8.50) changed.
class MovementEditPage : public Page
{
public:
    MovementEditPage(Station &s, QString field) : Page(s), m_field(std::move(field)) { }
    QString savePath() const override { return QStringLiteral("CashDrawerAmount/Save"); }
    QString checkPath() const override { return QStringLiteral("GetData"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    bool prepare() override
    {
        // The helper page lives only for this call, but it works on the same station, so the row
        // it puts in the back office stays for open() to list.
        DeleteMovementPage rows(station);
        return rows.prepare();
    }
    bool open() override
    {
        drawer = openDrawer();
        return drawer && edit();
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
            edit();
        press();
    }
    int records() const override
    {
        const Json *row = movement();
        if (!row)
            return 0;
        // The deleted mark is not looked at, and deletedWithEdit() depends on that: an edited row
        // still counts 1 after it is deleted.
        return (m_field == u"note" ? has(*row, "note", kNote) : has(*row, "amount", m_amount)) ? 1 : 0;
    }
    int made() const override
    {
        return countRows(bo(), QStringLiteral("CashDrawerAmount"),
            [](const Json &r) { return has(r, "transaction_type_name", "Cash In") && !has(r, "is_deleted", true); });
    }
    bool isEdit() const override { return true; }
    bool endedAsSaved() const override
    {
        return drawer && !ui().isDialogOpen() && saidSaved(ui(), "edit_success") && records() == 1;
    }
    bool correct() override
    {
        if (m_field != u"amount")
            return false;
        // Both lines must name the same amount, as records() compares the row with m_amount and
        // not with the text typed.
        m_amount = 9.75;
        drawer->onAmountValueChanged(QStringLiteral("9.75"));
        return true;
    }
    // The cashier deletes the movement from the statement, as listed there.
    bool pressDelete() override
    {
        for (const CashDrawerAmountInfoModel &row : drawer->cashDrawerAmountInfos()) {
            if (row.id.value_or(QString()).compare(DeleteMovementPage::kMovement, Qt::CaseInsensitive) == 0) {
                // The controller's delete is called directly, so there is no confirmation to
                // answer here, unlike on the expense page.
                drawer->_onApiDelete(row, QString());
                return true;
            }
        }
        return false;
    }
    bool deletedWithEdit() const override
    {
        const Json *row = movement();
        return row && has(*row, "is_deleted", true) && records() == 1;
    }

private:
    static constexpr const char *kNote = "From the safe";
    const Json *movement() const
    {
        return rowOf(bo(), QStringLiteral("CashDrawerAmount"), DeleteMovementPage::kMovement);
    }
    // The loop ends at the one matching row, and the answer is whether its dialog opened; false
    // also when the statement does not list the movement.
    bool edit()
    {
        for (const CashDrawerAmountInfoModel &row : drawer->cashDrawerAmountInfos()) {
            if (row.id.value_or(QString()).compare(DeleteMovementPage::kMovement, Qt::CaseInsensitive) != 0)
                continue;
            drawer->onEditPressed(row);
            if (m_field == u"note")
                drawer->onNoteValueChanged(QString::fromLatin1(kNote));
            else
                drawer->onAmountValueChanged(QString::number(m_amount));
            return ui().isDialogOpen();
        }
        return false;
    }

    QString m_field;
    double m_amount = 8.5;
    QPointer<CashDrawerController> drawer;
};

} // namespace lost_answer_pages
