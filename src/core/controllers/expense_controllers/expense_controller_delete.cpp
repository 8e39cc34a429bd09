// Deleting an expense: the gates, the reason or the confirmation, and the save of the record marked
// deleted. The deletion fields live on a copy until its save succeeds, so a delete declined or failed
// never leaves the listed record marked deleted for a later edit to send.

#include "core/app/app.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/writes/record_write.h"

#include <QPointer>

ExpenseModel ExpenseController::markDeleted(ExpenseModel expense, const QString &deletedBy)
{
    expense.deleted_date = clock_source::now();
    expense.is_deleted = true;
    expense.deleted_by = deletedBy;
    return expense;
}

void ExpenseController::onDeletePressed(const ExpenseModel &expense)
{
    QPointer<ExpenseController> self(this);
    if (App::settingValue(79) == QStringLiteral("1")) {
        App::authorized(
            [self, expense] {
                if (!self)
                    return;
                if (App::settingValue(81) == QStringLiteral("1"))
                    self->openDeleteReason(expense);
                else
                    self->showConfirmDelete(markDeleted(expense, App::authUserName));
            },
            QStringLiteral("delete_expense"));
        return;
    }
    if (!App::checkUserPermission(QStringLiteral("delete_expense"), App::expenseUser))
        return;
    showConfirmDelete(markDeleted(expense, App::expenseUserName));
}

void ExpenseController::openDeleteReason(ExpenseModel expense)
{
    if (m_reasonOpen || !ui_port::isInstalled())
        return;
    m_reasonOpen = true;
    QPointer<ExpenseController> self(this);
    auto open = [](QPointer<ExpenseController> self, ExpenseModel expense) -> QCoro::Task<void> {
        auto page = note_screen::open(
            kDeleteReasonCategory, expense.deleted_note.value_or(QString()),
            [self, expense](const QString &note) {
                if (!self)
                    return;
                ExpenseModel marked = markDeleted(expense, App::authUserName);
                marked.deleted_note = note;
                self->m_deleteSource = DeleteSource::Reason;
                self->_onDeleteExpense(marked);
            },
            0, true);
        co_await page;
        if (self)
            self->m_reasonOpen = false;
    };
    open(self, std::move(expense));
}

void ExpenseController::showConfirmDelete(const ExpenseModel &expense)
{
    QPointer<ExpenseController> self(this);
    DialogAction yes;
    yes.label = translate(QStringLiteral("yes"));
    yes.role = DialogAction::Role::Success;
    // The dialog stays until the reply: a success closes it, a failure leaves it for another try.
    yes.onPressed = [self, expense] {
        if (!self)
            return;
        self->m_deleteSource = DeleteSource::Confirm;
        self->_onDeleteExpense(expense);
    };
    DialogAction no;
    no.label = translate(QStringLiteral("no"));
    no.role = DialogAction::Role::Error;
    no.onPressed = [] { App::onCloseDialog(); };
    App::confirmDialogBox(translate(QStringLiteral("are_you_sure_you_want_to_delete_expense")), {},
        translate(QStringLiteral("delete_expense")), QList<DialogAction> { no, yes }); // yes on the right, as always
}

QCoro::Task<bool> ExpenseController::_onDeleteExpense(ExpenseModel expense)
{
    if (isPosting())
        co_return false;
    // The delete is compared on the server with the copy this station listed.
    m_formKey = record_write::formKey();
    m_readCopy = expense;
    editingExpense = std::move(expense);
    auto save = onSaveExpense(true);
    const bool saved = co_await save;
    co_return saved;
}
