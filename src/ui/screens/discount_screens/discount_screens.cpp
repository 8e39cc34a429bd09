/*
 * Registers the discount dialog and the discount sheet by name and builds each from a map of
 * arguments. The builders take the callbacks and the line's JSON text out of the map and pass them
 * to the matching form. registerDiscountScreens() has to run before either name is opened.
 */
#include "ui/screens/discount_screens/discount_screens.h"

#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "core/models/json_codec.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/discount_screens/discount_modal_widget.h"
#include "ui/screens/discount_screens/discount_widget.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"

namespace {

// The line being discounted, from its JSON text; none for the bill.
std::optional<SaleProductModel> saleProductOf(const QVariant &text)
{
    // An absent argument also reads as empty text, the normal case for a bill.
    if (text.toString().isEmpty())
        return std::nullopt;
    try {
        return SaleProductModel::fromJson(json::parse(text.toString()));
    } catch (const JsonError &) {
        // Text that cannot be parsed gives none too, so the form then opens as for the bill.
        return std::nullopt;
    }
}

QWidget *buildDiscountDialog(const QVariantMap &args)
{
    using namespace sale_discount_dialog;
    auto *body = new DiscountModalWidget(
        args.value(argOnChanged).value<UiValueCallback>(), saleProductOf(args.value(argSaleProduct)));
    // Accept and cancel belong to the footer, so the body gets only onChanged; the sheet passes
    // onAccept to its widget instead.
    auto *footer = saleModalFooter(args.value(argOnAccept), args.value(argOnCancel), Qt::AlignRight);
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 900, SaleModalHeightRule {}, footer);
}

QWidget *buildDiscountSheet(const QVariantMap &args)
{
    using namespace sale_discount_sheet;
    const UiCallback onAccept = args.value(argOnAccept).value<UiCallback>();
    return new DiscountWidget(
        args.value(argOnChanged).value<UiValueCallback>(), onAccept, saleProductOf(args.value(argSaleProduct)));
}

} // namespace

void registerDiscountScreens(WidgetUi &ui)
{
    ui.registerDialog(sale_discount_dialog::name, buildDiscountDialog);
    ui.registerSheet(sale_discount_sheet::name, buildDiscountSheet);
}
