#pragma once

struct SaleModalHeightRule;
class WidgetUi;

// The dialogs of the root menu and price rule switch and of the bill's tax setting.
void registerPriceRuleTaxScreens(WidgetUi &ui);

// The heights of the two dialogs' bodies: the price rule's 450 above a 650 window, else 200 less than the
// window; the tax setting's 270 above a 550 window, else 200 to 100 less than the window.
SaleModalHeightRule priceRuleHeightRule();
SaleModalHeightRule taxSettingHeightRule();
