#pragma once

class WidgetUi;

// Fonts and icons every screen draws with.
void registerUiResources();
// Every named dialog, bottom sheet and route the controllers may open.
void registerUiRoutes(WidgetUi &ui);
