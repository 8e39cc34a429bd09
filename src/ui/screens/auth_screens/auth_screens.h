#pragma once

class WidgetUi;

// Puts the sign-in screen and the setup wizard into the root view's screen builders, and registers the
// PIN authorization dialog ("authorize").
void registerAuthScreens(WidgetUi &ui);
// The builders alone; they must be in place before the root view first picks its screen.
void registerAuthScreenBuilders();
