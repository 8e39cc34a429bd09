#pragma once

class WidgetUi;

// The table plan route, its guest cover keypad dialog, and labelled stand-ins for what the plan opens
// before those screens exist: the sale screen and its phone order page (showing the arguments they
// were given), the choice of a table's bills, and the table editors.
void registerTablePlanScreens(WidgetUi &ui);
