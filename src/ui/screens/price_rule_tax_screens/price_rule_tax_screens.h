#pragma once

class WidgetUi;

// The dialogs of the root menu and price rule switch and of the bill's tax setting.
void registerPriceRuleTaxScreens(WidgetUi &ui);
