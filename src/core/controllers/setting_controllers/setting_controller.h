#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/app/platform_ports.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/setting_models/price_rule_model.h"
#include "core/models/setting_models/printer_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class LocalStore;

// The station's own settings ("appSetting"): where print requests go, the watcher folder, the default
// printer, the menu button height, the root menu and price rule of a new bill and the Bluetooth printer.
// Loaded from the statics of App when the screen opens, written back all at once on save.
class SettingController : public Controller
{
    Q_OBJECT
public:
    SettingController();

    LocalStore &storage;
    Observable<bool> isLoading { true };
    Observable<bool> isPrintOnLocal { false };
    Observable<QString> localPath;
    QString localPathInput;
    Observable<QString> defaultPrinterName { QStringLiteral("NONE") };
    Observable<QString> menuButtonHeight;
    QString menuButtonHeightInput;
    Observable<int> rootMenuId { 0 };
    Observable<int> priceRuleId { 0 };
    Observable<std::optional<PrinterModel>> selectedPrinter;
    Observable<std::optional<MenuModel>> selectedMenu;
    Observable<std::optional<PriceRuleModel>> selectedPriceRule;
    Observable<std::vector<PrinterModel>> printers;
    Observable<std::vector<MenuModel>> menus;
    Observable<std::vector<PriceRuleModel>> priceRules;
    IBluetoothPrinter *printer = nullptr;
    Observable<QList<IBluetoothPrinter::Device>> devices;
    Observable<std::optional<IBluetoothPrinter::Device>> selectedDevice;
    Observable<QString> pairStatus { QStringLiteral("Pair") };

    void onInit() override;
    void onInitState();

    void onPrintPOSInvoiceChecked(bool value);
    void onLocalPathValueChanged(const QString &text);
    QCoro::Task<void> onLocalPathPressed(QString text);
    void onMenuButtonHeightChanged(const QString &text);
    void onMenuButtonHeightPressed(const QString &text);
    // type "localPath" (the default) or "menuButtonHeight".
    void onKeyboardIconPressed(
        const QString &title, const QString &value, const QString &type = QStringLiteral("localPath"));
    void onPrinterSelected(const std::optional<PrinterModel> &printer);
    void onMenuSelected(const MenuModel &menu);
    void onPriceRuleSelected(const PriceRuleModel &rule);
    void onThermalPOSPrinterSelected(const IBluetoothPrinter::Device &device);
    QCoro::Task<void> onPairTogglePressed();
    QCoro::Task<void> onSettingSavePressed();
    // Writes the default-menu part; false when the store could not keep it.
    bool onDefaultMenuSettingAcceptPressed();
    void onSettingCancelPressed();

    // The station's setting text shown on the page: the server address without "http://" and "/api/".
    static QString serverText();
    // A height as the page shows it: 160 reads "160.0".
    static QString heightText(double height);
    // A typed height: the text as a decimal number, 140 when it is not one.
    static double parseHeight(const QString &text);
    // A height as the sale screens may use it: 140 for one no screen can draw (not finite, or past the
    // largest size a widget can take).
    static double drawableHeight(double height);

private:
    QCoro::Task<void> loadBluetooth();
};
