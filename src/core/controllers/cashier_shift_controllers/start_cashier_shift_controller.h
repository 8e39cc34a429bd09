#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/shift_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class HomeController;
class IHistoryService;

// The page that opens a cashier shift in the open working day: one of the server's named shifts, a note,
// and one "CashierShift/Save" with an opening amount of 0. The home screen's status loop picks the new
// shift up.
class StartCashierShiftController : public Controller
{
    Q_OBJECT
public:
    StartCashierShiftController();

    HomeController *homeController = nullptr;
    IHistoryService &historyService;
    Observable<bool> isLoading { true };
    Observable<std::optional<ShiftModel>> selectedShift;
    Observable<std::optional<CashierShiftModel>> cashierShift;
    Observable<QString> note;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    QString noteText;

    void onInit() override;
    void onInitState();
    void onShiftSelectValueChanged(const std::optional<ShiftModel> &shift);
    void onStartNoteValueChanged(const QString &text);
    void onKeyboardIconPressed(const QString &title);
    QCoro::Task<void> onStartCashierPressed();
    void onCancelPressed();
    void onPopupSelected(const PopupMenuItemModel &item);

private:
    QCoro::Task<void> start();
    // Everything after the shift is open: its history entry, the page closed, the success shown.
    QCoro::Task<void> afterStarted(CashierShiftModel saved);

    bool m_saving = false;
};
