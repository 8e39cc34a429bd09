/*
 * Brings the station up and holds its session state: it decrypts the stored machine setting,
 * reaches the local API, checks the business branch, loads the data and then restores the
 * station's own preferences. Most results go into the static fields of App, which the rest of the
 * program shares; loadSystemSetting copies three of them into the controller. The order matters,
 * since the API address comes from the machine setting and the preferences are checked against the
 * loaded lists. Coroutines that touch the controller after a wait hold a QPointer to it and stop
 * if it has been destroyed meanwhile.
 */
#include "core/controllers/app_controller/app_controller.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/controllers/setting_controllers/setting_controller.h"
#include "core/extensions/bool_parsing.h"
#include "core/languages/language.h"
#include "core/services/aes_security_service/i_aes_security_service.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "core/services/terminal_printer_service/i_terminal_printer_service.h"
#include "core/services/websocket_services/customer_display_server.h"

#include <algorithm>

namespace {
// Used by onLoadSetting when the station has no stored localPath.
const QString kDefaultLocalPath = QStringLiteral("C:\\Program Files\\Corvane\\Orlix\\watcher");

// An empty outlet stands in until loadSystemSetting copies the loaded one.
OutletModel initialOutlet()
{
    return OutletModel{};
}
} // namespace

// Looks up two services at once, so setupLocator must have run before a controller is made.
AppController::AppController()
    : appConfig(LocalStore::get(QStringLiteral("appConfig")))
    , appSetting(LocalStore::get(QStringLiteral("appSetting")))
    , locale(Language::khmerLocale)
    , outlet(initialOutlet())
    , loadDataService(locator().get<ILoadDataService>())
    , appService(locator().get<IAppService>())
{
}

AppController::~AppController() = default;

// The returned task is dropped on purpose of not waiting: a QCoro task starts running when called
// and goes on without its handle, so onInit returns at the first real suspension.
void AppController::onInit()
{
    Controller::onInit();
    onInitAsync();
}

QCoro::Task<void> AppController::onInitAsync()
{
    QPointer<AppController> self(this);
    co_await _onCheckConfiguration();
    if (!self)
        co_return;
    co_await loadSystemSetting();
    if (!self)
        co_return;
    isLoading = false;
    if (isConfigured()) {
        // Side by side with the login screen; nothing waits for them.
        inBackground(onLoadSetting());
        inBackground(onWifiPasswordGetData());
        inBackground(loadMenuProductInBackground());
    }
    // Reached whether or not the station is configured; onSocketHandle itself decides if a display
    // server is wanted.
    onSocketHandle();
}

// Nobody waits for this result, so a failure is reported here, and only while the controller still
// exists.
QCoro::Task<void> AppController::loadMenuProductInBackground()
{
    QPointer<AppController> self(this);
    const bool ok = co_await locator().get<ILoadDataService>().onLoadMenuProduct();
    if (self && !ok)
        App::error(translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_be_load_menu_products")));
}

// Leaves its result in two flags. Without a stored machine setting isConfigured stays false and
// isConfigError is not touched; with one, isConfigured is true and isConfigError tells whether a
// later step failed. Each failing step ends the run, so the steps after it do not happen.
QCoro::Task<void> AppController::_onCheckConfiguration()
{
    QPointer<AppController> self(this);
    isConfigured = false;
    const auto machine = appConfig.readString(QStringLiteral("_machine"));
    // Asks for the key itself, not for a readable text: a value of the wrong type is a
    // configuration error further down, not an unconfigured station.
    if (!appConfig.contains(QStringLiteral("_machine")))
        co_return;
    _loadMenuLangauges();
    isConfigured = true;

    bool failed = false;
    try {
        if (!machine)
            throw JsonError("the station setting is not a text");
        const QString plain = locator().get<IAESSecurityService>().decryptText(*machine);
        App::machineSetting = MachineSettingModel::fromJson(json::parse(plain));
    } catch (const JsonError &) {
        failed = true;
    }
    if (failed) {
        isConfigError = true;
        isConfigured = true;
        co_return;
    }
    // Has to be set before the requests below, which are all sent to this address. A setting
    // without an address gives an empty one.
    App::localApi = App::machineSetting->local_api.value_or(QString());

    const GETResponse serverApi = co_await API::GET(App::localApi, QStringLiteral("GetServerAPIURL"));
    if (!self)
        co_return;
    // A failed answer does not stop the start; App::serverApi then keeps the value it had.
    if (serverApi.isSuccess)
        App::serverApi = serverApi.content;

    const bool branchOk =
        co_await checkBusinessBranch(App::localApi, App::machineSetting->business_branch_id.value_or(QString()));
    if (!self)
        co_return;
    if (!branchOk) {
        isConfigError = true;
        co_return;
    }
    const bool loaded = co_await loadDataService.onLoadAllData(false);
    if (!self)
        co_return;
    if (!loaded) {
        isConfigError = true;
        co_return;
    }
    // Clears an error left by an earlier run, since onReloadDataPressed goes through this method
    // again.
    isConfigError = false;
    isConfigured = true;
}

// Only copies, without waiting for anything; it must follow _onCheckConfiguration, which has the
// App fields loaded.
QCoro::Task<void> AppController::loadSystemSetting()
{
    businessBranch = App::businessBranch;
    outlet = App::currentOutlet;
    station = App::currentStation;
    co_return;
}

// False covers a failed request, an answer that is no boolean and a plain "no". The message about
// the branch is shown for the last two only, as a failed request says nothing about the branch.
QCoro::Task<bool> AppController::checkBusinessBranch(QString baseAddress, QString businessBranchId)
{
    const GETResponse r = co_await API::GET(
        baseAddress, QStringLiteral("CurrentBusinessBranch?businessBranchId=") + API::encodeQueryValue(businessBranchId));
    if (!r.isSuccess)
        co_return false;
    bool result = false;
    try {
        result = BoolParsing::parseBool(r.content.trimmed());
    } catch (const BoolParseError &) {
        result = false;
    }
    if (!result)
        App::error(translate(QStringLiteral("error")),
                   translate(QStringLiteral("business_branch_id_not_found_in_client_api")));
    co_return result;
}

// The first run stores "en", so later runs find a value and take the early return.
void AppController::_loadMenuLangauges()
{
    const auto stored = appSetting.readString(QStringLiteral("menuLang"));
    if (stored) {
        App::menuLang = *stored;
        return;
    }
    appSetting.write(QStringLiteral("menuLang"), Json("en"));
    App::menuLang = QStringLiteral("en");
}

// Restores the station's preferences into App. A stored printer, menu or price rule counts only if
// the loaded lists still hold it, so this has to run after _onCheckConfiguration; otherwise a
// fallback is taken. The values in use are written back at the end.
QCoro::Task<void> AppController::onLoadSetting()
{
    QPointer<AppController> self(this);
    co_await onLoadTableBackground();
    if (!self)
        co_return;

    const auto isPrintOnLocal = appSetting.read(QStringLiteral("isPrintOnLocal"));
    // No stored value means true. A stored value must be the boolean true to count; false or
    // another type gives false.
    App::isPrintOnLocal = !isPrintOnLocal ? true : (isPrintOnLocal->is_boolean() && isPrintOnLocal->get<bool>());

    App::localPath = appSetting.readString(QStringLiteral("localPath")).value_or(kDefaultLocalPath);

    const auto storedPrinter = appSetting.readString(QStringLiteral("defaultPrinterName"));
    const bool printerKnown =
        storedPrinter && std::any_of(App::printerList.begin(), App::printerList.end(), [&](const PrinterModel &p) {
            return p.allow_choose == true && p.printer_name == *storedPrinter;
        });
    // This fallback is not written back below, so the stored choice takes effect again once the
    // printer is back in the list and may be chosen.
    App::defaultPrinterName = printerKnown ? *storedPrinter : QStringLiteral("NONE");

    const auto storedMenu = appSetting.read(QStringLiteral("rootMenuId"));
    std::optional<int> rootMenu;
    if (storedMenu && storedMenu->is_number_integer()) {
        const int id = storedMenu->get<int>();
        if (std::any_of(App::menuList.begin(), App::menuList.end(), [id](const MenuModel &m) { return m.id == id; }))
            rootMenu = id;
    }
    // Falls back to the first menu without a parent, or to 1 if there is none. With a stored 7
    // that is gone and menus 5 (parent 3) and 3 (no parent), the result is 3.
    if (!rootMenu) {
        rootMenu = 1;
        for (const auto &m : App::menuList) {
            if (!m.parent_id) {
                rootMenu = m.id.value_or(1);
                break;
            }
        }
    }
    App::rootMenuId = *rootMenu;

    const auto storedRule = appSetting.read(QStringLiteral("priceRuleId"));
    std::optional<int> rule;
    if (storedRule && storedRule->is_number_integer()) {
        const int id = storedRule->get<int>();
        if (std::any_of(App::priceRuleList.begin(), App::priceRuleList.end(),
                        [id](const PriceRuleModel &r) { return r.id == id; }))
            rule = id;
    }
    // An unknown or missing rule gives the first one in the list; an empty list gives 0.
    App::priceRuleId = rule ? *rule : (App::priceRuleList.empty() ? 0 : App::priceRuleList.front().id.value_or(0));

    const auto grid = appSetting.read(QStringLiteral("menuGridCount"));
    App::menuGridCount = (grid && grid->is_number_integer()) ? grid->get<int>() : 3;

    const auto height = appSetting.read(QStringLiteral("menuButtonHeight"));
    App::menuButtonHeight
        = (height && height->is_number_float()) ? SettingController::drawableHeight(height->get<double>()) : 160.0;

    // The Bluetooth printer is prepared in the background; nothing uses the answer here.
    if (locator().isRegistered<ITerminalPrinterService>()) {
        // The printer comes in as a parameter because a coroutine copies its parameters into its
        // own frame. A capture would live in the temporary lambda, which is gone after this
        // statement while the coroutine may still be waiting.
        [](ITerminalPrinterService *printer) -> QCoro::Task<void> {
            co_await printer->onInit();
            co_await printer->devicePaired();
        }(&locator().get<ITerminalPrinterService>());
    }

    // Writing back makes the defaults permanent and replaces ids that no longer exist, so the next
    // start reads valid values.
    appSetting.write(QStringLiteral("menuButtonHeight"), Json(App::menuButtonHeight));
    appSetting.write(QStringLiteral("isPrintOnLocal"), Json(App::isPrintOnLocal));
    appSetting.write(QStringLiteral("localPath"), Json(App::localPath.toStdString()));
    appSetting.write(QStringLiteral("rootMenuId"), Json(App::rootMenuId));
    appSetting.write(QStringLiteral("priceRuleId"), Json(App::priceRuleId));
    appSetting.write(QStringLiteral("menuGridCount"), Json(App::menuGridCount));
}

// Completes the stored list so that each loaded table group has an entry. Entries already there
// are kept as they are, matched by id; a stored text that cannot be read counts as an empty list,
// and the entries are made anew.
QCoro::Task<void> AppController::onLoadTableBackground()
{
    App::tablePlanBackgroundStorageList.clear();
    std::vector<TablePlanBackgroundStorageModel> list;
    bool readable = false;
    if (const auto stored = appSetting.readString(QStringLiteral("tablePlanBackgroundStorage"))) {
        try {
            list = json::listFromText<TablePlanBackgroundStorageModel>(*stored);
            readable = true;
        } catch (const JsonError &) {
            list.clear();
        }
    }
    for (const auto &group : App::tableGroupList) {
        const bool stored = readable && std::any_of(list.begin(), list.end(), [&](const TablePlanBackgroundStorageModel &e) {
                                return e.id == group.id;
                            });
        if (stored)
            continue;
        TablePlanBackgroundStorageModel entry;
        entry.id = group.id;
        if (group.photo && !group.photo->isEmpty()) {
            // The parts are joined without a separator, so localApi has to end with a slash: photo
            // "hall.png" gives the address followed by image/hall.png.
            entry.background = App::localApi + QStringLiteral("image/") + *group.photo;
            entry.isNetworkImage = true;
        } else {
            entry.background = QStringLiteral("assets/images/login_backround.jpg");
            entry.isNetworkImage = false;
        }
        list.push_back(entry);
    }
    App::tablePlanBackgroundStorageList = list;
    appSetting.write(QStringLiteral("tablePlanBackgroundStorage"), Json(json::listToText(list).toStdString()));
    co_return;
}

QCoro::Task<void> AppController::onWifiPasswordGetData()
{
    App::wifiPassword = App::getConfig(QStringLiteral("wifi")).data.value_or(QString());
    co_return;
}

// The order matters: slots run directly by loggedOut see isLoggedIn already off but
// App::currentUser still set, and the history entry is built from that user before the fields are
// emptied.
void AppController::onLogoutPressed()
{
    isLoggedIn = false;
    Q_EMIT loggedOut();
    const QString user = App::currentUser.username.value_or(QString());
    App::saveHistory(user, QStringLiteral("User ") + user + QStringLiteral(" was logout on ") + App::dateTimeFormat(),
                     QStringLiteral("Logout"), clock_source::now());
    // The entry's request (with this user's authorization) is already built; nothing after it may
    // carry the credentials, nor name the acting users, of someone who has left.
    App::currentUser = UserModel{};
    App::endActingUsers();
}

// Any code other than "en" selects the Khmer locale, while the code itself is stored and passed on
// unchanged.
void AppController::onChangeLanguage(const QString &languageCode)
{
    appConfig.write(QStringLiteral("currentLanguage"), Json(languageCode.toStdString()));
    locale = languageCode == QStringLiteral("en") ? Language::englishLocale : Language::khmerLocale;
    App::currentLanguage = languageCode;
    Language::setCurrent(languageCode);
}

// Repeats the start, but waits for onLoadSetting before copying the fields; only the menu products
// load in the background.
QCoro::Task<void> AppController::onReloadDataPressed()
{
    QPointer<AppController> self(this);
    co_await _onCheckConfiguration();
    if (!self)
        co_return;
    co_await onLoadSetting();
    if (!self)
        co_return;
    co_await loadSystemSetting();
    if (!self)
        co_return;
    inBackground(loadMenuProductInBackground());
}

// Counts the work that is still running. The task passed in has already started by the time it is
// counted, and the count is left alone if the controller went away during the wait.
QCoro::Task<void> AppController::inBackground(QCoro::Task<void> work)
{
    QPointer<AppController> self(this);
    ++m_backgroundWork;
    co_await std::move(work);
    if (self)
        --m_backgroundWork;
}

// Does nothing when a server is already held. After a failed listen serverSocket stays empty, so a
// later call would try again.
void AppController::onSocketHandle()
{
    if (!App::systemHasFeature(QStringLiteral("CDS")) || serverSocket)
        return;
    auto *server = new CustomerDisplayServer(this);
    if (!server->listen(customerDisplayPort)) {
        delete server; // the port is taken: no display server, nothing shown
        return;
    }
    serverSocket = server;
}
