/*
 * Connects dialog and route names to the code that builds their widgets. Registration hands
 * WidgetUi two dialog builders and a page factory; a builder then reads its inputs by key from the
 * argument map, puts a body widget in a SaleModalFrameWidget and returns the frame without a
 * parent. The quantity dialog answers through a callback carried in the map, while the product
 * dialog receives its bill as JSON text.
 */
#include "ui/screens/split_bill_screens/split_bill_screens.h"

#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"
#include "ui/screens/split_bill_screens/sale_confirm_item_quantity_modal_widget.h"
#include "ui/screens/split_bill_screens/sale_split_bill_screen.h"
#include "ui/screens/split_bill_screens/view_sale_product_modal_widget.h"
#include "ui/widgets/dismiss_gestures.h"

namespace {

// Does nothing while no UI port is installed, because get() is reached only after that check.
void closeDialog()
{
    if (ui_port::isInstalled())
        ui_port::get().closeDialog();
}

QWidget *buildQuantityDialog(const QVariantMap &args)
{
    using namespace split_bill_quantity_dialog;
    // A missing or differently typed entry yields an empty callback, which is why the lambda tests
    // it before calling.
    const UiValueCallback onAccept = args.value(argOnAccept).value<UiValueCallback>();
    auto *body = new SaleConfirmItemQuantityModalWidget(
        [onAccept](const QString &amount) {
            if (onAccept)
                onAccept(amount);
        },
        args.value(argMaximum).toString(), closeDialog);
    // 341 high while the window is above 456, else the window less 116, never under 100.
    SaleModalHeightRule rule;
    rule.tallAbove = 456;
    rule.tall = 341;
    // 216 is 100 + 116, the window height at which the window less 116 comes down to the floor of
    // 100. A window of 400 gives 284.
    rule.fitAbove = 216;
    rule.lowOffset = 116;
    rule.highOffset = 116;
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 300, rule, nullptr);
}

QWidget *buildViewSaleProductDialog(const QVariantMap &args)
{
    using namespace sale_view_products_dialog;
    SaleModel sale;
    try {
        // Parsing and conversion both finish before the assignment, so a JsonError leaves the
        // default-constructed bill in place.
        sale = SaleModel::fromJson(json::parse(args.value(argSale).toString()));
    } catch (const JsonError &) {
        // An unreadable bill shows as an empty summary.
    }
    auto *body = new ViewSaleProductModalWidget(sale);
    // Between 250 and 500 high in a window above 550.
    SaleModalHeightRule rule;
    rule.tallAbove = 550;
    rule.tall = 500;
    rule.tallLeast = 250;
    // No buttons: a tap beside it closes it.
    auto *frame = new SaleModalFrameWidget(args.value(argTitle).toString(), body, 400, rule, nullptr);
    new TapOutsideCloses(frame);
    return frame;
}

} // namespace

void registerSplitBillScreens(WidgetUi &ui)
{
    ui.registerDialog(split_bill_quantity_dialog::name, buildQuantityDialog);
    ui.registerDialog(sale_view_products_dialog::name, buildViewSaleProductDialog);
    ui.registerRoute(sale_split_bill_screen::route, SaleSplitBillScreen::fromArgs);
}
