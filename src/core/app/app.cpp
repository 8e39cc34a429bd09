#include "core/app/app.h"

#include "core/app/locator.h"
#include "core/models/clock.h"

#include <algorithm>

std::optional<QString> App::settingValue(int id)
{
    for (const auto &s : settingList) {
        if (s.id == id)
            return s.setting_value;
    }
    return std::nullopt;
}

bool App::systemHasFeature(const QString &featureCode)
{
    return std::any_of(systemFeatureList.begin(), systemFeatureList.end(),
        [&](const SystemFeatureModel &f) { return f.feature_code == featureCode; });
}

ConfigDataModel App::getConfig(const QString &configType)
{
    for (const auto &c : configDataList) {
        if (c.config_type == configType)
            return c;
    }
    return ConfigDataModel {};
}

std::optional<CurrencyModel> App::getCurrency(std::optional<int> currencyId)
{
    if (!currencyId)
        return std::nullopt;
    for (const auto &c : currencyList) {
        if (c.id == currencyId)
            return c;
    }
    return CurrencyModel {};
}

CurrencyModel App::mainCurrency()
{
    for (const auto &c : currencyList) {
        if (c.is_main == true)
            return c;
    }
    return CurrencyModel {};
}

std::optional<PaymentTypeModel> App::mainPaymentType()
{
    const int mainId = mainCurrency().id.value_or(0);
    for (const auto &p : paymentTypeList) {
        if (p.currency_id.value_or(0) == mainId && p.payment_type_group.value_or(QString()) == QStringLiteral("Cash"))
            return p;
    }
    return std::nullopt;
}

SaleTypeModel App::getSaleType(const QString &saleTypeName)
{
    for (const auto &t : saleTypeList) {
        if (t.sale_type_name == saleTypeName)
            return t;
    }
    SaleTypeModel blank;
    blank.color = QStringLiteral("#FFFFFF");
    blank.sort_order = 0;
    return blank;
}

SaleStatusModel App::getSaleStatus(int statusId)
{
    for (const auto &s : saleStatusList) {
        if (s.id == statusId)
            return s;
    }
    SaleStatusModel none;
    none.id = 0;
    return none;
}

std::optional<SaleProductStatusModel> App::getSaleProductStatus(int statusId)
{
    for (const auto &s : saleProductStatusList) {
        if (s.id == statusId)
            return s;
    }
    return std::nullopt;
}

std::optional<UnitModel> App::getUnit(int unitId)
{
    if (unitList.empty())
        return UnitModel {};
    for (const auto &u : unitList) {
        if (u.id == unitId)
            return u;
    }
    return std::nullopt;
}

std::optional<TaxConfigurationModel> App::getCurrentTax()
{
    for (const auto &t : taxConfigurationList) {
        if (t.station_id == currentStation.id)
            return t;
    }
    return std::nullopt;
}

bool App::isHasTax()
{
    const auto tax = getCurrentTax();
    if (!tax)
        return false;
    return tax->tax_1_rate + tax->tax_2_rate + tax->tax_3_rate > 0;
}

bool App::isOrderStation()
{
    return currentStation.is_order_station.value_or(false);
}

bool App::orderStationAllowPayment()
{
    if (!isOrderStation())
        return true;
    return currentStation.order_station_allow_payment;
}

int App::tipProductId()
{
    const QString text = settingValue(114).value_or(QStringLiteral("0"));
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok ? id : 0;
}

bool App::isTipProduct()
{
    const int id = tipProductId();
    if (id <= 0)
        return false;
    return std::any_of(productList.begin(), productList.end(), [id](const ProductModel &p) { return p.id == id; });
}

bool App::isConfirmCloseNextDate()
{
    const QString closeDay = settingValue(47).value_or(QString());
    const QString closeTime = settingValue(48).value_or(QString()).trimmed();
    const DateTime now = clock_source::now();
    DateTime base = currentWorkingDay.working_date.value_or(now);
    if (closeDay == QStringLiteral("Next Day"))
        base = base.addSecs(24 * 3600);
    const QString closingText = systemDateFormat(base) + u' ' + closeTime;
    const auto closing = DateTime::parse(closingText);
    // Without a readable closing time there is no moment to have passed.
    if (!closing || closeTime.isEmpty())
        return false;
    return closing->toLocal() < now;
}

std::vector<ReceiptModel> App::getReceiptList()
{
    try {
        return json::listFromText<ReceiptModel>(settingValue(18).value_or(QStringLiteral("[]")));
    } catch (const JsonError &) {
        return {};
    }
}

std::vector<LanguageModel> App::getLanguage()
{
    try {
        return json::listFromText<LanguageModel>(settingValue(50).value_or(QStringLiteral("[]")));
    } catch (const JsonError &) {
        return {};
    }
}

QString App::printCloseReportLang()
{
    const auto s = settingValue(51);
    if (s == QStringLiteral("Current Login Language"))
        return currentLanguage;
    return s.value_or(QString());
}

QString App::orSignedIn(const QString &name)
{
    return !name.isEmpty() ? name : currentUser.username.value_or(QString());
}

QString App::orderTakerName()
{
    return orSignedIn(makeOrderUserName);
}

QString App::actingUserName()
{
    return orSignedIn(authUserName);
}

QString App::paymentTakerName()
{
    return !authUserName.isEmpty() ? authUserName : orderTakerName();
}

void App::endActingUsers()
{
    authUser = {};
    authUserName.clear();
    makeOrderUser = {};
    makeOrderUserName.clear();
    cashDrawerUser = {};
    cashDrawerUserName.clear();
    expenseUser = {};
    expenseUserName.clear();
    reportUser = {};
    reportUserName.clear();
}

QString App::getMenuLang(const std::optional<QString> &en, const std::optional<QString> &kh)
{
    if (menuLang == QStringLiteral("en"))
        return en ? *en : kh.value_or(QString());
    return kh ? *kh : en.value_or(QString());
}

bool App::isWindows()
{
    Locator &l = locator();
    return l.isRegistered<IPlatformInfo>() && l.get<IPlatformInfo>().isWindows();
}

void App::leavePeriod()
{
    if (const QString day = currentWorkingDay.id.value_or(QString()); !day.isEmpty())
        leftWorkingDayId = day;
    if (const QString shift = currentCashierShift.id.value_or(QString()); !shift.isEmpty())
        leftCashierShiftId = shift;
}

void App::resetForTests()
{
    currentUser = {};
    businessBranch = {};
    currentOutlet = {};
    currentStation = {};
    machineSetting.reset();
    currentWorkingDay = {};
    currentCashierShift = {};
    leftWorkingDayId.clear();
    leftCashierShiftId.clear();
    endActingUsers();
    localApi.clear();
    serverApi.clear();
    wifiPassword.clear();
    isPrintOnLocal = true;
    localPath.clear();
    defaultPrinterName = QStringLiteral("Cashier Printer");
    rootMenuId = 1;
    priceRuleId = 0;
    menuGridCount = 3;
    menuButtonHeight = 160;
    currentLanguage = QStringLiteral("kh");
    menuLang = QStringLiteral("en");
    isPaymentDone = false;
    configDataList.clear();
    outletList.clear();
    userList.clear();
    discountPromotionList.clear();
    systemFeatureList.clear();
    settingList.clear();
    hourTimeChargeList.clear();
    categoryNoteList.clear();
    tableGroupList.clear();
    printerList.clear();
    paymentTypeList.clear();
    saleTypeList.clear();
    saleStatusList.clear();
    saleProductStatusList.clear();
    productGroupList.clear();
    unitList.clear();
    discountCodeList.clear();
    predefinedPaymentAmountList.clear();
    currencyList.clear();
    expenseCategoryList.clear();
    priceRuleList.clear();
    taxConfigurationList.clear();
    customerGroupList.clear();
    shiftList.clear();
    menuList.clear();
    shortcutMenuList.clear();
    productMenuList.clear();
    productList.clear();
    tablePlanBackgroundStorageList.clear();
    taxRule = {};
    stationTax1Rate = 0;
    stationTax1TaxableRate = 1;
    stationTax2Rate = 0;
    stationTax2TaxableRate = 1;
    stationTax3Rate = 0;
    stationTax3TaxableRate = 1;
    bluetoothDevices.clear();
    socketClientList.clear();
}
