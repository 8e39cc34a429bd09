// The sale screen's more-options menus: the bill's list and which of its entries show, the two phone
// lists, and the one table from an entry's key to its operation.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"

#include <functional>
#include <map>

using namespace sale_support;

namespace {

// Decides only whether the drawer entry shows. The openCashDrawer operation in the table below
// asks for the permission again when it runs, so hiding the entry is not the only check.
bool mayOpenCashDrawer()
{
    return App::checkUserPermission(QStringLiteral("open_cashdrawer"), App::makeOrderUser, true);
}

// More than one root menu or more than one price rule: there is something to switch to.
bool hasMenusToSwitch()
{
    // A root is a menu without a parent_id. One root with three submenus and a single price rule
    // gives roots = 1 and size 1, so there is nothing to switch to; a second root or a second rule
    // is enough.
    int roots = 0;
    for (const MenuModel &m : App::menuList) {
        if (!m.parent_id.has_value())
            ++roots;
    }
    return roots > 1 || App::priceRuleList.size() > 1;
}

// Fills just these four fields and leaves the rest at the model's defaults. The key has to match
// one in moreOptionOperations, or pressing the entry does nothing.
SaleMoreOptionModel phoneEntry(const QString &key, const QString &title, int iconCode, bool visible = true)
{
    SaleMoreOptionModel o;
    o.key = key;
    o.title = title;
    o.isVisibled = visible;
    o.iconCode = iconCode;
    return o;
}

// Entry key -> operation. Keys not in the table do nothing.
using MoreOption = std::function<void(SaleController &)>;
// Built on the first call and then shared by every controller. The lambdas capture nothing and are
// handed the controller at the press, so the table holds no pointer that could outlive a screen.
const std::map<QString, MoreOption> &moreOptionOperations()
{
    static const std::map<QString, MoreOption> table {
        { QStringLiteral("guestCover"), [](SaleController &c) { c.onChangeGuestCoverPressed(); } },
        { QStringLiteral("saleSeat"), [](SaleController &c) { c.onSeatNumberPressed(true); } },
        { QStringLiteral("saleNote"), [](SaleController &c) { c._onSaleNotePressed(); } },
        { QStringLiteral("splitBill"), [](SaleController &c) { c._onSplitBillPressed(); } },
        { QStringLiteral("mergeBill"), [](SaleController &c) { c._onMergeBillPressed(); } },
        { QStringLiteral("mergeTable"), [](SaleController &c) { c._onMergeTablePressed(); } },
        { QStringLiteral("deleteBill"), [](SaleController &c) { c.onDeleteSalePressed(); } },
        { QStringLiteral("switchMenu"), [](SaleController &c) { c.onSaleChangeMenuPriceRulePressed(); } },
        { QStringLiteral("tax"), [](SaleController &c) { c.onSaleChangeTaxSettingPressed(); } },
        { QStringLiteral("updateMenu"), [](SaleController &c) { c._onMenuReloadData(); } },
        { QStringLiteral("changeTable"), [](SaleController &c) { c.onChangeTablePressed(); } },
        { QStringLiteral("changeSaleType"), [](SaleController &c) { c.onSaleTypePressed(); } },
        { QStringLiteral("changeMenuGrid"), [](SaleController &c) { c.onMenuGridCountPressed(); } },
        { QStringLiteral("viewSaleProduct"), [](SaleController &c) { c.onMenuViewSaleProductPressed(); } },
        { QStringLiteral("changeMenuLanguage"), [](SaleController &c) { c.onChangeMenuLanguage(); } },
        { QStringLiteral("openCashDrawer"),
            [](SaleController &c) {
                // Checked at the press as well, because the entry's flag was worked out earlier
                // and an entry can reach this table without its flag being looked at.
                if (App::checkUserPermission(QStringLiteral("open_cashdrawer"), App::makeOrderUser))
                    PrintRequest::reportFailure(c.saleService.onOpenCashDrawer());
            } },
        { QStringLiteral("membership"), [](SaleController &c) { c.onMembershipCardPressed(); } },
        { QStringLiteral("redeemItem"), [](SaleController &c) { c.onRedeemPressed(); } },
    };
    return table;
}

} // namespace

// Takes the entries from the sale service and decides each flag from the state of the bill now, so
// it has to run again when that state changes. A printed bill follows a fixed list of keys; any
// other bill goes through the rules by key further down.
void SaleController::_loadSaleMoreOption()
{
    std::vector<SaleMoreOptionModel> list = saleService.onGetSaleMoreOption();
    const SaleModel &bill = sale();
    // A missing guest count and 0 read the same. With 4 guests the translated text is followed by
    // " : 4"; with none it is followed by a single space and no number.
    const int guests = bill.guest_cover.value_or(0);
    const QString guestTitle = translate(QStringLiteral("guest_cover")) + QStringLiteral(" ")
        + (guests != 0 ? QStringLiteral(": ") + QString::number(guests) : QString());

    // On a printed bill the kept list alone decides: it overrides the flag that came from the
    // service, and the checks on saving, merging and check-in are not reached.
    if (isInvoicePrinted()) {
        static const QStringList kept { QStringLiteral("switchMenu"), QStringLiteral("changeMenuLanguage"),
            QStringLiteral("changeMenuGrid"), QStringLiteral("updateMenu"), QStringLiteral("guestCover"),
            QStringLiteral("viewSaleProduct") };
        for (SaleMoreOptionModel &o : list) {
            o.isVisibled = kept.contains(o.key);
            if (o.key == QStringLiteral("guestCover"))
                o.title = guestTitle;
        }
        // The flags are worked out on the local list and moved in at the end, so moreOptions never
        // holds a half-decided list.
        moreOptions = std::move(list);
        return;
    }

    const bool saved = isSaleSaved();
    const bool checkInTable = App::systemHasFeature(QStringLiteral("CHIO")) && table().require_check_in == true;
    const bool mergePending = mergeSale().has_value();
    // A key that no branch names, such as saleNote or saleSeat, keeps the flag the service gave
    // it. A new entry needs a branch here only if its visibility depends on the bill or the
    // settings.
    for (SaleMoreOptionModel &o : list) {
        const QString &k = o.key;
        if (k == QStringLiteral("deleteBill")) {
            o.isVisibled = saved;
        } else if (k == QStringLiteral("guestCover")) {
            o.isVisibled = true;
            o.title = guestTitle;
        } else if (k == QStringLiteral("tax")) {
            o.isVisibled = settingIsOn(63);
        } else if (k == QStringLiteral("switchMenu")) {
            o.isVisibled = hasMenusToSwitch();
        } else if (k == QStringLiteral("mergeTable")) {
            // Only a sale type that says it uses no tables hides it; an unknown one does not.
            o.isVisibled = saleType().is_order_use_table != false && saved && !checkInTable;
        } else if (k == QStringLiteral("splitBill") || k == QStringLiteral("mergeBill")) {
            // Splitting and merging need a saved bill, and a table that requires check-in rules
            // them out even then.
            o.isVisibled = saved && !checkInTable;
        } else if (k == QStringLiteral("changeTable")) {
            o.isVisibled = !mergePending;
        } else if (k == QStringLiteral("changeSaleType")) {
            o.isVisibled = !mergePending && !getIsCheckInTable();
        } else if (k == QStringLiteral("openCashDrawer")) {
            o.isVisibled = mayOpenCashDrawer();
        }
    }
    moreOptions = std::move(list);
}

// Works on what _loadSaleMoreOption left in moreOptions, so that has to run first; with nothing
// loaded the result is empty. The flags changed here stay in the shared list until the next load
// replaces it.
std::vector<SaleMoreOptionModel> SaleController::getMenuOptionSaleOrderItemSmallScreen()
{
    const bool checkInTable = App::systemHasFeature(QStringLiteral("CHIO")) && table().require_check_in == true;
    std::vector<SaleMoreOptionModel> visible;
    // The flags of the shared entries are rewritten without telling the screens: this list is read, not drawn.
    for (SaleMoreOptionModel &o : moreOptions.raw()) {
        const QString &k = o.key;
        if (k == QStringLiteral("updateMenu") || k == QStringLiteral("switchMenu")
            || k == QStringLiteral("changeMenuLanguage") || k == QStringLiteral("changeMenuGrid")) {
            o.isVisibled = false; // the phone menu screen offers these
        } else if (k == QStringLiteral("changeSaleType") || k == QStringLiteral("changeTable")) {
            // This overwrites the loader's flag, so the printed state has to be asked again:
            // without it, a printed bill would get back the two entries the loader had just
            // hidden.
            o.isVisibled = !mergeSale().has_value() && !isInvoicePrinted() && !checkInTable;
        } else if (k == QStringLiteral("openCashDrawer")) {
            // The permission alone decides here, whether the bill is printed or not.
            o.isVisibled = mayOpenCashDrawer();
        }
        // Copies go into the result, so a caller that edits them does not change moreOptions.
        if (o.isVisibled == true)
            visible.push_back(o);
    }
    return visible;
}

// Built from nothing on each call, without reading or changing moreOptions. It offers the four
// menu entries that the other phone list hides, and before them redeem and the cash drawer when
// they are allowed.
std::vector<SaleMoreOptionModel> SaleController::getMenuOptionSaleSmallScreen() const
{
    const auto t = [](const char *key) { return translate(QString::fromLatin1(key)); };
    std::vector<SaleMoreOptionModel> list;
    if (settingIsOn(55))
        list.push_back(phoneEntry(QStringLiteral("redeemItem"), t("redeem"), icon_code::redeem));
    if (mayOpenCashDrawer())
        list.push_back(
            phoneEntry(QStringLiteral("openCashDrawer"), t("open_cash_drawer"), icon_code::accountBalanceWallet));
    // Unlike the two entries above, this one is in the list even when there is nothing to switch
    // to, with its flag off, so whoever shows the list has to respect isVisibled.
    list.push_back(phoneEntry(QStringLiteral("switchMenu"),
        t("switch_menus") + QStringLiteral(" & ") + t("price_rules"), icon_code::restaurantMenu, hasMenusToSwitch()));
    // The title names the language not in use: "en" shows Khmer, and any other value shows
    // English.
    const QString otherLanguage = App::menuLang == QStringLiteral("en") ? t("khmer") : t("english");
    list.push_back(phoneEntry(QStringLiteral("changeMenuLanguage"),
        t("change_menu_language") + QStringLiteral("(") + otherLanguage + QStringLiteral(")"), icon_code::translate));
    list.push_back(phoneEntry(QStringLiteral("changeMenuGrid"), t("change_menu_grid"), icon_code::viewModule));
    list.push_back(phoneEntry(QStringLiteral("updateMenu"), t("update_menu"), icon_code::refresh));
    return list;
}

// Only the key counts. The title and isVisibled are not looked at, so an operation with a
// condition of its own has to check it itself, as openCashDrawer does.
void SaleController::onSaleMoreOptionPressed(const SaleMoreOptionModel &option)
{
    const auto &table = moreOptionOperations();
    const auto it = table.find(option.key);
    // Some operations are coroutines, such as onSeatNumberPressed, and their task is not awaited:
    // this method can return while they are still waiting.
    if (it != table.end())
        it->second(*this);
}
