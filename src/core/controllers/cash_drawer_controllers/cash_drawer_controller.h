#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/models/setting_models/currency_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class IAppService;

// The cash drawer of the open working day and cashier shift: its movements as the server lists them,
// totals per type, the balance in the main currency, and adding, editing and deleting "Cash In",
// "Cash Out" and "Cash Deposit" behind their permission gates, each with a history entry.
//
// The dialog edits a copy of a movement (cashDrawerAmount); a successful save puts the copy into the
// list, so what was typed and abandoned never shows in a row.
class CashDrawerController : public Controller
{
    Q_OBJECT
public:
    CashDrawerController();

    IAppService &appService;
    Observable<bool> isLoading { true };
    Observable<std::vector<CashDrawerAmountInfoModel>> cashDrawerAmountInfos;
    Observable<std::optional<CashDrawerAmountInfoModel>> cashDrawerAmount;
    Observable<std::optional<CurrencyModel>> currency;
    Observable<double> inputAmount { 0.0 };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    // Given by whoever opened the add dialog; told whether the movement was saved.
    std::function<void(bool)> onSavePressed;

    void onInit() override;
    QCoro::Task<void> onInitState();
    QCoro::Task<void> getCashDrawerAmountInfo();

    // --- totals (cash_drawer_controller.cpp)
    CashDrawerAmountData totalData(const QString &transactionType) const;
    CashDrawerAmountData getTotalStartingAmount() const;
    CashDrawerAmountData getTotalCashIn() const;
    CashDrawerAmountData getTotalCashOut() const;
    CashDrawerAmountData getTotalCashCollected() const;
    CashDrawerAmountData getTotalCashDeposit() const;
    // The expenses paid in cash out of the drawer, which its balance counts out.
    CashDrawerAmountData getTotalExpense() const;
    CashDrawerAmountData getTotalCurrentBalance() const;

    // --- add and edit (cash_drawer_controller_save.cpp)
    void onAddCashDrawerAmount(const QString &title, int multiplier, std::function<void(bool)> onSavePressed = {});
    void _onAddCashDrawerAmount(const QString &title, int multiplier, std::function<void(bool)> onSavePressed);
    // "edit" or "delete" from a movement's menu.
    void onSelected(const QString &action, const CashDrawerAmountInfoModel &record);
    void onEditPressed(const CashDrawerAmountInfoModel &record);
    QCoro::Task<bool> onSave();
    QCoro::Task<bool> apiOnSave();
    // The dialog's "accept": the save, then onSavePressed with its result.
    QCoro::Task<bool> onAcceptPressed();
    void onCurrencySeletedValueChanged(const std::optional<CurrencyModel> &choice);
    void onAmountValueChanged(const QString &text);
    void onNoteValueChanged(const QString &text);
    void onDepositValueChanged(const QString &text);
    void onKeyboardAmountPressed(const QString &title);
    void onKeyboardNotePressed(const QString &title, const QString &text);
    void onKeyboardDepositPressed(const QString &title, const QString &text);
    void onClosePressed();

    // --- delete (cash_drawer_controller_delete.cpp)
    void onDeletePressed(const CashDrawerAmountInfoModel &record);
    void onApiDelete(const CashDrawerAmountInfoModel &record);
    QCoro::Task<bool> _onApiDelete(CashDrawerAmountInfoModel record, QString note);

    void onPopupSelected(const PopupMenuItemModel &item);

    // True while a save or a delete is on its way to the server.
    bool isPosting() const { return !m_savingForms.isEmpty() || m_deleting; }
    // Whether the last read of the movements succeeded; a failed read leaves none, so the balance is 0.
    bool isStatementRead() const { return m_statementRead; }

private:
    QCoro::Task<void> start();
    // Makes the cash-drawer user the acting user, then runs `then` once the permission is granted.
    void guard(int settingId, const QString &option, std::function<void()> then);
    CashDrawerAmountModel saveBody(const CashDrawerAmountInfoModel &record) const;
    // The checks of the dialog and the post; onSave holds the press meanwhile.
    QCoro::Task<bool> checkAndSave();
    // Reads the statement again into the list; false (the list kept) when the read failed.
    QCoro::Task<bool> readStatementAgain();
    // The drawer's balance read again just before cash is taken out: over it, the cashier is told and nothing is
    // posted.
    QCoro::Task<SaleFreshness> readBalanceFor(CashDrawerAmountInfoModel record, double oldBase);
    // Everything after a saved movement (`post`, what was posted; under `savedId` when its answer named it): the list,
    // the success, the history.
    QCoro::Task<bool> afterSaved(
        CashDrawerAmountInfoModel record, unsettled::Post post, std::optional<QString> savedId);
    // A movement kept with its outcome unknown (another dialog's, or this one's found with what was typed since), found
    // on the drawer as `found`.
    void keptFound(const unsettled::Post &post, const CashDrawerAmountInfoModel &found);
    // The statement read again after a save that went through: a read that fails is told as its own failure, after
    // what told the save (under `title`), and the list shows no movement rather than part of one.
    QCoro::Task<void> readAfterSaved(QString title);
    // A save of this dialog found on the server while the dialog holds what was typed since: the dialog takes the
    // saved movement and keeps what was typed, unsaved, for the next press to post as an edit of it.
    void tookCarried(const CashDrawerAmountModel &sent, const writes::Outcome<CashDrawerAmountInfoModel> &written);
    // What the dialog holds, its currency as chosen.
    CashDrawerAmountInfoModel dialogRecord() const;

    // The dialogs whose save is on its way, from the press: a second press of the same dialog is ignored.
    QSet<QString> m_savingForms;
    bool m_deleting = false;
    // The key of the dialog, given when it opened: a new movement's post is kept under it, and an outcome that ends
    // after the cashier opened another dialog is not that dialog's.
    QString m_formKey;
    // The movement as the statement listed it, before an edit: the server's row must still be it.
    std::optional<CashDrawerAmountInfoModel> m_listedCopy;
    // The edited movement's amount before the edit, in the main currency.
    double m_oldBaseAmount = 0.0;
    bool m_statementRead = false;
};
