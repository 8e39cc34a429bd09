#pragma once

class WidgetUi;

// Registers the expense list, detail and form routes and the filter sheet.
void registerExpenseScreens(WidgetUi &ui);
