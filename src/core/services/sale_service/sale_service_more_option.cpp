// The entries of the sale screen's more-options menu, as the server settings and features offer them.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/constants/icon_codes.h"
#include "core/languages/language.h"

namespace {

// Only the exact text "1" turns an entry on; a missing setting leaves it out.
bool settingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// The key stays the same in every language, while the title is already translated, so code that
// tells entries apart should use the key.
SaleMoreOptionModel entry(const QString &key, const QString &title, int iconCode)
{
    SaleMoreOptionModel o;
    o.key = key;
    o.title = title;
    o.isVisibled = true;
    o.iconCode = iconCode;
    return o;
}

} // namespace

// The order of the push_back calls is the order of the returned list. It is rebuilt on each call,
// so a changed setting or language shows the next time it is asked for.
std::vector<SaleMoreOptionModel> SaleService::onGetSaleMoreOption()
{
    // Without table mode (setting 99) only the entries that need no table remain.
    const bool tableMode = settingOn(99);
    const auto t = [](const char *key) { return translate(QString::fromLatin1(key)); };
    std::vector<SaleMoreOptionModel> list;
    // Needs both settings: with 105 on and 99 off the entry is left out. The same pairing holds
    // for changing tables, splitting and merging below.
    if (settingOn(105) && tableMode)
        list.push_back(entry(QStringLiteral("guestCover"), t("guest_cover"), icon_code::people));
    // Depends on its own setting alone, so seats can be offered without table mode.
    if (settingOn(5))
        list.push_back(entry(QStringLiteral("saleSeat"), t("seat_number"), icon_code::eventSeat));
    list.push_back(entry(QStringLiteral("saleNote"), t("sale_note"), icon_code::eventNote));
    list.push_back(entry(QStringLiteral("viewSaleProduct"), t("view_sale_product"), icon_code::receipt));
    if (settingOn(103) && tableMode)
        list.push_back(entry(QStringLiteral("changeTable"), t("change_table"), icon_code::swapHoriz));
    if (settingOn(101) && tableMode)
        list.push_back(entry(QStringLiteral("splitBill"), t("split_bills"), icon_code::callSplit));
    if (settingOn(102) && tableMode)
        list.push_back(entry(QStringLiteral("mergeBill"), t("merge_bills"), icon_code::mergeType));
    if (settingOn(104) && tableMode)
        list.push_back(entry(QStringLiteral("mergeTable"), t("merge_tables"), icon_code::callMerge));
    list.push_back(entry(QStringLiteral("deleteBill"), t("delete_bill"), icon_code::deleteBin));
    // Table mode alone decides this one; it has no setting of its own.
    if (tableMode)
        list.push_back(entry(QStringLiteral("changeSaleType"), t("change_sale_type_option"), icon_code::swapVert));
    list.push_back(entry(QStringLiteral("openCashDrawer"), t("open_cashdrawer"), icon_code::accountBalanceWallet));
    list.push_back(entry(QStringLiteral("switchMenu"), t("switch_menus") + QStringLiteral(" & ") + t("price_rules"),
        icon_code::restaurantMenu));
    if (App::isHasTax())
        list.push_back(entry(QStringLiteral("tax"), t("tax_setting"), icon_code::accountBalance));
    if (App::systemHasFeature(QStringLiteral("MSC")))
        list.push_back(entry(QStringLiteral("membership"), t("membership_card"), icon_code::cardMembership));
    // The title names the language a switch would lead to, not the current one: a menu in "en"
    // offers Khmer, and any other value offers English.
    const QString otherLanguage = App::menuLang == QStringLiteral("en") ? t("khmer") : t("english");
    list.push_back(entry(QStringLiteral("changeMenuLanguage"),
        t("change_menu_language") + QStringLiteral("(") + otherLanguage + QStringLiteral(")"), icon_code::translate));
    list.push_back(entry(QStringLiteral("changeMenuGrid"), t("change_menu_grid"), icon_code::viewModule));
    list.push_back(entry(QStringLiteral("updateMenu"), t("update_menu"), icon_code::refresh));
    return list;
}
