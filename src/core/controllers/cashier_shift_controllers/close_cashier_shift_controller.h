#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/writes/record_write.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class CashDrawerController;
class HomeController;
class IAppService;
class PendingOrderController;

// The page that closes the open cashier shift. The cash in the drawer is counted per currency
// ("Closed Amount" rows), totalled in the main currency and compared with the drawer's balance as both
// are shown; on confirmation the counted rows, with a "Differential Amount" row when the count and the balance
// differ, go to "CashDrawerAmount/Multiple", then the shift closed to "CashierShift/Save". A close
// prints the close reports (setting 37) and opens the shift's report for a cash-drawer user who may
// see it. The home screen's status loop finds the shift closed.
//
// A counted set the server has stored is not stored again by the page that counted it: a retry after a failed
// shift save posts the shift alone, with the count that was stored. A count is for the close it was taken for: a
// page opened again later takes a fresh count, and its post marks the counted rows the shift holds from an earlier
// attempt as replaced, so the shift never closes on an old count nor holds two.
class CloseCashierShiftController : public Controller
{
    Q_OBJECT
public:
    CloseCashierShiftController();

    QPointer<HomeController> homeController;
    QPointer<CashDrawerController> cashDrawerController;
    QPointer<PendingOrderController> pendingOrderController;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<std::optional<CashierShiftModel>> cashierShift;
    Observable<bool> isLoading { true };
    Observable<QString> note;
    Observable<double> totalAmount { 0.0 };
    // The shown total less the shown balance (0 when that is nothing): what the page shows and the close posts.
    Observable<double> differentialAmount { 0.0 };
    QString closedByName;
    IAppService &appService;
    Observable<std::vector<CashDrawerAmountModel>> closedAmounts;
    QString noteText;
    // True once the counted rows are stored on the server; the count can no longer change.
    Observable<bool> isClosedAmountStored { false };

    void onInit() override;

    // --- start and the count (close_cashier_shift_controller.cpp)
    QCoro::Task<void> onInitState();
    // The drawer's current balance in the main currency.
    double getTotalBalance() const;
    void onCurrencyValueChanged(int row, const QString &text);
    void onKeypadIconPress(int row);
    void onKeyboardIconPressed(const QString &title);
    void onCloseNoteValueChanged(const QString &text);
    void onAddCashDrawerAmount();
    QCoro::Task<void> updateBaseCurrencyAmount();
    // The pending orders' list; back on this page, its figures are read again.
    QCoro::Task<void> onPendingOrderPressed();
    // The page is in view again after a page it opened: a bill paid or a movement made meanwhile has changed the
    // balance the close compares the count with, and the pending orders it lists.
    QCoro::Task<void> onBackInView();
    void onCancelPressed();
    void onPopupSelected(const PopupMenuItemModel &item);

    // --- the close (close_cashier_shift_controller_save.cpp)
    QCoro::Task<void> onOffShiftPressed();
    // The count compared with the drawer's balance read now, and the close asked for.
    QCoro::Task<void> countAndConfirm();
    QCoro::Task<void> onDialogConfirmSave();
    void onCloseCashierShiftPrint(const CashierShiftModel &shift);
    void onViewShiftReportPressed();
    // Opens the shift's report; back on this page, its figures are read again.
    QCoro::Task<void> _onViewReport(CashierShiftModel shift);
    // The "Differential Amount" row of the current difference.
    CashDrawerAmountModel differentialRow() const;

private:
    QCoro::Task<void> start();
    // The amount rule of a row; the drawer's balance is read again for the difference.
    void applyAmount(int row, const QString &text);
    void updateTotals();
    // The "Differential Amount" of the count the server stored (0 when it had none).
    double storedDifference() const;
    // The key this page's count is kept under: the shift and the page.
    QString countKey() const;
    // The count of this page whose store is not known, kept until it is settled, or nothing.
    std::optional<unsettled::Post> keptCount() const;
    // The counted rows the shift holds from an earlier attempt (another page's count read back first), each marked as
    // replaced by this page's count; nothing when they could not be read (the cashier was told).
    QCoro::Task<std::optional<std::vector<CashDrawerAmountModel>>> earlierCount();
    // Settles the kept count (the posted one, or, when none is kept, `rows` posted now and kept when its outcome
    // is not known): the rows that are stored, or nothing when they are not (what ended it is said).
    QCoro::Task<std::optional<std::vector<CashDrawerAmountModel>>> storeCount(std::vector<CashDrawerAmountModel> rows);
    // The close of the shift as the page holds it.
    record_write::Write<CashierShiftModel> closeWrite() const;
    // A close of this shift kept with its outcome unknown is read back first; false when the page must stop there.
    QCoro::Task<bool> settleKeptClose();
    // The reads before the count or the close refused it: a shift closed on another station is told and the
    // page goes.
    void closedElsewhere(const SaleFreshness &verdict);
    // The shift closed on the server by `post`: its history, the count on the day, the page gone, the reports.
    QCoro::Task<void> afterClosed(
        CashierShiftModel saved, std::vector<CashDrawerAmountModel> rows, unsettled::Post post);

    bool m_saving = false;
    // What the server stored on the first successful "CashDrawerAmount/Multiple" of this page's close.
    std::vector<CashDrawerAmountModel> m_storedRows;
    double m_storedTotal = 0.0;
    // The key of this page, given when it opened: its count is kept under it.
    QString m_formKey = record_write::formKey();
};
