// Construction, the start from the sale screen's route arguments, the menus of the grid and the close.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/api_service/api_post_message.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/websocket_services/my_socket_service.h"
#include "core/writes/kept_bill_posts.h"

namespace {

// Brings the sale screen from its route arguments to a usable bill, and takes it down again.
// onInit runs start, which awaits onInitState: table, price rule, menus and sale type are set
// first, because onLoadSale creates or reads the bill with them. For a saved bill _onCheckInitLoad
// then sets the same state again from the bill's own table and sale type. The menu steps keep one
// order: menus come from App, the shortcut list is derived from them, then the shortcuts of the
// current root are filtered. The coroutines hold a QPointer to the controller and stop after an
// await if it has gone.
template <class T> std::optional<T> decodeArgument(const QVariantMap &args, const QString &key)
{
    // A missing key gives an invalid QVariant, whose text is empty, so a missing argument and a
    // blank one both end as nullopt.
    const QString text = args.value(key).toString();
    if (text.isEmpty())
        return std::nullopt;
    try {
        return T::fromJson(json::parse(text));
    } catch (const JsonError &) {
        // Text that does not parse counts as no argument, and the value_or of the callers puts a
        // default model in its place.
        return std::nullopt;
    }
}

std::vector<MenuModel> shortcutMenusOf(const std::vector<MenuModel> &menus)
{
    std::vector<MenuModel> out;
    for (const MenuModel &m : menus) {
        if (m.is_shortcut_menu == true)
            out.push_back(m);
    }
    return out;
}

} // namespace

SaleController::SaleController()
    : saleService(locator().get<ISaleService>()), historyService(locator().get<IHistoryService>())
{
    defaultPriceRuleId = 0;
    currentMenuId = 0;
    isScanEnabled = true;
    // Borrowed from the plan and the customer pages; brought up here (a bill opened from a receipt), they go with this
    // controller.
    tablePlanController = Registry::instance().hold<TablePlanController>(this);
    customerController = Registry::instance().hold<CustomerController>(this);
    Registry::instance().put<AppController>();
    sessionId = uuid::v4();
    // With this as context object, Qt drops the connection when the controller is destroyed, so
    // the lambda cannot run on a dead one.
    connect(&sale, &ObservableBase::changed, this, [this] {
        m_display.billChanged();
        holdDiscountsWithinBases();
    });
}

SaleController::~SaleController()
{
    // onClose makes this call too; here it covers a controller destroyed without having been
    // closed.
    uninstallMembershipCardSale();
}

void SaleController::onInit()
{
    Controller::onInit();
    installMembershipCardSale();
    // The task is not awaited: QCoro runs it at once up to its first suspension, so onInit may
    // return while the bill is still loading.
    start();
}

QCoro::Task<void> SaleController::start()
{
    QPointer<SaleController> self(this);
    auto init = onInitState();
    co_await init;
    if (!self)
        co_return;
    // onInitState hands back no result, so these steps also run after a failed load, and isLoading
    // comes down either way.
    MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
    sendSaleToDisplay();
    isLoading = false;
}

QVariantMap SaleController::routeArguments() const
{
    // Without a user interface the map is empty, and the arguments fall back to their defaults.
    return ui_port::isInstalled() ? ui_port::get().currentArguments() : QVariantMap();
}

QCoro::Task<void> SaleController::onInitState()
{
    QPointer<SaleController> self(this);
    const QVariantMap args = routeArguments();

    const TableModel routeTable = decodeArgument<TableModel>(args, sale_routes::argTable).value_or(TableModel {});
    table = routeTable;
    // The table's own price rule wins and App::priceRuleId fills in for a missing one: a table
    // with rule 3 gives 3. Without a table priceRuleId stays as it was.
    if (routeTable.id)
        priceRuleId = routeTable.price_rule_id.value_or(App::priceRuleId);
    defaultPriceRuleId = priceRuleId();
    oldTable = routeTable;

    rootMenuId = App::rootMenuId;
    menus = App::menuList;
    // loadMenuShortcut reads this App list and not menus, so it has to be rebuilt first.
    App::shortcutMenuList = shortcutMenusOf(menus());
    showRootMenu();
    loadMenuShortcut();

    // An id or guest cover that is not passed leaves the present value alone, whereas the two
    // flags below fall to false.
    if (args.contains(sale_routes::argSaleId))
        saleId = args.value(sale_routes::argSaleId).toString();
    if (args.contains(sale_routes::argGuestCover))
        guestCover = args.value(sale_routes::argGuestCover).toString();
    isEdit = args.value(sale_routes::argIsEdit, false).toBool();
    isFromSaleReceipt = args.value(sale_routes::argIsFromSaleReceipt, false).toBool();

    SaleTypeModel routeSaleType
        = decodeArgument<SaleTypeModel>(args, sale_routes::argSaleType).value_or(SaleTypeModel {});
    if (!isSaleSaved() && !routeTable.sale_type.value_or(QString()).isEmpty()) {
        // A check-in table names the sale type of its bills.
        const SaleTypeModel named = App::getSaleType(*routeTable.sale_type);
        // A name App does not know comes back without an id, and then the sale type of the route
        // stays.
        if (named.id)
            routeSaleType = named;
    }
    saleType = routeSaleType;
    oldSaleType = routeSaleType;

    // What became of the bill posts this station kept unsettled is told before anything is keyed.
    if (hasUnsettledSave() || kept_bill_posts::isSettling()) {
        isCheckingSaveOutcome = true;
        auto kept = kept_bill_posts::settleAll();
        co_await kept;
        if (!self)
            co_return;
        isCheckingSaveOutcome = false;
    }

    // Not awaited, so the count may arrive before or after the bill. For a saved bill
    // _onCheckInitLoad asks again, as table and sale type may differ by then.
    loadTotalBill();
    auto load = onLoadSale();
    const bool loaded = co_await load;
    if (!self)
        co_return;
    if (!loaded) {
        // Nothing to edit: the page holding the bill closes, back to where it was picked. A saved bill
        // opens on the sale screen, or on a phone straight on the bill page.
        const QString page = ui_port::isInstalled() ? ui_port::get().currentRoute() : QString();
        if (page == sale_routes::saleScreen || page == sale_routes::saleOrderItemScreen)
            ui_port::get().back();
        co_return;
    }
    // A new bill was made from the table and sale type set above, so only a saved one can bring
    // others.
    if (isSaleSaved())
        _onCheckInitLoad();
    if (getIsCheckInTable())
        getCheckInDuration();
}

void SaleController::_onCheckInitLoad()
{
    const int tableId = sale().table_id.value_or(0);
    // A bill without a table, or with one that is in no group, leaves table as the route set it.
    if (tableId > 0) {
        bool found = false;
        for (const TableGroupModel &g : App::tableGroupList) {
            for (const TableModel &t : g.tables) {
                if (t.id == tableId) {
                    table = t;
                    found = true;
                    break;
                }
            }
            // The inner break leaves only the tables of one group; this one ends the search
            // through the groups.
            if (found)
                break;
        }
    }
    if (table().id)
        priceRuleId = table().price_rule_id.value_or(App::priceRuleId);
    // Taken after the bill's table has had its say, so the default is the rule of that table and
    // not of the route.
    defaultPriceRuleId = priceRuleId();
    oldTable = table();

    rootMenuId = App::rootMenuId;
    menus = App::menuList;
    App::shortcutMenuList = shortcutMenusOf(menus());
    // A bill read again after a refused save starts at the root too, as its opening did.
    showRootMenu();
    loadMenuShortcut();

    const SaleTypeModel named = App::getSaleType(sale().sale_type.value_or(QString()));
    if (named.id)
        saleType = named;
    oldSaleType = saleType();
    loadTotalBill();
}

void SaleController::loadMenuShortcut()
{
    std::vector<MenuModel> out;
    for (const MenuModel &m : App::shortcutMenuList) {
        // A shortcut has to belong to the current root and hang under some parent; one without a
        // parent is left out even when its root matches.
        if (m.root_menu_id == rootMenuId() && m.parent_id.has_value())
            out.push_back(m);
    }
    shortcutMenus = std::move(out);
}

QCoro::Task<void> SaleController::_onMenuReloadData()
{
    QPointer<SaleController> self(this);
    isLoading = true;
    // The local server fetches the remote data first; only when that succeeds is the menu read
    // again into App, from which the grid is then refilled.
    auto fetch = api_post::withServerMessage(App::localApi, QStringLiteral("sync/GetRemoteData"));
    const POSTResponse r = co_await fetch;
    if (!self)
        co_return;
    if (r.isSuccess) {
        auto reload = locator().get<ILoadDataService>().onLoadMenuProduct();
        const bool reloaded = co_await reload;
        if (!self)
            co_return;
        // A failed reload leaves App unchanged, and so the grid too.
        if (reloaded) {
            menus = App::menuList;
            App::shortcutMenuList = shortcutMenusOf(menus());
            loadMenuShortcut();
        }
    } else {
        App::error(translate(QStringLiteral("update_database_error")), translate(r.message));
    }
    isLoading = false;
}

void SaleController::onClose()
{
    // The order taker is kept in App and outlives this controller, so it goes back to the current
    // user before the next sale.
    App::makeOrderUserName = QString();
    App::makeOrderUser = App::currentUser;
    isClosed = true;
    if (App::isPaymentDone) {
        m_display.showPayment(sale(), false);
        // Lowered once used, or the next bill to close would be shown as paid as well.
        App::isPaymentDone = false;
    } else if (!m_display.showsPayment()) {
        // A payment's summary still showing stays up; anything else gives way to the idle screen.
        MySocketService::onCDSChangeScreen(QString());
    }
    uninstallMembershipCardSale();
    Controller::onClose();
}

bool SaleController::isTableMode()
{
    return App::settingValue(99) == QStringLiteral("1");
}

SaleModel SaleController::copyOf(const SaleModel &bill)
{
    // The copy goes through JSON, so it carries just what toJson writes; anything else comes back
    // at its default.
    return SaleModel::fromJson(bill.toJson());
}

std::optional<int> SaleController::parsedGuestCover(bool emptyIsZero) const
{
    // " 4 " gives 4 and "abc" gives nullopt. Blank text gives 0 when emptyIsZero is set, and
    // otherwise nullopt, because toInt fails on it.
    const QString text = guestCover().trimmed();
    if (text.isEmpty() && emptyIsZero)
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
