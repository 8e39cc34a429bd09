#pragma once

class WidgetUi;

// The discount dialog of the large layout and the discount sheet of the phone layout.
void registerDiscountScreens(WidgetUi &ui);
