#pragma once

class WidgetUi;

// The receipt screens: the closed and void receipt lists with their filter sheets, and the detail of one sale.
void registerReceiptScreens(WidgetUi &ui);
