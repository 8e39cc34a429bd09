/*
 * Backs the settings page: copies the application-wide settings into page fields, lets the user
 * edit those, and on saving puts them into App and the local store. Text boxes have their own
 * input fields, and saving takes the path and the height from these. Bluetooth work runs in
 * coroutines that may outlive the page, so each checks a guarded pointer after a wait before
 * touching a field.
 */
#include "core/controllers/setting_controllers/setting_controller.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/extensions/formatting.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/terminal_printer_service/i_terminal_printer_service.h"

#include <QPointer>
#include <chrono>
#include <cmath>

SettingController::SettingController() : storage(LocalStore::get(QStringLiteral("appSetting")))
{
}

void SettingController::onInit()
{
    Controller::onInit();
    onInitState();
}

void SettingController::onInitState()
{
    isLoading = true;
    // Null where no Bluetooth printer is registered; the pairing step checks for this before using
    // it.
    printer = locator().isRegistered<IBluetoothPrinter>() ? &locator().get<IBluetoothPrinter>() : nullptr;

    isPrintOnLocal = App::isPrintOnLocal;
    localPath = App::localPath;
    menuButtonHeight = heightText(App::menuButtonHeight);

    priceRules = App::priceRuleList;
    // Only menus without a parent can be chosen as the root menu.
    std::vector<MenuModel> roots;
    for (const MenuModel &m : App::menuList) {
        if (!m.parent_id)
            roots.push_back(m);
    }
    menus = roots;

    priceRuleId = App::priceRuleId;
    rootMenuId = App::rootMenuId;

    std::optional<PriceRuleModel> rule;
    for (const PriceRuleModel &r : priceRules()) {
        if (r.id == priceRuleId()) {
            rule = r;
            break;
        }
    }
    // Stays empty when the stored id matches no rule, so nothing appears selected while the id
    // itself is kept.
    selectedPriceRule = rule;
    std::optional<MenuModel> menu;
    for (const MenuModel &m : menus()) {
        if (m.id == rootMenuId()) {
            menu = m;
            break;
        }
    }
    selectedMenu = menu;

    localPathInput = localPath();
    menuButtonHeightInput = menuButtonHeight();
    defaultPrinterName = App::defaultPrinterName;

    std::vector<PrinterModel> choosable;
    for (const PrinterModel &p : App::printerList) {
        if (p.allow_choose == true)
            choosable.push_back(p);
    }
    // With no printer open to choice, the list and the selection are left as they were.
    if (!choosable.empty()) {
        printers = choosable;
        std::optional<PrinterModel> chosen;
        for (const PrinterModel &p : choosable) {
            if (p.printer_name == defaultPrinterName()) {
                chosen = p;
                break;
            }
        }
        // If the stored name matches no choosable printer, nothing is selected, but the name stays
        // and is written back unchanged on the next save.
        selectedPrinter = chosen;
    }

    loadBluetooth(); // not waited for: the page shows before the devices are known
    isLoading = false;
}

// Starts the printer service first, then lists the devices found in App, and last asks which one
// is paired. With no service registered the page simply shows no devices.
QCoro::Task<void> SettingController::loadBluetooth()
{
    if (!locator().isRegistered<ITerminalPrinterService>())
        co_return;
    QPointer<SettingController> self(this);
    ITerminalPrinterService &service = locator().get<ITerminalPrinterService>();
    auto starting = service.onInit();
    co_await starting;
    if (!self)
        co_return;
    devices.update([](QList<IBluetoothPrinter::Device> &list) { list.append(App::bluetoothDevices); });
    auto asking = service.devicePaired();
    const std::optional<IBluetoothPrinter::Device> paired = co_await asking;
    // No paired device leaves the selection and the status text untouched.
    if (!self || !paired)
        co_return;
    selectedDevice = paired;
    pairStatus = QStringLiteral("Paired");
}

void SettingController::onPrintPOSInvoiceChecked(bool value)
{
    isPrintOnLocal = value;
}

void SettingController::onLocalPathValueChanged(const QString &text)
{
    localPathInput = text;
}

// Accepting the path saves the whole page, not the path alone. The text is taken by value so that
// the coroutine keeps its own copy across the wait.
QCoro::Task<void> SettingController::onLocalPathPressed(QString text)
{
    localPathInput = text;
    localPath = text;
    auto saving = onSettingSavePressed();
    co_await saving;
}

void SettingController::onMenuButtonHeightChanged(const QString &text)
{
    menuButtonHeightInput = text;
}

void SettingController::onMenuButtonHeightPressed(const QString &text)
{
    menuButtonHeightInput = text;
}

void SettingController::onKeyboardIconPressed(const QString &title, const QString &value, const QString &type)
{
    // Takes over a path typed but not yet accepted before the keyboard opens.
    localPath = localPathInput;
    if (!locator().isRegistered<IAppService>())
        return;
    QPointer<SettingController> self(this);
    const bool isHeight = type == QStringLiteral("menuButtonHeight");
    // The callback can run after the page has closed, hence the guarded pointer. It sets both the
    // value and its input field, since saving reads the input field and would otherwise overwrite
    // the new text with the old.
    locator().get<IAppService>().onKeyboardShow(
        translate(title),
        [self, isHeight](const QString &text) {
            if (!self)
                return;
            if (isHeight) {
                self->menuButtonHeight = text;
                self->menuButtonHeightInput = text;
            } else {
                self->localPath = text;
                self->localPathInput = text;
            }
        },
        value, isHeight);
}

void SettingController::onPrinterSelected(const std::optional<PrinterModel> &printer)
{
    selectedPrinter = printer;
    // A missing printer or one without a name falls back to a fixed name, so the stored setting is
    // not left empty by this choice.
    defaultPrinterName = printer && printer->printer_name ? *printer->printer_name : QStringLiteral("Cashier Printer");
}

void SettingController::onMenuSelected(const MenuModel &menu)
{
    selectedMenu = menu;
    // A menu without an id is shown as selected, but the id to be saved keeps its earlier value.
    if (menu.id)
        rootMenuId = *menu.id;
}

void SettingController::onPriceRuleSelected(const PriceRuleModel &rule)
{
    selectedPriceRule = rule;
    if (rule.id)
        priceRuleId = *rule.id;
}

// Only records the choice; the connection is attempted when the pair button is pressed.
void SettingController::onThermalPOSPrinterSelected(const IBluetoothPrinter::Device &device)
{
    selectedDevice = device;
}

// Each path that finishes with the page still open replaces "Pairing..." with "Paired" or "Pair",
// so the status does not hang. A new early return must do the same.
QCoro::Task<void> SettingController::onPairTogglePressed()
{
    QPointer<SettingController> self(this);
    pairStatus = QStringLiteral("Pairing...");
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
    co_await pause;
    if (!self)
        co_return;
    if (!printer) {
        pairStatus = QStringLiteral("Pair");
        co_return;
    }
    auto asking = printer->isConnected();
    const bool connected = co_await asking;
    if (!self)
        co_return;
    // An existing connection is reported as paired without connecting again, even when no device
    // is selected on the page.
    if (connected) {
        pairStatus = QStringLiteral("Paired");
        co_return;
    }
    if (!selectedDevice()) {
        pairStatus = QStringLiteral("Pair");
        co_return;
    }
    auto connecting = printer->connect(*selectedDevice());
    const bool ok = co_await connecting;
    if (!self)
        co_return;
    if (ok) {
        pairStatus = QStringLiteral("Paired");
        co_return;
    }
    // A printer that did not connect must not read as paired.
    pairStatus = QStringLiteral("Pair");
    App::error(QStringLiteral("Thermal POS Bluetooth"), translate(QStringLiteral("error")));
}

// App receives the new values as the writes go along, so they take effect for this run even if
// storing fails. The page closes only when every write succeeded.
QCoro::Task<void> SettingController::onSettingSavePressed()
{
    isLoading = true;
    localPath = localPathInput;

    bool stored = storage.write(QStringLiteral("isPrintOnLocal"), Json(isPrintOnLocal()));
    App::isPrintOnLocal = isPrintOnLocal();

    // The write stands left of && so that it runs even after an earlier one failed. If the first
    // write fails and this one succeeds, the result is still false, and one failure is enough to
    // report.
    stored = storage.write(QStringLiteral("localPath"), Json(localPath().toStdString())) && stored;
    App::localPath = localPath();

    menuButtonHeight = menuButtonHeightInput;
    const double height = parseHeight(menuButtonHeightInput);
    // App gets the parsed number, while the page keeps the text as typed.
    App::menuButtonHeight = height;
    stored = storage.write(QStringLiteral("menuButtonHeight"), Json(height)) && stored;

    stored = onDefaultMenuSettingAcceptPressed() && stored;

    isLoading = false;
    if (!stored) {
        // The values hold until the program ends, but would be lost at the next start: say so and
        // stay on the page so the user can try again.
        App::error(translate(QStringLiteral("setting")), translate(QStringLiteral("save_data_fail_please_try_again")));
        co_return;
    }
    // No field of the controller is read after going back, which matters if leaving the page
    // destroys it.
    if (ui_port::isInstalled())
        ui_port::get().back();
    App::alert(translate(QStringLiteral("setting")), translate(QStringLiteral("save_success")));
}

// Updates App before storing the three values, tries each write regardless of the others, and
// returns false if one of them failed.
bool SettingController::onDefaultMenuSettingAcceptPressed()
{
    App::rootMenuId = rootMenuId();
    App::priceRuleId = priceRuleId();
    App::defaultPrinterName = defaultPrinterName();
    bool stored = storage.write(QStringLiteral("rootMenuId"), Json(rootMenuId()));
    stored = storage.write(QStringLiteral("priceRuleId"), Json(priceRuleId())) && stored;
    stored = storage.write(QStringLiteral("defaultPrinterName"), Json(defaultPrinterName().toStdString())) && stored;
    return stored;
}

// Leaves without writing anything, so edits made since the last save reach neither App nor the
// store.
void SettingController::onSettingCancelPressed()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}

QString SettingController::serverText()
{
    return formatting::serverAddressText(App::localApi);
}

QString SettingController::heightText(double height)
{
    // Whole numbers get one decimal, so 140 becomes "140.0". Fractions and very large values take
    // the general form with up to 15 significant digits, so 62.5 stays "62.5".
    if (std::isfinite(height) && height == std::floor(height) && std::abs(height) < 1e15)
        return QString::number(height, 'f', 1);
    return QString::number(height, 'g', 15);
}

// Spaces around the number are ignored: " 80 " gives 80. Text that is no number, including an
// empty box, gives 140.
double SettingController::parseHeight(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? drawableHeight(value) : 140;
}

// The limit itself is accepted: 16777215 passes, while 20000000 becomes 140. The finite test is
// needed separately because NaN is not greater than anything and would slip past the comparison.
double SettingController::drawableHeight(double height)
{
    // The largest width or height a widget can be given.
    constexpr double kTallest = 16777215;
    // A height that no writer could store as a number counts as no number; one past any screen is none either.
    if (!std::isfinite(height) || height > kTallest)
        return 140;
    return height;
}
