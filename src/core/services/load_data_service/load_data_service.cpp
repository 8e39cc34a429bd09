#include "core/services/load_data_service/load_data_service.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/reference_decoding.h"
#include "core/services/load_data_service/station_taxes.h"

#include <QCoroFuture>
#include <QPromise>

#include <algorithm>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace station_taxes {

void useTaxRule(const std::optional<QString> &ruleText)
{
    App::taxRule = TaxRuleModel::fromJson(json::parse(ruleText.value_or(QStringLiteral("{}"))));
}

void useStationTax(const QString &stationId)
{
    TaxConfigurationModel tax;
    for (const TaxConfigurationModel &t : App::taxConfigurationList) {
        if (t.station_id.value_or(QString()).compare(stationId, Qt::CaseInsensitive) == 0) {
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
}

} // namespace station_taxes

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

using reference_decoding::Decoded;
using reference_decoding::offThread;

// Jobs for the worker capture the coroutine's locals by reference only, and are named before they are
// awaited: g++ 12 destroys a coroutine parameter moved into a lambda capture twice. The worker also lets the
// reply's bytes go once they are read.

// A query reply's list, decoded on the worker.
template <class T> QCoro::Task<Decoded<T>> odataListOffThread(QByteArray body)
{
    Decoded<T> out;
    QByteArray bytes = std::move(body);
    const std::function<void()> job = [&]() {
        out = reference_decoding::odataList<T>(bytes);
        bytes = QByteArray();
    };
    co_await offThread(job);
    co_return out;
}

// A plain read's list, decoded on the worker.
template <class T> QCoro::Task<Decoded<T>> textListOffThread(QString text)
{
    Decoded<T> out;
    QString content = std::move(text);
    const std::function<void()> job = [&]() {
        out = reference_decoding::textList<T>(content);
        content = QString();
    };
    co_await offThread(job);
    co_return out;
}

// Menu loads are numbered; a load whose lists would replace those of a later load that already landed is
// dropped, so the newest readable menus always win.
quint64 g_menuLoadsStarted = 0;
quint64 g_menuLoadLanded = 0;
quint64 g_menuLoadsEnded = 0;

struct CountsEnd
{
    ~CountsEnd() { ++g_menuLoadsEnded; }
};

// One load at a time from decoding its placements to handing its lists over: a second load's decoding
// would otherwise start on the worker before the first load's swap, and the lists that swap replaces would
// still be held while a third set is built (at start-up two loads run side by side).
// A load waiting for its turn awaits the future of the load that holds it.
bool g_handingOver = false;
QPromise<void> g_handOverEnds;

struct HandsOver
{
    bool held = false;
    void take()
    {
        g_handingOver = held = true;
        g_handOverEnds = QPromise<void>();
        g_handOverEnds.start();
    }
    ~HandsOver()
    {
        if (held) {
            g_handingOver = false;
            g_handOverEnds.finish();
        }
    }
};

QCoro::Task<void> awaitTurnToHandOver()
{
    while (g_handingOver) {
        QFuture<void> ends = g_handOverEnds.future();
        co_await ends;
    }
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
    ODATAGETResponse r = co_await API::ODATA_GET_RAW(App::localApi, QStringLiteral("ConfigData"));
    Decoded<ConfigDataModel> rows;
    if (r.isSuccess)
        rows = co_await odataListOffThread<ConfigDataModel>(std::move(r.body));
    if (!rows.ok())
        rows.list.clear();
    App::configDataList = std::move(rows.list);
    co_return rows.ok();
}

QCoro::Task<bool> LoadDataService::getCagtegoryNoteList()
{
    const GETResponse r = co_await API::GET(App::localApi, QStringLiteral("Note/Category"));
    if (r.isSuccess) {
        Decoded<CategoryNoteModel> notes = co_await textListOffThread<CategoryNoteModel>(r.content);
        // A reply that is not a readable list ends the whole load with the configuration error.
        if (!notes.ok())
            throw JsonError("Note/Category: not a readable list");
        App::categoryNoteList = std::move(notes.list);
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
    Decoded<SaleStatusModel> list;
    // A failed read empties the list; a reply that is not a readable list ends the load.
    if (r.isSuccess) {
        list = co_await textListOffThread<SaleStatusModel>(r.content);
        if (!list.ok())
            throw JsonError("SaleStatus: not a readable list");
    }
    App::saleStatusList = std::move(list.list);
}

QCoro::Task<void> LoadDataService::getSaleProductStatusList()
{
    const GETResponse r = co_await API::GET(App::localApi, QStringLiteral("SaleProductStatus"));
    Decoded<SaleProductStatusModel> list;
    // A failed read empties the list; a reply that is not a readable list ends the load.
    if (r.isSuccess) {
        list = co_await textListOffThread<SaleProductStatusModel>(r.content);
        if (!list.ok())
            throw JsonError("SaleProductStatus: not a readable list");
    }
    App::saleProductStatusList = std::move(list.list);
}

QCoro::Task<bool> LoadDataService::getShiftList()
{
    ODATAGETResponse r = co_await API::ODATA_GET_RAW(App::localApi, QStringLiteral("shift"));
    if (!r.isSuccess)
        co_return false;
    Decoded<ShiftModel> shifts = co_await odataListOffThread<ShiftModel>(std::move(r.body));
    if (!shifts.ok())
        co_return false;
    App::shiftList = std::move(shifts.list);
    co_return true;
}

QString LoadDataService::productMenuQuery()
{
    return QStringLiteral("ProductMenu?$select=menu_id,sort_order&$expand=product($expand=product_modifiers($expand="
                          "children),")
        + QStringLiteral("product_portions($select=id,portion_name,cost,multiplier,prices,unit_id),product_printers($"
                         "select=printer_name,port,ip_address,product_id,group_item_type_id))");
}

quint64 LoadDataService::menuLoadsEnded()
{
    return g_menuLoadsEnded;
}

QCoro::Task<bool> LoadDataService::onLoadMenuProduct()
{
    using reference_decoding::Outcome;
    auto largeLoad = std::make_shared<reference_decoding::LargeLoadHold>();
    const quint64 load = ++g_menuLoadsStarted;
    const CountsEnd countsEnd;

    // Each reply is decoded on the worker as soon as it is in, so the bytes of one go before the next
    // arrives. A reply that is not readable fails like a failed read (its envelope's "error"); records of
    // the wrong shape fail the load after both reads, with the load's own message.
    ODATAGETResponse menuReply = co_await API::ODATA_GET_RAW(App::localApi, QStringLiteral("Menu"));
    Decoded<MenuModel> menus;
    if (menuReply.isSuccess) {
        const std::function<void()> job = [&]() {
            menus = reference_decoding::menus(menuReply.body);
            menuReply.body = QByteArray();
        };
        co_await offThread(job);
        if (menus.outcome == Outcome::Unreadable)
            menuReply = ODATAGETResponse(0);
    }
    if (!menuReply.isSuccess) {
        App::error(translate(QStringLiteral("error")), translate(menuReply.message));
        co_return false;
    }

    ODATAGETResponse placementReply = co_await API::ODATA_GET_RAW(App::localApi, productMenuQuery());
    if (placementReply.isSuccess && load < g_menuLoadLanded)
        co_return true; // a later load has landed already: these replies would only take its place
    Decoded<ProductMenuModel> placements;
    reference_decoding::MenuProductLists lists;
    HandsOver handsOver;
    if (placementReply.isSuccess) {
        co_await awaitTurnToHandOver();
        if (load < g_menuLoadLanded)
            co_return true; // a later load landed while this one waited
        handsOver.take();
        const std::function<void()> job = [&]() {
            placements = reference_decoding::productMenus(placementReply.body);
            placementReply.body = QByteArray();
            if (placements.ok() && menus.ok())
                lists = reference_decoding::menuProductLists(std::move(menus.list), std::move(placements.list));
        };
        co_await offThread(job);
        if (placements.outcome == Outcome::Unreadable)
            placementReply = ODATAGETResponse(0);
    }
    if (!placementReply.isSuccess) {
        App::error(translate(QStringLiteral("error")), translate(placementReply.message));
        co_return false;
    }
    if (!menus.ok() || !placements.ok()) {
        App::error(
            translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_be_load_menu_products")));
        co_return false;
    }

    // One swap on this thread; the lists it replaces are freed on the worker.
    if (load < g_menuLoadLanded) {
        reference_decoding::releaseOffThread(std::move(lists), std::move(largeLoad));
        co_return true;
    }
    g_menuLoadLanded = load;
    std::swap(App::menuList, lists.menuList);
    std::swap(App::shortcutMenuList, lists.shortcutMenuList);
    std::swap(App::productList, lists.productList);
    std::swap(App::productMenuList, lists.productMenuList);
    reference_decoding::releaseOffThread(std::move(lists), std::move(largeLoad));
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

    station_taxes::useTaxRule(App::settingValue(59));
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
    station_taxes::useStationTax(App::currentStation.id.value_or(QString()));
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

QT_WARNING_POP
