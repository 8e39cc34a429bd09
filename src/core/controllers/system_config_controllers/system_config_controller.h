#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/organisation_models/business_branch_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class AppController;
class IAppService;

// The station setup wizard: finds the server on the station's subnet (or takes a typed address),
// checks it and fetches the site's data, lets the user pick the outlet and a free station, marks the
// station configured on the server and stores the encrypted station setting.
// Steps: 0 address, 1 outlet and station, 2 verify and store, 3 done.
class SystemConfigController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kLastStep = 3;
    // The server's port and how long a silent host is given; tests point the port at their own server.
    static inline quint16 scanPort = 1111;
    static inline std::chrono::milliseconds scanTimeout { 1500 };

    SystemConfigController();
    ~SystemConfigController() override;

    Observable<bool> isScanMode { true };
    Observable<bool> isLoading { false };
    Observable<bool> isFinished { false };
    Observable<int> currentStep { 0 };
    Observable<QStringList> ipAddresses;
    Observable<std::optional<QString>> apiUrl;
    Observable<QString> apiUrlText;
    std::optional<QString> apiUrlInput;
    Observable<BusinessBranchModel> businessBranch;
    Observable<std::optional<OutletModel>> selectedOutlet;
    Observable<std::optional<StationModel>> selectedStation;
    AppController *appController = nullptr;
    IAppService &appService;

    void onInit() override;
    void onClose() override;

    // Starts the subnet scan and returns; the scan's end clears the application controller's scan flag.
    void checkingClientAPI();
    // The current step's action, then the next step (or the finish after the last).
    QCoro::Task<void> onStepperNext();
    void onStepperCancel();
    // "done": the last step's action, then the verdict to the root view.
    QCoro::Task<void> onDonePressed(std::function<void(bool)> onFinished);

    void _onOutletSelecteChanged(const OutletModel &outlet);
    void _onStationSelecteChanged(const StationModel &station);
    void onScanModeChanged(bool on);
    // The typed-address field: both the field's text and the address to check follow it.
    void onApiUrlTextChanged(const QString &text);
    // A server of the found list.
    void onApiUrlSelected(const QString &address);

    // Whether step 0 offers the found servers (else the typed-address field).
    bool isShowingFoundServers() const;
    // The stations of the chosen outlet that are not configured yet.
    std::vector<StationModel> stationChoices() const;
    // "http://<host>:<port>/api/".
    static QString serverAddress(const QString &host);
    // Translation keys of the four step titles.
    static QStringList stepTitleKeys();

    bool isScanning() const { return m_scanning; }

private:
    QCoro::Task<void> scanAndPropose(QString ownAddress, QString subnet);
    QCoro::Task<bool> runStep(int step);
    QString stepZeroAddress() const;

    bool m_scanning = false;
    bool m_stepping = false;
};
