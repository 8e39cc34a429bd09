#pragma once

class WidgetUi;

// The customer list, detail and form pages, the group filter sheet, and the membership-card dialog
// with its card list.
void registerCustomerScreens(WidgetUi &ui);
