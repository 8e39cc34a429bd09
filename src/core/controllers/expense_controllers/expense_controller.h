#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/list_controllers/list_summary_loader.h"
#include "core/controllers/list_controllers/paged_list_loader.h"
#include "core/models/auth_models/user_model.h"
#include "core/models/date_time.h"
#include "core/models/expense_models/expense_category_model.h"
#include "core/models/expense_models/expense_item_model.h"
#include "core/models/expense_models/expense_model.h"
#include "core/models/setting_models/payment_type_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class RefreshController;

// The one controller behind every expense view: the paged list of this station's expenses with its
// filters, chips, keyword and totals; the detail page; adding, editing and deleting an expense.
//
// Filters keep the choices being made in the panel (pending*) apart from those in force (filter*);
// applying the panel copies the one into the other and reads page 1 again.
class ExpenseController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // Material Icons "sync", the synchronize entry of the window menu.
    // The note category of the reasons for deleting an expense.
    static constexpr int kDeleteReasonCategory = 16;

    ExpenseController();
    ~ExpenseController() override;

    Observable<bool> isLoading { false };
    Observable<bool> isShowSearch { false };
    Observable<QString> title { QStringLiteral("expense") };
    Observable<QString> keyword;
    bool isFromDetail = false;
    Observable<std::optional<ExpenseItemModel>> filterItem;
    Observable<std::optional<ExpenseCategoryModel>> filterCategory;
    Observable<std::optional<UserModel>> filterUser;
    Observable<std::optional<ExpenseItemModel>> pendingItem;
    Observable<std::optional<ExpenseCategoryModel>> pendingCategory;
    Observable<std::optional<UserModel>> pendingUser;
    Observable<std::optional<ExpenseModel>> editingExpense;
    Observable<std::optional<ExpenseItemModel>> formItem;
    Observable<std::optional<ExpenseCategoryModel>> formCategory;
    Observable<std::optional<PaymentTypeModel>> formPaymentType;
    Observable<std::optional<UserModel>> formUser;
    Observable<std::optional<ExpenseModel>> selectedExpense;
    Observable<int> totalExpense { 0 };
    Observable<double> totalExpenseAmount { 0.0 };
    // The next page to read, counted from 1.
    Observable<int> page { 1 };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<std::vector<ExpenseModel>> expenseList;
    Observable<std::vector<ExpenseItemModel>> filterItemList;
    Observable<std::vector<UserModel>> filterUserList;
    Observable<std::vector<ExpenseCategoryModel>> filterCategoryList;
    RefreshController *refreshController = nullptr;
    Observable<DateTime> startDate;
    Observable<DateTime> endDate;
    // The range chosen in the panel, not yet applied: one day or the first and last day.
    Observable<std::vector<DateTime>> dateRanges;

    void onInit() override;
    QCoro::Task<void> onInitState();

    // --- list, summary and window menu (expense_controller.cpp)
    // Reads the page that `page` names. Gives false when the read failed, was refused or a later read
    // took its place.
    QCoro::Task<bool> loadExpense(bool isReplace = true);
    QString getFilter() const;
    // The query of the page that `page` names; nothing when an applied id cannot go into a filter.
    std::optional<QString> expenseQuery() const;
    // The parameter text of "sp_get_expense_summary".
    QString summaryParameter() const;
    QCoro::Task<void> loadExpenseSummary();
    QCoro::Task<void> expenseOnRefresh();
    QCoro::Task<void> expenseOnLoadMore();
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);

    // --- panel, chips, keyword and navigation (expense_controller_filters.cpp)
    void onSelectExpenseCategory(const ExpenseCategoryModel &category);
    void onSelectItem(const ExpenseItemModel &item);
    void onSelectUser(const UserModel &user);
    QCoro::Task<void> showDatePicker();
    void onFilterClick();
    void onDeleteDateFilter();
    void onDeleteExpenseCategoryFilter();
    void onDeleteExpenseItemFilter();
    void onDeleteUserFilter();
    void onClearAllFilter();
    // A settled change of the search text (or the keyboard's result): the keyword, then page 1 again.
    void onSearchChanged(const QString &text);
    void onSearchKeyboardShow();
    void onShowSearchClick();
    void onOpenBottomSheetClick();
    void onDetailPressed(const ExpenseModel &expense);
    // A row's menu: "edit" edits, anything else deletes.
    void onSelect(const QString &action, const ExpenseModel &expense);

    // The working date of the open working day, now when it has none.
    static DateTime workingDate();
    static ExpenseCategoryModel allExpenseCategory();
    static ExpenseItemModel allExpenseItem();
    static UserModel allUser();

    // --- add, edit and save (expense_controller_entry.cpp)
    void onAddExpensePress();
    void _onAddExpensePress(ExpenseModel expense);
    void _clearFormData();
    void onEditPresed(const ExpenseModel &expense, bool isFromDetail = false);
    void _onEditPress(const ExpenseModel &expense, bool isFromDetail, bool navigate = true);
    void onItemReferenceValueChanged(const QString &text);
    void onItemReferenceKeyboardPressed(const QString &title, const QString &text);
    void onExpenseCaetgoryAddSeletedValueChanged(const ExpenseCategoryModel &category);
    void onExpenseItemAddSeletedValueChanged(const ExpenseItemModel &item);
    void onSelectUserAddExpense(const UserModel &user);
    void onAmountValueChanged(const QString &text);
    void onKeyboardAmountPressed(const QString &title);
    void onExpensePaymentTypeSeletedValueChanged(const PaymentTypeModel &paymentType);
    void onNoteValueChanged(const QString &text);
    void onNoteKeyboardPressed(const QString &title, const QString &text);
    // Gives true when the server took the record.
    QCoro::Task<bool> onSaveExpense(bool isDelete = false);
    // The user name of a save: the acting user's, else the expense user's.
    static QString saveUserName();

    // --- delete (expense_controller_delete.cpp)
    void onDeletePressed(const ExpenseModel &expense);
    void showConfirmDelete(const ExpenseModel &expense);
    QCoro::Task<bool> _onDeleteExpense(ExpenseModel expense);

    // True while a save or a delete is on its way to the server.
    bool isPosting() const { return !m_savingForms.isEmpty(); }

private:
    // Writes the form's record into the list row and the detail record of the same expense, so what is
    // typed shows there at once. A new record has no row yet.
    void syncEditedRecord(bool redrawForm);
    // Applies `edit` to the form's record; does nothing without one.
    template <class F> void editRecord(F &&edit, bool redrawForm = false);
    void openDeleteReason(ExpenseModel expense);
    static ExpenseModel markDeleted(ExpenseModel expense, const QString &deletedBy);
    // Closes what the entry was made in: the form, or the delete's confirmation or reason page.
    void closeEntry(bool isDelete);
    // Everything after a save that went through (`post`, what it posted): the list, the history, the form closed and
    // the detail of the saved expense.
    void afterSaved(const unsettled::Post &post, const ExpenseModel &saved, bool isDelete);
    // A save refused by the reads before it: changed elsewhere (the form takes the server's copy) or deleted there.
    void staleRecord(const SaleFreshness &verdict, const std::optional<ExpenseModel> &fresh, bool isDelete);
    // Another form's expense kept with its outcome unknown, found on the server: its history and the list.
    void keptFound(const unsettled::Post &post, const ExpenseModel &found);
    // A save of this form found on the server while the form holds what was typed since: the form takes the saved
    // expense and keeps what was typed, unsaved, for the next press to post as an edit of it.
    void tookCarried(const writes::Outcome<ExpenseModel> &written);

    PagedListLoader m_list;
    ListSummaryLoader m_summary { this };
    // The forms whose save is on its way: a second press of the same form is ignored, another form's goes on.
    QSet<QString> m_savingForms;
    bool m_reasonOpen = false;
    // The key of the form, given when it opened: a new expense's post is kept under it, and an outcome that ends after
    // the cashier opened another form is not that form's.
    QString m_formKey;
    // The expense as this station read it, before an edit or a delete: the server's copy must still be it.
    std::optional<ExpenseModel> m_readCopy;
    // Where the delete being sent came from, so a success closes that page.
    enum class DeleteSource { None, Confirm, Reason };
    DeleteSource m_deleteSource = DeleteSource::None;
};

template <class F> void ExpenseController::editRecord(F &&edit, bool redrawForm)
{
    if (!editingExpense())
        return;
    edit(*editingExpense.raw());
    syncEditedRecord(redrawForm);
}
