#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/record_write.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class HomeController;
class IAppService;

// The page that closes the open working day: how the day was opened, the orders still pending on it,
// a closing note and, after a confirmation that depends on the pending orders and server setting 49,
// one "WorkingDay/Save" of the day closed. A close prints the close reports (setting 25) and opens the
// day's report for a user who may see it. The home screen's status loop finds the day closed.
class CloseWorkingDayController : public Controller
{
    Q_OBJECT
public:
    CloseWorkingDayController();

    QPointer<HomeController> homeController;
    Observable<WorkingDayModel> workingDay;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<bool> isLoading { true };
    Observable<QString> note;
    Observable<double> pendingOrderCount { 0.0 };
    IAppService &appService;
    std::optional<QString> noteText = QString();

    void onInit() override;
    // The copy of the home controller's day with the closing fields set.
    void onInitState();
    // The number of orders still pending on the day; false when the server could not tell.
    QCoro::Task<bool> onGetPendingOrder();
    // The pending orders' list; back on this page, their number is read again.
    QCoro::Task<void> onPendingOrderPressed();
    void onKeyboardIconPressed(const QString &title);
    void onCloseNoteChanged(const QString &text);
    QCoro::Task<void> onCloseWorkingDayPressed();
    QCoro::Task<void> _onCloseWorkingDayPressed();
    void closeWorkingDayPrintReprot(const WorkingDayModel &day);
    void _onViewReport(const WorkingDayModel &day);
    void onCloseWorkingReportPressed();
    void _onNavigateToReportDetail(const WorkingDayModel &day);
    void onCancelPressed();
    void onPopupSelected(const PopupMenuItemModel &item);

    // Whether the last read of the pending orders failed; the day is not closed on a count never read.
    bool isPendingOrderUnknown() const { return m_pendingUnknown; }

private:
    QCoro::Task<void> start();
    void copyNote();
    // The pending orders read at a press: false, with the error shown, when they could not be read.
    QCoro::Task<bool> readPendingOrders();
    // The pending orders read, and the question they ask for.
    QCoro::Task<void> readAndAsk();
    // The question the pending orders ask for; "yes" closes the day.
    void askToClose();
    // The close of the day as the page holds it. Its body leaves out the day's movements and shifts: the close
    // changes none of them, and a copy read when the page opened would put back what was deleted or corrected
    // elsewhere since.
    record_write::Write<WorkingDayModel> closeWrite() const;
    // A close of this day kept with its outcome unknown is read back first; false when the page must stop there.
    QCoro::Task<bool> settleKeptClose();
    // The day closed on the server by `post`: its history, the page gone, the reports.
    void afterClosed(const WorkingDayModel &saved, const unsettled::Post &post);

    bool m_pendingUnknown = false;
    double m_askedCount = 0.0; // the pending orders the question on screen was asked for
    bool m_saving = false;
};
