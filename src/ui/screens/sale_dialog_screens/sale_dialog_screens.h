#pragma once

class WidgetUi;

// The park confirmation, the check-out dialog and the total-only dialog of the sale screens, with the
// calendar they open.
void registerSaleDialogScreens(WidgetUi &ui);
