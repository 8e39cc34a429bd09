#pragma once

#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_model.h"

#include <QString>
#include <functional>
#include <optional>

// What the menu grid hands to the screens for one sub-menu button.
struct SaleMenuCategoryButton
{
    MenuModel menu;
    std::function<void(const MenuModel &)> onPressed;
    double buttonSize = 0;
};

// What the menu grid hands to the screens for one product button, in the screens' field order.
struct SaleMenuProductButton
{
    std::function<void()> onPressed;
    QString displayName;
    std::optional<QString> photo;
    QString priceText;
    double buttonSize = 0;
    double quantity = 0; // on the bill
    bool isShowQuantity = true; // the quantity badge may show
    // The placement the button stands for.
    ProductModel product;
    std::optional<int> menuId;
};
