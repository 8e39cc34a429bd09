#pragma once

class WidgetUi;

// The park confirmation and the check-out dialog of the sale screens, with the calendar they open.
void registerSaleDialogScreens(WidgetUi &ui);
