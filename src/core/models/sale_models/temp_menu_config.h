#pragma once

// The root menu and price rule being chosen in the switch-menu dialog, before it is accepted.
struct TempMenuConfig
{
    int priceRuleId = 0;
    int menuId = 0;
};
