// The entries of the sale screen's more-options menu, as the server settings and features offer them.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/languages/language.h"

namespace {

bool settingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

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

std::vector<SaleMoreOptionModel> SaleService::onGetSaleMoreOption()
{
    // Without table mode (setting 99) only the entries that need no table remain.
    const bool tableMode = settingOn(99);
    const auto t = [](const char *key) { return translate(QString::fromLatin1(key)); };
    std::vector<SaleMoreOptionModel> list;
    if (settingOn(105) && tableMode)
        list.push_back(entry(QStringLiteral("guestCover"), t("guest_cover"), 0xEB8D));
    if (settingOn(5))
        list.push_back(entry(QStringLiteral("saleSeat"), t("seat_number"), 0xF030));
    list.push_back(entry(QStringLiteral("saleNote"), t("sale_note"), 0xF05F0));
    list.push_back(entry(QStringLiteral("viewSaleProduct"), t("view_sale_product"), 0xEC02));
    if (settingOn(103) && tableMode)
        list.push_back(entry(QStringLiteral("changeTable"), t("change_table"), 0xF5A4));
    if (settingOn(101) && tableMode)
        list.push_back(entry(QStringLiteral("splitBill"), t("split_bills"), 0xF3C5));
    if (settingOn(102) && tableMode)
        list.push_back(entry(QStringLiteral("mergeBill"), t("merge_bills"), 0xEFAE));
    if (settingOn(104) && tableMode)
        list.push_back(entry(QStringLiteral("mergeTable"), t("merge_tables"), 0xF2AB));
    list.push_back(entry(QStringLiteral("deleteBill"), t("delete_bill"), 0xE1BB));
    if (tableMode)
        list.push_back(entry(QStringLiteral("changeSaleType"), t("change_sale_type_option"), 0xF04F1));
    list.push_back(entry(QStringLiteral("openCashDrawer"), t("open_cashdrawer"), 0xE38B));
    list.push_back(
        entry(QStringLiteral("switchMenu"), t("switch_menus") + QStringLiteral(" & ") + t("price_rules"), 0xE4E9));
    if (App::isHasTax())
        list.push_back(entry(QStringLiteral("tax"), t("tax_setting"), 0xE581));
    if (App::systemHasFeature(QStringLiteral("MSC")))
        list.push_back(entry(QStringLiteral("membership"), t("membership_card"), 0xF61A));
    const QString otherLanguage = App::menuLang == QStringLiteral("en") ? t("khmer") : t("english");
    list.push_back(entry(QStringLiteral("changeMenuLanguage"),
        t("change_menu_language") + QStringLiteral("(") + otherLanguage + QStringLiteral(")"), 0xE67B));
    list.push_back(entry(QStringLiteral("changeMenuGrid"), t("change_menu_grid"), 0xF0D7));
    list.push_back(entry(QStringLiteral("updateMenu"), t("update_menu"), 0xE62F));
    return list;
}
