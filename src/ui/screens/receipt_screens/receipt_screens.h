#pragma once

class WidgetUi;

// The receipt screens: the detail of one sale.
void registerReceiptScreens(WidgetUi &ui);
