#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/app/ui_port.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/working_day_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class AppController;
class IHistoryService;
class RefreshController;

// The home screen's state: whether the server answers, the working day and cashier shift the whole
// terminal works in, and the entries of the home page with their guards. The status loop runs while the
// page listens to it.
class HomeController : public Controller
{
    Q_OBJECT
public:
    HomeController();
    ~HomeController() override;

    AppController *appController = nullptr;
    IHistoryService &historyService;
    Observable<bool> isLoading { true };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<bool> isWorkingDayOpened { false };
    Observable<bool> isCashierShiftOpened { false };
    Observable<std::optional<WorkingDayModel>> workingDay;
    Observable<std::optional<CashierShiftModel>> cashierShift;
    Observable<bool> isLostConnection { false };
    RefreshController *refreshController = nullptr;
    Observable<bool> isWindowsPlatform { false };
    // The text the Wi-Fi dialog saves or prints; starts as the current password each time it opens.
    Observable<QString> wifiPassword;

    void onInit() override;
    void onClose() override;

    // --- start, status loop and reload
    QCoro::Task<bool> onLoadDefaultData();
    // Subscribes to the status loop: the first pass starts at once, every pass ends with
    // streamHomeEvent(1). cancelStreamHome unsubscribes; the loop ends at its next event.
    void streamHome();
    void cancelStreamHome();
    bool isStreamRunning() const { return m_streamRunning; }
    QCoro::Task<void> onRefresh();
    QCoro::Task<bool> isClientAPIWork();
    QCoro::Task<bool> onInitState();
    QCoro::Task<void> _onCheckWorkingDay();
    void onSetNullData();
    // A read of the period found no open cashier shift. False until a read has answered: a shift not read yet,
    // or whose read failed, is not a closed one.
    bool isCashierShiftFoundClosed() const { return m_periodRead && !isCashierShiftOpened(); }

    // --- entries (each returns once its work has been started)
    QCoro::Task<void> onStartWorkingDayPressed();
    QCoro::Task<void> onCloseWorkingDayPressed();
    QCoro::Task<void> onStartCashierShiftPressed();
    QCoro::Task<void> onCloseCashierShiftPressed();
    QCoro::Task<void> onPOSTablePlanPressed();
    QCoro::Task<void> onCouponVoucherPressed();
    QCoro::Task<void> onCashDrawerPressed();
    QCoro::Task<void> onReceiptPressed();
    QCoro::Task<void> onCustomerPressed();
    QCoro::Task<void> onExpensePressed();
    QCoro::Task<void> onReportPressed();
    QCoro::Task<void> onItemParkPressed();
    QCoro::Task<void> onOpenCashDrawerPressed();
    QCoro::Task<void> onSettingPressed();
    void _onConfirmDiaglogCloseWorkingDay();
    void _onSaleNotUseTable();
    void _onOpenCashDrawer();
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);
    QCoro::Task<void> onReloadDataPressed();
    QCoro::Task<void> onUpdateDatabasePressed();

    bool isStarttWorkingDayVisibled() const;
    bool isCloseWorkingDayVisibled() const;
    bool isStartCashierShiftVisibled() const;
    bool isCloseCashierShiftVisibled() const;
    bool isCashDrawerFeatureVisibled() const;
    bool isCouponVoucherVisibled() const;
    bool isExpenseVisibled() const;
    bool isParkVisibled() const;
    bool isCustomerDisplayVisibled() const;

    // --- station utilities
    QCoro::Task<void> onWifiPasswordPressed();
    void onWifiPasswordChanged(const QString &text);
    void onWifiSavePressed();
    void onWifiPrintPressed();
    QCoro::Task<void> onWifiCancelPressed();
    // True when the server stored the password.
    QCoro::Task<bool> _onWifiPasswordSubmit(QString password, bool silent = false);
    QCoro::Task<void> _onWifiPasswordPrinted(QString password);
    QCoro::Task<void> onBackup();
    QCoro::Task<void> onOpenCustomerDisplay();
    void onHelpAndSupportPressed();
    // Opens an absolute http or https address in the browser; false (nothing shown) otherwise.
    bool _launchInBrowser(const QString &address);

    // The program the customer-display entry starts and its one argument.
    static QString customerDisplayProgram();
    static QString customerDisplayHost();

Q_SIGNALS:
    void streamHomeEvent(int value);

private:
    // What one guarded entry needs, who acts for it, and what it opens.
    struct EntryGuard
    {
        std::function<bool()> needs; // shows its own warning and answers false when something is missing
        std::function<void()> setActingUsers;
        std::optional<int> settingId;
        std::optional<QString> option;
        std::function<void()> afterAuthorized; // copies the authorising user where the entry says so
        std::function<void()> history;
        std::function<void()> open;
    };
    // False when the entry stopped at its first test.
    QCoro::Task<bool> runGuarded(EntryGuard guard);
    QCoro::Task<void> runStreamHome();
    QCoro::Task<void> statusPass();
    QCoro::Task<void> reloadShiftManaged();
    void openRoute(const QString &route, QVariantMap args = {});

    int m_streamListeners = 0;
    bool m_streamRunning = false;
    bool m_closed = false;
    bool m_periodRead = false; // a read of the working day and shift has answered
};
