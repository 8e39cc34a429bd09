#pragma once

class WidgetUi;

// Registers the on-screen keyboard sheet ("keyboard") and the number pad dialog ("number_input").
void registerTextInputSheets(WidgetUi &ui);
