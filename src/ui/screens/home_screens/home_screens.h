#pragma once

class WidgetUi;

// The home screen as the root view's signed-in screen, the Wi-Fi dialog, the settings route, and a
// clearly labelled stand-in for every other screen a home entry opens until that screen is built
// (a route that is already registered keeps its screen).
void registerHomeScreens(WidgetUi &ui);
