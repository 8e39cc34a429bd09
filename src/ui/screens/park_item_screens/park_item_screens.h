#pragma once

class WidgetUi;

// The parked-items page, its detail pages and filter sheets; and, until the sale screens bring their own,
// a customer picker under the sale screens' route name.
void registerParkItemScreens(WidgetUi &ui);
