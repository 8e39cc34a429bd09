#pragma once

class WidgetUi;

// The sale screen's route, the phone's bill page and line sheet, and the dialogs the sale opens that are built
// here (the portion and modifier chooser).
void registerSaleScreens(WidgetUi &ui);
