#pragma once

class WidgetUi;

// The screens that open a working day and a cashier shift, the cash drawer with its add/edit dialog, and
// the stand-in note picker they ask a reason with (kept only while no real note picker is registered).
void registerWorkingPeriodScreens(WidgetUi &ui);
