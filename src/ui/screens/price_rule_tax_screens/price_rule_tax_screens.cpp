/*
 * Registers two dialog builders under their names; each turns an argument map into a body widget
 * inside a modal frame with a footer. Choices travel back while the dialog is open, through the
 * change callback found in the map, in the same form in which they came: ids under the same keys,
 * or a bill as JSON text. The accept and cancel entries are passed on to the footer.
 */
#include "ui/screens/price_rule_tax_screens/price_rule_tax_screens.h"

#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/models/json_codec.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/price_rule_tax_screens/sale_change_menu_price_rule_modal_widget.h"
#include "ui/screens/price_rule_tax_screens/sale_change_sale_tax_setting_modal_widget.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"

namespace {

// A missing or unreadable id becomes 0 through toInt().
QWidget *buildPriceRuleDialog(const QVariantMap &args)
{
    using namespace sale_switch_menu_dialog;
    const UiValueCallback onChanged = args.value(argOnChanged).value<UiValueCallback>();
    const TempMenuConfig config { args.value(argPriceRuleId).toInt(), args.value(argMenuId).toInt() };
    auto *body = new SaleChangeMenuPriceRuleModalWidget(config, [onChanged](TempMenuConfig choice) {
        if (!onChanged)
            return;
        // The keys are those of the incoming arguments, so the caller reads the choice back the
        // way it was passed in.
        QVariantMap map;
        map.insert(argPriceRuleId, choice.priceRuleId);
        map.insert(argMenuId, choice.menuId);
        onChanged(map);
    });
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 400, priceRuleHeightRule(),
        saleModalFooter(args.value(argOnAccept), args.value(argOnCancel), Qt::AlignHCenter));
}

QWidget *buildTaxSettingDialog(const QVariantMap &args)
{
    using namespace sale_tax_setting_dialog;
    UiValueCallback onChanged = args.value(argOnChanged).value<UiValueCallback>();
    SaleModel sale;
    try {
        // If this throws, the sale stays a default one and the dialog still opens, but the cleared
        // callback keeps its presses from reaching the caller.
        sale = SaleModel::fromJson(json::parse(args.value(argSale).toString()));
    } catch (const JsonError &) {
        // A bill that cannot be read is never reported back in its place.
        onChanged = nullptr;
    }
    auto *body = new SaleChangeSaleTaxSettingModalWidget(sale, [onChanged](const SaleModel &copy) {
        if (onChanged)
            onChanged(json::dump(copy.toJson()));
    });
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 350, taxSettingHeightRule(),
        saleModalFooter(args.value(argOnAccept), args.value(argOnCancel), Qt::AlignHCenter));
}

} // namespace

SaleModalHeightRule priceRuleHeightRule()
{
    // A window 700 high, for example, gives a body of 450.
    return { 650, 450, 200, 200, 200, std::nullopt };
}

SaleModalHeightRule taxSettingHeightRule()
{
    return { 550, 270, 200, 200, 100, std::nullopt };
}

void registerPriceRuleTaxScreens(WidgetUi &ui)
{
    ui.registerDialog(sale_switch_menu_dialog::name, buildPriceRuleDialog);
    ui.registerDialog(sale_tax_setting_dialog::name, buildTaxSettingDialog);
}
