// The menu grid: sub-menu and product buttons, navigation, search, shortcuts,
// the menu language, the column count and the switch of root menu and price
// rule.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>

namespace {

// Menus of the list whose parent is the menu shown (0 stands for none), by sort
// order.
std::vector<MenuModel> childrenOf(const std::vector<MenuModel> &menus, int menuId)
{
    std::vector<MenuModel> out;
    for (const MenuModel &m : menus) {
        if (m.parent_id.value_or(0) == menuId)
            out.push_back(m);
    }
    // The stable sort keeps menus with the same order in list order; a missing order counts as 0.
    std::stable_sort(out.begin(), out.end(),
        [](const MenuModel &a, const MenuModel &b) { return a.sort_order.value_or(0) < b.sort_order.value_or(0); });
    return out;
}

bool storeSetting(const QString &key, const Json &value)
{
    // False means that nothing was kept; onMenuGridCountPressed relies on this to take its change
    // back.
    if (!LocalStore::isOpen(QStringLiteral("appSetting")))
        return false;
    return LocalStore::get(QStringLiteral("appSetting")).write(key, value);
}

bool isMobileStation()
{
    // With no platform information registered the station counts as not mobile, so
    // nextMenuGridCount gives it the desktop range.
    if (!locator().isRegistered<IPlatformInfo>())
        return false;
    return locator().get<IPlatformInfo>().isMobile();
}

// The most products a search shows; the scan stops as soon as this many are found.
constexpr int kSearchLimit = 35;

} // namespace

// Sub-menu buttons appear only while no keyword is set. During a search the grid holds products
// alone, since the matches come from the whole root menu and not from the menu shown.
SaleController::MenuGrid SaleController::renderMenuCategoryList(std::optional<MyResponsiveScreen> screen,
    double buttonSize, const std::optional<std::vector<SaleProductModel>> &saleProductList)
{
    MenuGrid grid;
    if (searchKeyword().isEmpty()) {
        QPointer<SaleController> self(this);
        for (const MenuModel &m : childrenOf(menus(), currentMenuId)) {
            SaleMenuCategoryButton b;
            b.menu = m;
            b.buttonSize = buttonSize;
            // A button can outlive the controller, so the press goes through a QPointer and does
            // nothing once the controller is gone.
            b.onPressed = [self](const MenuModel &menu) {
                if (self)
                    self->onMenuCategoryPressed(menu);
            };
            grid.categories.push_back(std::move(b));
        }
    }
    grid.products = renderMenuProductList(saleProductList, std::move(screen), buttonSize);
    return grid;
}

// Works in two ways. Without a keyword it takes the products of the menu shown, priced by the
// current priceRuleId. With one it gathers matches from every menu under the root, priced by
// defaultPriceRuleId, because the matches belong to no single menu.
std::vector<SaleMenuProductButton> SaleController::renderMenuProductList(
    const std::optional<std::vector<SaleProductModel>> &saleProductList, std::optional<MyResponsiveScreen> screen,
    double buttonSize)
{
    QPointer<SaleController> self(this);
    const auto onPressed = [self, screen](const ProductModel &product, std::optional<int> menuId) {
        if (self)
            self->onMenuProductPressed(menuId, product, screen);
    };
    // Read at the press: the large layout keeps its grid while the bill changes under it.
    const auto isPrinted = [self] { return self && self->sale().is_print_invoice.value_or(false); };
    const QString keyword = searchKeyword().toLower();

    if (keyword.isEmpty()) {
        const MenuModel *shown = nullptr;
        for (const MenuModel &m : menus()) {
            // Several entries can carry the same id: the lowest sort order wins, and the strict
            // comparison keeps the first on a tie.
            if (m.id.value_or(0) == currentMenuId
                && (!shown || m.sort_order.value_or(0) < shown->sort_order.value_or(0)))
                shown = &m;
        }
        if (!shown || !shown->product_menus)
            return {};
        return saleService.getMenuProductList(
            isPrinted, false, onPressed, priceRuleId(), *shown->product_menus, saleProductList, buttonSize);
    }

    std::vector<ProductMenuModel> found;
    for (const MenuModel &m : menus()) {
        // A search stays inside the current root menu; menus of other roots are skipped even when
        // they are in the list.
        if (m.root_menu_id != rootMenuId() || !m.product_menus)
            continue;
        for (const ProductMenuModel &p : *m.product_menus) {
            const QString words = p.product ? p.product->keyword.value_or(QString()).toLower() : QString();
            // Both sides are in lower case. A product without keyword text gives an empty string,
            // which never contains the non-empty keyword, so it is left out.
            if (words.contains(keyword))
                found.push_back(p);
            if (int(found.size()) == kSearchLimit)
                break;
        }
        // The break above leaves only the inner loop; this second check ends the walk over the
        // menus too.
        if (int(found.size()) == kSearchLimit)
            break;
    }
    if (found.empty())
        return {};
    return saleService.getMenuProductList(
        isPrinted, true, onPressed, defaultPriceRuleId, found, saleProductList, buttonSize);
}

void SaleController::onMenuCategoryPressed(const MenuModel &menu)
{
    // The keyword must go first, or the grid would go on showing matches instead of the menu
    // pressed.
    searchKeyword = QString();
    // A shortcut can jump to a menu already visited. Its earlier entry is taken out so that Back
    // does not meet it twice: with history 5, 8 a shortcut to 5 leaves 8, 5.
    if (isShortcutMenu()) {
        const auto again = std::find(menuHistory.begin(), menuHistory.end(), menu.id.value_or(0));
        if (again != menuHistory.end())
            menuHistory.erase(again);
    }
    isSubMenu = true;
    currentMenuId = menu.id.value_or(0);
    menuHistory.push_back(menu.id.value_or(0));
    isShortcutMenu = false;
    priceRuleId = getMenuPriceRule(currentMenuId);
    Q_EMIT menuGridChanged();
}

void SaleController::onMenuShortcutPressed(const MenuModel &menu)
{
    // Set before the call, which reads the flag to tidy the history and then clears it.
    isShortcutMenu = true;
    onMenuCategoryPressed(menu);
}

// The last history entry is the menu on screen, so it is dropped and the one before it is shown.
// With history 5, 8 the grid goes back to 5; a second press empties the history and shows the root
// menu. Pressing with an empty history also ends at the root.
void SaleController::onBackPressed()
{
    if (!menuHistory.empty())
        menuHistory.pop_back();
    int shown = rootMenuId();
    if (!menuHistory.empty()) {
        shown = menuHistory.back();
    } else {
        isSubMenu = false;
    }
    currentMenuId = shown;
    priceRuleId = getMenuPriceRule(currentMenuId);
    Q_EMIT menuGridChanged();
}

void SaleController::showRootMenu()
{
    menuHistory.clear();
    isShortcutMenu = false;
    isSubMenu = false;
    currentMenuId = rootMenuId();
    priceRuleId = getMenuPriceRule(currentMenuId);
    Q_EMIT menuGridChanged();
}

void SaleController::onSearchIconPressed()
{
    isSearchVisible = !isSearchVisible();
    // Hiding the search also drops its keyword, otherwise the grid would stay filtered with no
    // search field to explain it.
    if (!isSearchVisible())
        searchKeyword = QString();
}

void SaleController::onChangeMenuLanguage()
{
    // Only "en" leads to "kh"; every other value leads to "en".
    App::menuLang = App::menuLang == QStringLiteral("en") ? QStringLiteral("kh") : QStringLiteral("en");
    storeSetting(QStringLiteral("menuLang"), Json(App::menuLang.toStdString()));
    _loadSaleMoreOption();
    menus.refresh();
    shortcutMenus.refresh();
    Q_EMIT menuGridChanged();
}

// Each press adds one column and starts again at the low end after the high one: a phone goes 2,
// 3, 4, 2. A count above the range, such as 9 kept from a wider window, also falls back to the low
// end.
int SaleController::nextMenuGridCount(int count)
{
    const std::optional<MyResponsiveScreen> &screen = currentScreen();
    const auto cycle = [count](int low, int high) { return count < high ? count + 1 : low; };
    if (!screen)
        return cycle(3, 11);
    // Tested before the kind of station, so a narrow desktop window gets the phone range as well.
    if (screen->width < MyResponsiveScreen::desktopMinWidth)
        return cycle(2, 4); // phone
    if (!isMobileStation())
        return cycle(3, 11); // desktop window
    // From here on the station is mobile and not phone-sized. The limits are exclusive: a width of
    // 1025 gives 3 to 6 columns, 1024 gives 2 to 4, and 980 gives 2 to 3.
    if (screen->width > 1024)
        return cycle(3, 6);
    if (screen->width > 980)
        return cycle(2, 4);
    return cycle(2, 3);
}

void SaleController::onMenuGridCountPressed()
{
    const int previous = App::menuGridCount;
    App::menuGridCount = nextMenuGridCount(previous);
    Q_EMIT menuGridChanged();
    // A count that cannot be kept leaves the grid as it was, without a message.
    if (!storeSetting(QStringLiteral("menuGridCount"), Json(App::menuGridCount))) {
        App::menuGridCount = previous;
        Q_EMIT menuGridChanged();
    }
}

void SaleController::onMenuViewSaleProductPressed()
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(sale_view_products_dialog::argTitle, translate(QStringLiteral("view_sale_product")));
    // The bill travels as JSON text, so the dialog gets it as it stood at the press.
    args.insert(sale_view_products_dialog::argSale, json::dump(sale().toJson()));
    ui_port::get().showDialog(sale_view_products_dialog::name, args);
}

// The dialog reports each choice through argOnChanged, which only fills m_pendingMenuConfig.
// Nothing is applied until argOnAccept hands that value on; cancel just closes the dialog.
void SaleController::onSaleChangeMenuPriceRulePressed()
{
    if (!ui_port::isInstalled())
        return;
    // Starts from the values in force, so accepting without touching anything applies the same
    // rule and root again.
    m_pendingMenuConfig = TempMenuConfig { priceRuleId(), App::rootMenuId };
    QPointer<SaleController> self(this);
    QVariantMap args;
    const QString title
        = translate(QStringLiteral("switch_menus")) + QStringLiteral(" & ") + translate(QStringLiteral("price_rules"));
    args.insert(sale_switch_menu_dialog::argTitle, title);
    args.insert(sale_switch_menu_dialog::argPriceRuleId, m_pendingMenuConfig.priceRuleId);
    args.insert(sale_switch_menu_dialog::argMenuId, m_pendingMenuConfig.menuId);
    args.insert(sale_switch_menu_dialog::argOnChanged, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
        if (!self)
            return;
        const QVariantMap choice = v.toMap();
        self->m_pendingMenuConfig = TempMenuConfig { choice.value(sale_switch_menu_dialog::argPriceRuleId).toInt(),
            choice.value(sale_switch_menu_dialog::argMenuId).toInt() };
    })));
    args.insert(sale_switch_menu_dialog::argOnAccept, QVariant::fromValue(UiCallback([self] {
        App::onCloseDialog();
        if (self)
            self->onSaleChangeMenuPriceRuleAccepted(self->m_pendingMenuConfig);
    })));
    args.insert(sale_switch_menu_dialog::argOnCancel, QVariant::fromValue(UiCallback([] { App::onCloseDialog(); })));
    ui_port::get().showDialog(sale_switch_menu_dialog::name, args);
}

// Rebuilds the menu tree from App::menuList for the chosen root, takes the shortcuts from that
// tree alone, and then shows its root. The App values are set along with the controller's own, so
// both hold the same choice.
void SaleController::onSaleChangeMenuPriceRuleAccepted(TempMenuConfig choice)
{
    App::rootMenuId = choice.menuId;
    App::priceRuleId = choice.priceRuleId;
    std::vector<MenuModel> rootMenus;
    for (const MenuModel &m : App::menuList) {
        if (m.root_menu_id == choice.menuId)
            rootMenus.push_back(m);
    }
    menus = std::move(rootMenus);
    // Must be set before showRootMenu(), which reads it to pick the menu to show.
    rootMenuId = choice.menuId;
    std::vector<MenuModel> shortcuts;
    for (const MenuModel &m : menus()) {
        if (m.is_shortcut_menu == true)
            shortcuts.push_back(m);
    }
    App::shortcutMenuList = std::move(shortcuts);
    loadMenuShortcut();
    // This sets priceRuleId from the root menu, so it has to run before the assignment below,
    // which it would otherwise overwrite.
    showRootMenu();
    // The rule chosen prices the new tree, whatever its root's own.
    priceRuleId = choice.priceRuleId;
}
