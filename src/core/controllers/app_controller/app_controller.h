#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/organisation_models/business_branch_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class LocalStore;
#include "core/services/websocket_services/customer_display_server.h"
class ILoadDataService;
class IAppService;

// The application's own controller: the flags the root view follows, the start-up check of the
// station, the local settings, and signing out, changing the language and reloading.
class AppController : public Controller
{
    Q_OBJECT
public:
    AppController();
    ~AppController() override;

    Observable<bool> isCheckingClientAPI{true};
    LocalStore &appConfig;
    LocalStore &appSetting;
    Observable<bool> isConfigError{false};
    Observable<bool> isLoggedIn{false};
    Observable<bool> isConfigured{false};
    Observable<bool> isLoading{true};
    Observable<QString> locale; // "kh_KHM" or "en_US"
    Observable<BusinessBranchModel> businessBranch;
    Observable<OutletModel> outlet;
    Observable<StationModel> station;
    ILoadDataService &loadDataService;
    IAppService &appService;
    QPointer<CustomerDisplayServer> serverSocket;

    // The customer-display port; tests use a free one.
    static inline quint16 customerDisplayPort = 29759;

    void onInit() override;
    // The whole start-up check; onInit starts it, the setup wizard's finish runs it again.
    QCoro::Task<void> onInitAsync();
    QCoro::Task<void> _onCheckConfiguration();
    QCoro::Task<void> loadSystemSetting();
    QCoro::Task<bool> checkBusinessBranch(QString baseAddress, QString businessBranchId);
    void _loadMenuLangauges();
    QCoro::Task<void> onLoadSetting();
    QCoro::Task<void> onLoadTableBackground();
    QCoro::Task<void> onWifiPasswordGetData();
    void onLogoutPressed();
    void onChangeLanguage(const QString &languageCode);
    QCoro::Task<void> onReloadDataPressed();
    void onSocketHandle();

Q_SIGNALS:
    // Signing out: the sign-in and home controllers remove themselves so that both start afresh.
    void loggedOut();

public:
    // Work started without waiting (settings, Wi-Fi text, menus) that has not finished yet.
    int backgroundWork() const { return m_backgroundWork; }

private:
    QCoro::Task<void> loadMenuProductInBackground();
    QCoro::Task<void> inBackground(QCoro::Task<void> work);

    int m_backgroundWork = 0;
};
