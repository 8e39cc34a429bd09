#pragma once

// The pages of the two-station test: an edit, a delete or a close of a record that another station may change,
// delete or close between this station's read and its post. For each: how the page is opened on the record, its
// press, what the other station does, and what the server holds afterwards.

#include "expenses/expense_fixture.h"
#include "other_station.h"
#include "plain_post_pages.h"

namespace lost_answer_pages {

// A page that writes over a record of the server.
class OverPage : public PlainPage
{
public:
    using PlainPage::PlainPage;
    // Another station changes the record ("changed"), deletes it ("deleted") or closes it ("closed").
    virtual void elsewhere(const QString &what) = 0;
    // The server holds the record as the other station left it.
    virtual bool heldAsElsewhere(const QString &what) const = 0;
    // What the cashier is told when the post is refused.
    virtual QString told(const QString &what) const
    {
        return what == u"deleted" ? QStringLiteral("record_was_deleted_on_other_devices")
                                  : QStringLiteral("record_was_modified_on_other_devices");
    }
    // The posts this page may make, all of which must be left alone when the record changed.
    virtual QStringList savePaths() const { return { savePath() }; }
    bool endedAsSaved() const override { return done(); }
};

inline Json *expenseRowOf(BackOffice &bo)
{
    for (Json &row : bo.collection(QStringLiteral("Expense"))) {
        if (row.value("id", Json()) == expense_fixture::expenseRow(1)["id"])
            return &row;
    }
    return nullptr;
}

// The open shift's expense of 10, edited to 12 or deleted.
class ExpenseOverPage : public OverPage
{
public:
    ExpenseOverPage(Station &s, bool deletes) : OverPage(s), m_deletes(deletes) { }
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
        if (!page || page->expenseList().empty())
            return false;
        if (!m_deletes) {
            page->onEditPresed(page->expenseList().front());
            page->onAmountValueChanged(QStringLiteral("12"));
        }
        return true;
    }
    void press() override
    {
        if (!page)
            return;
        if (!m_deletes) {
            page->onSaveExpense();
            return;
        }
        page->onDeletePressed(page->expenseList().front());
        if (!ui().confirms.isEmpty() && ui().confirms.last().actions) {
            for (const DialogAction &a : *ui().confirms.last().actions) {
                if (a.label == translate(QStringLiteral("yes")))
                    a.onPressed();
            }
        }
    }
    // The other station edits the expense to 15 or deletes it, on its own expense page.
    void elsewhere(const QString &what) override
    {
        const QString id = QString::fromStdString(expense_fixture::expenseRow(1)["id"].get<std::string>());
        if (what == u"deleted")
            QVERIFY(deleteExpenseElsewhere(ui(), id));
        else
            QVERIFY(editExpenseElsewhere(
                id, [](ExpenseController &other) { other.onAmountValueChanged(QStringLiteral("15")); }));
    }
    bool heldAsElsewhere(const QString &what) const override
    {
        const Json *row = expenseRowOf(bo());
        if (what == u"deleted")
            return row && has(*row, "is_deleted", true);
        return row && has(*row, "amount", 15.0) && has(*row, "is_deleted", false)
            && has(*row, "station_id", kOtherStation.toStdString());
    }
    bool done() const override
    {
        const Json *row = expenseRowOf(bo());
        return row && (m_deletes ? has(*row, "is_deleted", true) : has(*row, "amount", 12.0));
    }

private:
    bool m_deletes;
    QPointer<ExpenseController> page;
};

// The shift's cash-in of 7.25 (DeleteMovementPage's), edited to 8.50 or deleted.
class MovementOverPage : public OverPage
{
public:
    MovementOverPage(Station &s, bool deletes) : OverPage(s), m_deletes(deletes) { }
    QString savePath() const override
    {
        return m_deletes ? QStringLiteral("CashDrawerAmount/delete") : QStringLiteral("CashDrawerAmount/Save");
    }
    QString checkPath() const override { return QStringLiteral("GetData"); }
    QStringList entities() const override { return { QStringLiteral("CashDrawerAmount") }; }
    bool prepare() override
    {
        DeleteMovementPage rows(station);
        return rows.prepare();
    }
    bool open() override
    {
        drawer = openDrawer();
        if (!drawer || !listed())
            return false;
        if (!m_deletes) {
            drawer->onEditPressed(*listed());
            drawer->onAmountValueChanged(QStringLiteral("8.5"));
        }
        return true;
    }
    void press() override
    {
        if (!drawer)
            return;
        if (m_deletes)
            drawer->_onApiDelete(*listed(), QString());
        else
            drawer->onAcceptPressed();
    }
    // The other station edits the cash-in to 9 or deletes it, on its own drawer page.
    void elsewhere(const QString &what) override
    {
        if (what == u"deleted")
            QVERIFY(deleteMovementElsewhere(DeleteMovementPage::kMovement));
        else
            QVERIFY(editMovementElsewhere(DeleteMovementPage::kMovement,
                [](CashDrawerController &other) { other.onAmountValueChanged(QStringLiteral("9")); }));
    }
    bool heldAsElsewhere(const QString &what) const override
    {
        const Json *row = rowOf();
        if (what == u"deleted")
            return row && has(*row, "is_deleted", true);
        return row && has(*row, "amount", 9.0) && !has(*row, "is_deleted", true);
    }
    bool done() const override
    {
        const Json *row = rowOf();
        return row && (m_deletes ? has(*row, "is_deleted", true) : has(*row, "amount", 8.5));
    }

private:
    Json *rowOf() const
    {
        return const_cast<Json *>(
            lost_answer_pages::rowOf(bo(), QStringLiteral("CashDrawerAmount"), DeleteMovementPage::kMovement));
    }
    std::optional<CashDrawerAmountInfoModel> listed() const
    {
        for (const CashDrawerAmountInfoModel &row : drawer->cashDrawerAmountInfos()) {
            if (row.id.value_or(QString()).compare(DeleteMovementPage::kMovement, Qt::CaseInsensitive) == 0)
                return row;
        }
        return std::nullopt;
    }

    bool m_deletes;
    QPointer<CashDrawerController> drawer;
};

// The shift's close with 120 counted, the shift closed meanwhile by another station with its own count.
class ShiftCloseOverPage : public OverPage
{
public:
    using OverPage::OverPage;
    QString savePath() const override { return QStringLiteral("CashierShift/Save"); }
    QString checkPath() const override { return QStringLiteral("CashierShift"); }
    QStringList entities() const override { return { QStringLiteral("CashierShift") }; }
    QStringList savePaths() const override
    {
        return { QStringLiteral("CashDrawerAmount/Multiple"), QStringLiteral("CashierShift/Save") };
    }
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
    void elsewhere(const QString &) override
    {
        Json &shift = *const_cast<Json *>(rowOf(bo(), QStringLiteral("CashierShift"), close_fixture::kShift));
        shift["is_closed"] = true;
        shift["close_amount"] = 95.0;
        shift["close_note"] = "Counted by dara";
        shift["closed_by"] = "dara";
    }
    bool heldAsElsewhere(const QString &) const override
    {
        const Json *shift = rowOf(bo(), QStringLiteral("CashierShift"), close_fixture::kShift);
        const int counted = countRows(bo(), QStringLiteral("CashDrawerAmount"),
            [](const Json &r) { return has(r, "transaction_type_name", "Closed Amount"); });
        return shift && has(*shift, "close_amount", 95.0) && has(*shift, "close_note", "Counted by dara")
            && has(*shift, "closed_by", "dara") && counted == 0;
    }
    QString told(const QString &) const override { return QStringLiteral("cashier_shift_was_closed_not_saved"); }
    bool done() const override
    {
        const Json *shift = rowOf(bo(), QStringLiteral("CashierShift"), close_fixture::kShift);
        return shift && has(*shift, "is_closed", true) && has(*shift, "close_amount", 120.0);
    }

private:
    QPointer<CloseCashierShiftController> page;
};

} // namespace lost_answer_pages
