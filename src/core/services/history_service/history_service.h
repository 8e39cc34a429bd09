/*
 * Builds the audit entries for what users do at a station. The parameters tell two groups apart:
 * methods taking `SaleModel &` add to the bill they are given, so their entry goes no further
 * unless that bill is saved afterwards, while the others send an entry of their own. The day,
 * shift, drawer and expense methods put together a sentence, a title and a set of options, then
 * hand them to one shared post step. For drawer movements and expenses that step runs in a
 * callback that receives the shift's name, so the caller gets no result back.
 */
#pragma once

#include "core/services/history_service/i_history_service.h"

// Holds no state; reads the acting users, station and working period from App.
class HistoryService : public IHistoryService
{
public:
    void discountSaveHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel *line) override;
    void parkItemHistory(
        std::optional<QString> note, SaleModel &bill, const SaleProductModel &line, bool isRemove = false) override;
    void freeSaveHistory(
        std::optional<QString> note, SaleModel &bill, const SaleProductModel &line, bool isRemoveFree = false) override;
    void changePriceSaveHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel &line) override;
    void redeemItemHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel &line) override;
    void taxSettingSaveHistory(std::optional<QString> note, SaleModel &bill) override;
    void guestCoverSaveHistory(SaleModel &bill) override;
    void checkOutSaveHistory(SaleModel &bill) override;
    void cancelCheckOutSaveHistory(SaleModel &bill) override;
    void mergeBillAddSaleHistory(SaleModel &target, SaleModel &source, const QString &action) override;

    void paymentSaveHistory(bool isPrint, const SaleModel &bill, std::optional<QString> salePayments,
        std::optional<QString> by = std::nullopt, std::optional<QString> shiftName = std::nullopt) override;
    void cancelPrintBillSaveHistory(
        std::optional<QString> note, const SaleModel &bill, std::optional<QString> by = std::nullopt) override;
    void deleteBillSaveHistory(std::optional<QString> note, const SaleModel &bill) override;
    QCoro::Task<void> submitOrderSaveHistory(SaleModel bill, std::optional<QString> by = std::nullopt) override;
    void submitCreateBillSaveHistory(const SaleModel &bill, std::optional<QString> by = std::nullopt) override;
    void printRequestSaveHistory(const SaleModel &bill, std::optional<QString> by = std::nullopt) override;
    void rePrintBillSaveHistory(std::optional<QString> note, const SaleModel &bill) override;
    void rePrintParkSaveHistory(
        std::optional<QString> note, const SaleModel &bill, std::optional<QString> by = std::nullopt) override;
    void workingDaySaveHistory(double cashDrawerAmount, bool isClose, const WorkingDayModel &workingDay) override;
    // `amount` is stored with the entry but is not part of its sentence, so a call that omits it
    // records 0 with nothing in the text to show it.
    void cashierShiftSaveHistory(bool isClose, const CashierShiftModel &cashierShift, double amount = 0) override;
    void addCashDrawerSaveHistory(
        const CashDrawerAmountModel &transaction, std::optional<QString> shiftName = std::nullopt) override;
    // `oldAmount` is printed even when it equals the new amount, whereas an expense edit prints it
    // only when the two differ.
    void editCashDrawerSaveHistory(const CashDrawerAmountModel &transaction, double oldAmount,
        std::optional<QString> shiftName = std::nullopt) override;
    // `shiftId` and `dayId` are those of the deletion, so they are passed beside the line; each
    // falls back on its own to the station's current one.
    void deleteCashDrawerSaveHistory(const CashDrawerAmountInfoModel &line, std::optional<QString> note,
        std::optional<QString> shiftId = std::nullopt, std::optional<QString> dayId = std::nullopt,
        std::optional<QString> shiftName = std::nullopt) override;
    // `oldAmount` matters only for an edit: additions and deletions ignore it.
    void expenseSaveHistory(const ExpenseModel &expense, bool isNew, std::optional<double> oldAmount,
        std::optional<QString> shiftName = std::nullopt) override;
    void openCashDrawerHistory() override;
    void viewReport() override;
    void viewParkItem() override;
    void viewCloseReceipt() override;
    void viewCashDrawerSaveHistory() override;

    // A double as its shortest decimal text that reads back the same, "12.0" for whole numbers.
    static QString plainDecimal(double value);

private:
    // Common body of add and edit; `oldAmount` is read only when `isAddition` is false.
    void _cashDrawerTransactionHistory(
        bool isAddition, const CashDrawerAmountModel &transaction, double oldAmount, std::optional<QString> shiftName);
    void rePrintHistory(const QString &title, const QString &verb, const std::optional<QString> &note,
        const SaleModel &bill, const std::optional<QString> &by = std::nullopt);
};
