/*
 * Prepares what the screens draw with and fills a WidgetUi with the screens it can open by name.
 * The register calls run one after another on the same WidgetUi, whose tables keep one factory per
 * name. A name missing there when a controller asks for it yields only a warning and an empty
 * result, so the routes must be registered before anything is opened.
 */
#include "ui/app/ui_registrations.h"

#include "ui/app/widget_ui.h"
#include "ui/screens/auth_screens/auth_screens.h"
#include "ui/screens/bill_move_screens/bill_move_screens.h"
#include "ui/screens/cash_drawer_screens/working_period_screens.h"
#include "ui/screens/coupon_voucher_screens/coupon_voucher_screens.h"
#include "ui/screens/customer_screens/customer_screens.h"
#include "ui/screens/discount_screens/discount_screens.h"
#include "ui/screens/expense_screens/expense_screens.h"
#include "ui/screens/home_screens/home_screens.h"
#include "ui/screens/kitchen_message_screens/kitchen_message_screens.h"
#include "ui/screens/note_screens/note_screens.h"
#include "ui/screens/open_item_screens/open_item_screens.h"
#include "ui/screens/park_item_screens/park_item_screens.h"
#include "ui/screens/payment_screens/payment_screens.h"
#include "ui/screens/price_rule_tax_screens/price_rule_tax_screens.h"
#include "ui/screens/receipt_screens/receipt_screens.h"
#include "ui/screens/report_screens/report_screens.h"
#include "ui/screens/sale_dialog_screens/sale_dialog_screens.h"
#include "ui/screens/sale_screens/sale_screens.h"
#include "ui/screens/split_bill_screens/split_bill_screens.h"
#include "ui/screens/table_plan_screens/table_plan_screens.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/scroll_bar_style.h"
#include "ui/widgets/text_input/text_input_sheets.h"

void registerUiResources()
{
    registerWidgetFonts();
    installScrollBarStyle();
}

// WidgetUi inserts into hashes, so a later registration under a name already taken replaces the
// earlier factory. The order of these calls therefore matters wherever two of them use the same
// name.
void registerUiRoutes(WidgetUi &ui)
{
    registerTextInputSheets(ui);
    registerNoteScreens(ui);
    registerSaleScreens(ui);
    registerPaymentScreens(ui);
    // Before the home screens, which stand in for every route not registered yet.
    registerTablePlanScreens(ui);
    registerWorkingPeriodScreens(ui);
    registerCustomerScreens(ui);
    registerExpenseScreens(ui);
    registerReportScreens(ui);
    registerReceiptScreens(ui);
    registerParkItemScreens(ui);
    registerCouponVoucherScreens(ui);
    registerDiscountScreens(ui);
    registerPriceRuleTaxScreens(ui);
    registerOpenItemScreens(ui);
    registerKitchenMessageScreens(ui);
    registerBillMoveScreens(ui);
    registerSplitBillScreens(ui);
    registerSaleDialogScreens(ui);
    registerHomeScreens(ui);
    registerAuthScreens(ui);
}
