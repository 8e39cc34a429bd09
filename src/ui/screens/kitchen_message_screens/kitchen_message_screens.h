#pragma once

class WidgetUi;

// The kitchen-message page of the sale screens.
void registerKitchenMessageScreens(WidgetUi &ui);
