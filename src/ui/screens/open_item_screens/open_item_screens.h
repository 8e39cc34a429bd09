#pragma once

class WidgetUi;

// The open-item dialog (desktop widths and the smallest screens) and the open-item page (tablets and phones).
void registerOpenItemScreens(WidgetUi &ui);
