#pragma once

#include "core/models/expense_models/expense_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The audit entry of each audited user action. Entries about a bill that is still being edited are
// appended to its histories and saved with it; the others are posted at once and never waited for.
// Sentences are English and never translated. An entry about a record names who the record says made it (created,
// changed, closed or deleted it), so that one found on the server after a lost answer names its maker, not whoever
// is signed in when it is found; a record that names nobody is named for the acting user.
class IHistoryService
{
public:
    virtual ~IHistoryService() = default;

    // --- carried in the bill
    // A bill discount when line is null, else an item discount (which also stores the line's
    // total_discount_amount).
    virtual void discountSaveHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel *line) = 0;
    virtual void parkItemHistory(
        std::optional<QString> note, SaleModel &bill, const SaleProductModel &line, bool isRemove = false)
        = 0;
    virtual void freeSaveHistory(
        std::optional<QString> note, SaleModel &bill, const SaleProductModel &line, bool isRemoveFree = false)
        = 0;
    virtual void changePriceSaveHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel &line) = 0;
    virtual void redeemItemHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel &line) = 0;
    virtual void taxSettingSaveHistory(std::optional<QString> note, SaleModel &bill) = 0;
    virtual void guestCoverSaveHistory(SaleModel &bill) = 0;
    virtual void checkOutSaveHistory(SaleModel &bill) = 0;
    virtual void cancelCheckOutSaveHistory(SaleModel &bill) = 0;
    // Same id: the bill moved to another table (one entry on target). Otherwise source was merged
    // into target (one entry on each). action is "Merge Table" or "Merge Bill".
    virtual void mergeBillAddSaleHistory(SaleModel &target, SaleModel &source, const QString &action) = 0;

    // --- posted
    // `by`: who made the bill's post, for an entry written when it is found later (after_save); nothing: the acting
    // user (the order taker for a submit), as when the page writes it at once. `shiftName`: the name of the shift the
    // entry is filed under as kept with the post when it went (unsettled::kMadeInShift); nothing: the station's shift
    // while it is that one, else the shift read by its id.
    virtual void paymentSaveHistory(bool isPrint, const SaleModel &bill, std::optional<QString> salePayments,
        std::optional<QString> by = std::nullopt, std::optional<QString> shiftName = std::nullopt)
        = 0;
    virtual void cancelPrintBillSaveHistory(
        std::optional<QString> note, const SaleModel &bill, std::optional<QString> by = std::nullopt)
        = 0;
    virtual void deleteBillSaveHistory(std::optional<QString> note, const SaleModel &bill) = 0;
    // Posts 200 ms after the call; completes once the post has been started. The bill is taken
    // by value: the caller may close before the post.
    virtual QCoro::Task<void> submitOrderSaveHistory(SaleModel bill, std::optional<QString> by = std::nullopt) = 0;
    virtual void submitCreateBillSaveHistory(const SaleModel &bill, std::optional<QString> by = std::nullopt) = 0;
    virtual void printRequestSaveHistory(const SaleModel &bill, std::optional<QString> by = std::nullopt) = 0;
    // Both re-prints reset App::authUserName to "" after posting, unless the entry names a post's maker (`by`).
    virtual void rePrintBillSaveHistory(std::optional<QString> note, const SaleModel &bill) = 0;
    virtual void rePrintParkSaveHistory(
        std::optional<QString> note, const SaleModel &bill, std::optional<QString> by = std::nullopt)
        = 0;
    virtual void workingDaySaveHistory(double cashDrawerAmount, bool isClose, const WorkingDayModel &workingDay) = 0;
    virtual void cashierShiftSaveHistory(bool isClose, const CashierShiftModel &cashierShift, double amount = 0) = 0;
    // A drawer movement's and an expense's entries tell the moment the record names (a movement's change or delete,
    // as posted), never the moment the entry is written, and name its shift (`shiftName` as paymentSaveHistory).
    virtual void addCashDrawerSaveHistory(
        const CashDrawerAmountModel &transaction, std::optional<QString> shiftName = std::nullopt)
        = 0;
    virtual void editCashDrawerSaveHistory(
        const CashDrawerAmountModel &transaction, double oldAmount, std::optional<QString> shiftName = std::nullopt)
        = 0;
    virtual void deleteCashDrawerSaveHistory(const CashDrawerAmountInfoModel &line, std::optional<QString> note,
        std::optional<QString> shiftId = std::nullopt, std::optional<QString> dayId = std::nullopt,
        std::optional<QString> shiftName = std::nullopt)
        = 0;
    // An expense as it was posted (with the id the server gave a new one): added, edited (`oldAmount`, the amount it
    // held before the edit) or deleted.
    virtual void expenseSaveHistory(const ExpenseModel &expense, bool isNew, std::optional<double> oldAmount,
        std::optional<QString> shiftName = std::nullopt)
        = 0;
    virtual void openCashDrawerHistory() = 0;
    virtual void viewReport() = 0;
    virtual void viewParkItem() = 0;
    virtual void viewCloseReceipt() = 0;
    virtual void viewCashDrawerSaveHistory() = 0;
};
