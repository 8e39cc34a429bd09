#pragma once

class WidgetUi;

// The sale screen's route and the dialogs it opens that are built here (the portion and modifier chooser).
void registerSaleScreens(WidgetUi &ui);
