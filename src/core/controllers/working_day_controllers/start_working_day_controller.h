#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/organisation_models/station_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "core/writes/record_write.h"
#include "core/writes/sale_save_freshness.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class HomeController;
class IAppService;

// The page that opens a working day: a new day of this station's cash drawer with one starting amount
// per currency, an opening note and, after a confirmation, one "WorkingDay/Save". The home screen's
// status loop picks the new day up; this page does not touch it.
class StartWorkingDayController : public Controller
{
    Q_OBJECT
public:
    StartWorkingDayController();

    HomeController *homeController = nullptr;
    Observable<WorkingDayModel> workingDay;
    Observable<bool> isLoading { true };
    Observable<double> totalAmount { 0.0 };
    IAppService &appService;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<QString> note;
    std::optional<QString> noteText = QString();

    void onInit() override;
    // Builds the day and its rows for this station.
    void onInitState();
    std::vector<CashDrawerAmountModel> getCashDrawerAmountModel() const;

    // A row's amount field changed (row: its index in getCashDrawerAmountModel()).
    void onCurrencyValueChanged(int row, const QString &text);
    void onKeypadIconPress(int row);
    void onKeyboardIconPressed(const QString &title);
    void onStartNoteChanged(const QString &text);
    QCoro::Task<void> onStartWorkingDayPressed();
    QCoro::Task<void> _onSave();
    void onCancelPressed();
    void onPopupSelected(const PopupMenuItemModel &item);

private:
    QCoro::Task<void> start();
    // The amount rule of a row; fromField also copies the note and tells the page.
    void applyAmount(int row, const QString &text, bool fromField);
    void copyNote();
    // The write of the day as the page holds it.
    record_write::Write<WorkingDayModel> startWrite() const;
    // Settles a kept start of this station's drawer before another is posted: true when nothing may be posted
    // now (the day was found and taken as started, or the server could not be asked).
    QCoro::Task<bool> settleEarlier();
    StationModel station() const;
    // A day that went through while the page holds more than was posted (a recount, a note): the page takes the day
    // with what was typed since, unsaved, and says so; its start entry is written now, once. False when the page
    // holds what was posted.
    bool carriedTyped(const WorkingDayModel &saved, const QString &body);
    // A day that went through: withdrawn when another station started one on the drawer before it (told, the page
    // goes), else the page goes on with it.
    QCoro::Task<void> started(WorkingDayModel saved, QString body);
    // The day's edit after a carried start is refused: closed elsewhere, the page goes; changed elsewhere, the page
    // takes the server's copy and keeps the count typed.
    QCoro::Task<void> editRefused(SaleFreshness verdict);
    // Everything after the day is open: its history entry from what was posted (`body`; unless written when it was
    // found), the page closed, the success shown.
    QCoro::Task<void> afterStarted(WorkingDayModel saved, QString body, bool writeHistory = true);

    bool m_saving = false;
    // This form's key: a start kept under the drawer stands for this page's press when this page made it.
    const QString m_formKey = record_write::formKey();
    // The day this page started, held with what was typed since, and the server's copy its edit is compared with.
    std::optional<WorkingDayModel> m_startedAs;
};
