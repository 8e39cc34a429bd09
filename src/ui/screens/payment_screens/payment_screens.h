#pragma once

class WidgetUi;

// The payment dialog, its fee and room dialogs, the phone payment page and its currency sheets.
void registerPaymentScreens(WidgetUi &ui);
