#include "core/services/load_data_service/load_data_service.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/services/api_service/api.h"

#include <algorithm>
#include <map>

namespace {

// Getters return a local copy: g++ 12 moves from any name given to co_return, a static member included.

// The data of the first configuration row of a type, or the default text when the row is missing.
// An empty text is not a list: rows whose default is "" must be present.
Json configJson(const char *configType, const char *defaultText)
{
    const ConfigDataModel row = App::getConfig(QString::fromLatin1(configType));
    return json::parse(row.data.value_or(QString::fromLatin1(defaultText)));
}

template <class T> std::vector<T> configList(const char *configType, const char *defaultText)
{
    return json::toList<T>(configJson(configType, defaultText), configType);
}

// The content of a successful read decoded as a list of records; an empty text is not a list.
template <class T> std::vector<T> contentList(const QString &content, const char *what)
{
    return json::toList<T>(json::parse(content), what);
}

// The list of a query read, from its decoded value when the client kept it.
template <class T> std::vector<T> replyList(const ODATAGETResponse &r, const char *what)
{
    if (r.value)
        return json::toList<T>(*r.value, what);
    return contentList<T>(r.content, what);
}

} // namespace

// --- the whole load -----------------------------------------------------------------------------

QCoro::Task<bool> LoadDataService::onLoadAllData(bool isFirstSetup)
{
    if (!co_await onLoadConfigData()) {
        App::error(translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_load_config_data")));
        co_return false;
    }
    try {
        co_await getBusinessBranchInfo();
        co_await getOutletConfig();
        co_await getUserList();
        co_await getDiscountPromotionList();
        co_await getSystemFeatureList();
        co_await getSettingList();
        if (!isFirstSetup) {
            co_await getCagtegoryNoteList();
            co_await getTableGroupList();
            co_await getPrinterList();
            co_await getPaymentTypeList();
            co_await getSaleTypeList();
            co_await getSaleStatusList();
            co_await getSaleProductStatusList();
            co_await getProductGroupList();
            co_await getUnitOfMeasureList();
            co_await getDiscountCodeList();
            co_await getPredefinedPaymentAmount();
            co_await getCurrencyList();
            co_await getExpenseCategoryList();
            if (!co_await getPriceRuleList())
                co_return false;
            selectCurrentOutletAndStation();
            if (!co_await onLoadTaxConfiguration())
                co_return false;
        }
    } catch (const std::exception &) {
        // A configuration row that cannot be decoded: the caller marks the configuration error.
        co_return false;
    }
    if (!co_await onLoadMenuProduct()) {
        App::error(
            translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_be_load_menu_products")));
        co_return false;
    }
    co_return true;
}

void LoadDataService::selectCurrentOutletAndStation()
{
    App::currentOutlet = OutletModel {};
    App::currentStation = StationModel {};
    const std::optional<QString> outletId
        = App::machineSetting ? App::machineSetting->outlet_id : std::optional<QString> {};
    const std::optional<QString> stationId
        = App::machineSetting ? App::machineSetting->station_id : std::optional<QString> {};
    if (!outletId)
        return;
    const auto outlet = std::find_if(
        App::outletList.begin(), App::outletList.end(), [&](const OutletModel &o) { return o.id == outletId; });
    if (outlet == App::outletList.end())
        return;
    App::currentOutlet = *outlet;
    if (!outlet->stations)
        throw JsonError("the outlet of the station setting has no station list");
    if (!stationId)
        return;
    for (const StationModel &s : *outlet->stations) {
        if (s.id == stationId) {
            App::currentStation = s;
            return;
        }
    }
}

// --- server reads -------------------------------------------------------------------------------

QCoro::Task<bool> LoadDataService::onLoadConfigData()
{
    const ODATAGETResponse r = co_await API::ODATA_GET(App::localApi, QStringLiteral("ConfigData"));
    std::vector<ConfigDataModel> rows;
    bool ok = r.isSuccess;
    if (ok) {
        try {
            rows = replyList<ConfigDataModel>(r, "ConfigData");
        } catch (const JsonError &) {
            ok = false;
            rows.clear();
        }
    }
    App::configDataList = std::move(rows);
    co_return ok;
}

QCoro::Task<bool> LoadDataService::getCagtegoryNoteList()
{
    const GETResponse r = co_await API::GET(App::localApi, QStringLiteral("Note/Category"));
    if (r.isSuccess) {
        // A reply that is not a readable list throws: the whole load ends with the configuration error.
        App::categoryNoteList = contentList<CategoryNoteModel>(r.content, "Note/Category");
        co_return true;
    }
    App::error(translate(QStringLiteral("error")),
        QString::number(r.statusCode) + u' ' + translate(QStringLiteral("system_cannot_get_category_note")));
    co_await clock_source::current().sleep(std::chrono::milliseconds(300));
    co_return false;
}

QCoro::Task<void> LoadDataService::getSaleStatusList()
{
    const GETResponse r = co_await API::GET(App::localApi, QStringLiteral("SaleStatus"));
    std::vector<SaleStatusModel> list;
    // A failed read empties the list; a reply that is not a readable list throws and ends the load.
    if (r.isSuccess)
        list = contentList<SaleStatusModel>(r.content, "SaleStatus");
    App::saleStatusList = std::move(list);
}

QCoro::Task<void> LoadDataService::getSaleProductStatusList()
{
    const GETResponse r = co_await API::GET(App::localApi, QStringLiteral("SaleProductStatus"));
    std::vector<SaleProductStatusModel> list;
    // A failed read empties the list; a reply that is not a readable list throws and ends the load.
    if (r.isSuccess)
        list = contentList<SaleProductStatusModel>(r.content, "SaleProductStatus");
    App::saleProductStatusList = std::move(list);
}

QCoro::Task<bool> LoadDataService::getShiftList()
{
    const ODATAGETResponse r = co_await API::ODATA_GET(App::localApi, QStringLiteral("shift"));
    if (!r.isSuccess)
        co_return false;
    try {
        App::shiftList = replyList<ShiftModel>(r, "shift");
    } catch (const JsonError &) {
        co_return false;
    }
    co_return true;
}

QString LoadDataService::productMenuQuery()
{
    return QStringLiteral("ProductMenu?$select=menu_id,sort_order&$expand=product($expand=product_modifiers($expand="
                          "children),")
        + QStringLiteral("product_portions($select=id,portion_name,cost,multiplier,prices,unit_id),product_printers($"
                         "select=printer_name,port,ip_address,product_id,group_item_type_id))");
}

QCoro::Task<bool> LoadDataService::onLoadMenuProduct()
{
    ODATAGETResponse menus = co_await API::ODATA_GET(App::localApi, QStringLiteral("Menu"));
    if (!menus.isSuccess) {
        App::error(translate(QStringLiteral("error")), translate(menus.message));
        co_return false;
    }
    ODATAGETResponse placements = co_await API::ODATA_GET(App::localApi, productMenuQuery());
    if (!placements.isSuccess) {
        App::error(translate(QStringLiteral("error")), translate(placements.message));
        co_return false;
    }

    // Everything is decoded before App changes, so a bad reply leaves the old menus in place.
    std::vector<MenuModel> menuList;
    std::vector<MenuModel> shortcutMenuList;
    std::vector<ProductMenuModel> productMenuList;
    std::vector<ProductModel> productList;
    try {
        menuList = replyList<MenuModel>(menus, "Menu");
        for (const MenuModel &m : menuList) {
            if (m.is_shortcut_menu == true)
                shortcutMenuList.push_back(m);
        }
        productMenuList = replyList<ProductMenuModel>(placements, "ProductMenu");
        // The replies are decoded: let their text and JSON go before the lists are copied.
        menus = ODATAGETResponse();
        placements = ODATAGETResponse();
    } catch (const JsonError &) {
        App::error(
            translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_be_load_menu_products")));
        co_return false;
    }

    productList.reserve(productMenuList.size());
    std::map<std::optional<int>, std::vector<std::size_t>> byMenu;
    for (std::size_t i = 0; i < productMenuList.size(); ++i) {
        const ProductMenuModel &pm = productMenuList[i];
        if (pm.product)
            productList.push_back(*pm.product);
        byMenu[pm.menu_id].push_back(i);
    }
    for (MenuModel &menu : menuList) {
        std::vector<ProductMenuModel> own;
        const auto it = byMenu.find(menu.id);
        if (it != byMenu.end()) {
            own.reserve(it->second.size());
            for (const std::size_t i : it->second)
                own.push_back(productMenuList[i]);
        }
        menu.product_menus = std::move(own);
    }

    App::menuList = std::move(menuList);
    App::shortcutMenuList = std::move(shortcutMenuList);
    App::productList = std::move(productList);
    App::productMenuList = std::move(productMenuList);
    co_return true;
}

// --- configuration rows -------------------------------------------------------------------------

QCoro::Task<void> LoadDataService::getBusinessBranchInfo()
{
    const Json branches = configJson("business_branch", "");
    if (!branches.is_array())
        throw JsonError("business_branch: expected a list");
    if (branches.empty())
        throw JsonError("business_branch: the list is empty");
    App::businessBranch = BusinessBranchModel::fromJson(branches.front());
    co_return;
}

QCoro::Task<std::vector<OutletModel>> LoadDataService::getOutletConfig()
{
    std::vector<OutletModel> list = configList<OutletModel>("outlet_config", "[]");
    App::outletList = list;
    co_return list;
}

QCoro::Task<std::vector<UserModel>> LoadDataService::getUserList()
{
    std::vector<UserModel> list = configList<UserModel>("user", "[]");
    App::userList = list;
    co_return list;
}

QCoro::Task<std::vector<DiscountPromotionModel>> LoadDataService::getDiscountPromotionList()
{
    std::vector<DiscountPromotionModel> list = configList<DiscountPromotionModel>("discount_promotion", "[]");
    App::discountPromotionList = list;
    co_return list;
}

QCoro::Task<std::vector<SystemFeatureModel>> LoadDataService::getSystemFeatureList()
{
    std::vector<SystemFeatureModel> list = configList<SystemFeatureModel>("system_feature", "[]");
    App::systemFeatureList = list;
    co_return list;
}

QCoro::Task<std::vector<SettingModel>> LoadDataService::getSettingList()
{
    std::vector<SettingModel> list = configList<SettingModel>("setting", "[]");
    App::settingList = list;

    App::hourTimeChargeList.clear();
    try {
        App::hourTimeChargeList = json::toList<HourTimeChargeModel>(
            json::parse(App::settingValue(113).value_or(QStringLiteral("[]"))), "setting 113");
    } catch (const JsonError &) {
        App::hourTimeChargeList.clear(); // no hourly table; not reported
    }

    App::taxRule = TaxRuleModel::fromJson(json::parse(App::settingValue(59).value_or(QStringLiteral("{}"))));
    co_return list;
}

QCoro::Task<void> LoadDataService::getTableGroupList()
{
    App::tableGroupList = configList<TableGroupModel>("table_group", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getPrinterList()
{
    App::printerList = configList<PrinterModel>("printer", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getPaymentTypeList()
{
    App::paymentTypeList = configList<PaymentTypeModel>("payment_type", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getSaleTypeList()
{
    std::vector<SaleTypeModel> list = configList<SaleTypeModel>("sale_type", "[]");
    if (!list.empty()) {
        std::stable_sort(list.begin(), list.end(),
            [](const SaleTypeModel &a, const SaleTypeModel &b) { return a.sort_order < b.sort_order; });
        for (SaleTypeModel &t : list)
            t.is_selected = false;
        list.front().is_selected = true;
    }
    App::saleTypeList = std::move(list);
    co_return;
}

QCoro::Task<void> LoadDataService::getProductGroupList()
{
    App::productGroupList = configList<ProductGroupModel>("product_group", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getUnitOfMeasureList()
{
    App::unitList = configList<UnitModel>("unit", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getDiscountCodeList()
{
    App::discountCodeList = configList<DiscountCodeModel>("discount_code", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getPredefinedPaymentAmount()
{
    App::predefinedPaymentAmountList = configList<PredefinePaymentAmountModel>("predefine_payment_amount", "[]");
    co_return;
}

QCoro::Task<void> LoadDataService::getCurrencyList()
{
    App::currencyList = configList<CurrencyModel>("currency", "");
    co_return;
}

QCoro::Task<std::vector<ExpenseCategoryModel>> LoadDataService::getExpenseCategoryList()
{
    std::vector<ExpenseCategoryModel> list = configList<ExpenseCategoryModel>("expense_category", "[]");
    App::expenseCategoryList = list;
    co_return list;
}

QCoro::Task<bool> LoadDataService::getPriceRuleList()
{
    try {
        App::priceRuleList = configList<PriceRuleModel>("price_rule", "");
    } catch (const JsonError &) {
        App::error(
            translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_get_price_rule_config")));
        co_return false;
    }
    const auto &rules = App::priceRuleList;
    const auto byDefault
        = std::find_if(rules.begin(), rules.end(), [](const PriceRuleModel &r) { return r.is_default == true; });
    if (byDefault != rules.end())
        App::priceRuleId = byDefault->id.value_or(0);
    else if (!rules.empty())
        App::priceRuleId = rules.front().id.value_or(0);
    else
        App::priceRuleId = 0; // no rule at all: prices fall back to each product's first price
    co_return true;
}

QCoro::Task<bool> LoadDataService::onLoadTaxConfiguration()
{
    try {
        App::taxConfigurationList = configList<TaxConfigurationModel>("tax_config", "");
    } catch (const JsonError &) {
        co_return false;
    }
    const QString stationId = App::currentStation.id.value_or(QString()).toLower();
    TaxConfigurationModel tax; // rates 0, taxable rates 1 when the station has no row
    for (const TaxConfigurationModel &t : App::taxConfigurationList) {
        if (t.station_id.value_or(QString()).toLower() == stationId) {
            tax = t;
            break;
        }
    }
    App::stationTax1Rate = tax.tax_1_rate;
    App::stationTax1TaxableRate = tax.tax_1_taxable_rate;
    App::stationTax2Rate = tax.tax_2_rate;
    App::stationTax2TaxableRate = tax.tax_2_taxable_rate;
    App::stationTax3Rate = tax.tax_3_rate;
    App::stationTax3TaxableRate = tax.tax_3_taxable_rate;
    co_return true;
}

QCoro::Task<bool> LoadDataService::getCustomerGroupList()
{
    try {
        App::customerGroupList = configList<CustomerGroupModel>("customer_group", "[]");
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}
