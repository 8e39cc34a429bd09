#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/shift_model.h"
#include "core/writes/record_write.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class HomeController;

// The page that opens a cashier shift in the open working day: one of the server's named shifts, a note,
// and one "CashierShift/Save" with an opening amount of 0. The home screen's status loop picks the new
// shift up.
class StartCashierShiftController : public Controller
{
    Q_OBJECT
public:
    StartCashierShiftController();

    HomeController *homeController = nullptr;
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
    // The write of the shift as the page holds it: its start, or, once this page started it, its edit.
    record_write::Write<CashierShiftModel> startWrite(const QString &title) const;
    // A shift that went through: withdrawn when another station started one on the drawer before it (told, the page
    // goes); a note typed since it was posted stays on the page, carried onto it, unsaved; else the page goes on.
    QCoro::Task<void> started(CashierShiftModel saved, QString body);
    // Everything after the shift is open: its history entry from what was posted (`body`; unless written when it was
    // found), the page closed, the success shown.
    QCoro::Task<void> afterStarted(CashierShiftModel saved, QString body, bool writeHistory = true);
    // The post of a start whose body is `body`, as its found step reads it.
    static unsettled::Post startPost(const QString &body);

    bool m_saving = false;
    // This form's key: a start kept under the drawer stands for this page's press when this page made it.
    const QString m_formKey = record_write::formKey();
    // The shift this page started, held with the note typed since, and the server's copy its edit is compared with.
    std::optional<CashierShiftModel> m_startedAs;
};
