#pragma once

class WidgetUi;

// The table plan route with its dialogs (guest cover keypad, a table's bills, the table editors), the
// phone page of a table's bills, and labelled stand-ins for the sale screen and its phone order page
// (showing the arguments they were given) until those are registered.
void registerTablePlanScreens(WidgetUi &ui);
