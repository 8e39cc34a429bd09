#pragma once

class WidgetUi;

// The screens that open and close a working day and a cashier shift, the pending orders, the cash
// drawer with its add/edit dialog, and the stand-ins of what they open before it is built: the note
// picker they ask a reason with and the phone page of a bill (kept only while no real one is registered).
void registerWorkingPeriodScreens(WidgetUi &ui);
