#pragma once

class WidgetUi;

// The split-bill page, the line quantity dialog it asks through and the bill's line summary dialog.
void registerSplitBillScreens(WidgetUi &ui);
