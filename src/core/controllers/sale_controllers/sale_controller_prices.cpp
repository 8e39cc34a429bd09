// The price rule of the menu a product is pressed from.

#include "core/controllers/sale_controllers/sale_controller.h"

int SaleController::getMenuPriceRule(std::optional<int> menuId) const
{
    for (const MenuModel &m : menus()) {
        if (m.id == menuId) {
            const int rule = m.price_rule_id.value_or(0);
            return rule != 0 ? rule : defaultPriceRuleId;
        }
    }
    return defaultPriceRuleId;
}
