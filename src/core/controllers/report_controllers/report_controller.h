#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>
#include <QString>
#include <vector>

// The report lists: the recent working days and cashier shifts of this station's cash drawer, one tab
// each, over the days of server setting 7. The working days load at the start, the shifts on the first
// visit of their tab; afterwards each list reloads only by the reload action or a pull-down on its tab.
class ReportController : public Controller
{
    Q_OBJECT
public:
    ReportController() = default;

    Observable<bool> isLoading { true };
    Observable<QString> reportTitle { QStringLiteral("working_day_report") };
    Observable<bool> isWorkingDayLoaded { false };
    Observable<bool> isCashierShiftLoaded { false };
    Observable<int> tabIndex { 0 };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<std::vector<CashierShiftModel>> cashierShiftList;
    Observable<std::vector<WorkingDayModel>> workingDayList;
    RefreshController refreshController;

    void onInit() override;
    QCoro::Task<void> onInitState();
    // A failed read keeps the list as it was; either way the list counts as loaded.
    QCoro::Task<void> loadWorkingDayReport();
    QCoro::Task<void> loadCashierShiftReport();
    // The reload action: the list of the tab on show.
    QCoro::Task<void> onRefresh();
    // The pull-down: the list of the tab on show, then the gesture ends.
    QCoro::Task<void> onSmartRefresher();
    QCoro::Task<void> workingDayOnRefresh();
    QCoro::Task<void> cashierShiftOnRefresh();
    QCoro::Task<void> onCurrentIndexSelected(int index);
    void onPopupSelected(const PopupMenuItemModel &item);

    // A row's tap: the report detail of that day, or of that shift, by the one opening protocol.
    static void onWorkingDayPressed(const WorkingDayModel &day);
    static void onCashierShiftPressed(const CashierShiftModel &shift);

    // The shifts of the list grouped by working day, groups in the order their day first occurs, each
    // titled "Working Day #" and the number of that day in `workingDays`.
    struct CashierShiftGroupData
    {
        QString title;
        std::vector<CashierShiftModel> shifts;
    };
    static std::vector<CashierShiftGroupData> groupCashierShifts(
        const std::vector<CashierShiftModel> &shifts, const std::vector<WorkingDayModel> &workingDays);

private:
    template <class T>
    QCoro::Task<void> loadList(QString query, Observable<std::vector<T>> &list, Observable<bool> &loaded);
};
