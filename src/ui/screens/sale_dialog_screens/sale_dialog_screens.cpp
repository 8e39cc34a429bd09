/*
 * Builds three sale dialogs from argument maps and registers them by name with the widget UI. Each
 * builder creates a body, measures it and wraps it in the common modal frame. The park dialog's
 * buttons act on its body, which calls back with the result; the check-out body edits the bill
 * itself, so its buttons get the callbacks from the arguments directly; the totals dialog has no
 * footer.
 */
#include "ui/screens/sale_dialog_screens/sale_dialog_screens.h"

#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_check_out_routes.h"
#include "core/controllers/sale_controllers/sale_park_routes.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_dialog_screens/confirm_park_widget.h"
#include "ui/screens/sale_dialog_screens/sale_check_out_modal_widget.h"
#include "ui/screens/sale_dialog_screens/sale_total_amount_modal_widget.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/date_picker_widget.h"
#include "ui/widgets/dismiss_gestures.h"

#include <QLayout>
#include <algorithm>

namespace {

// Both dialogs are as high as their content at the narrowest width they get.
SaleModalHeightRule contentHeight(QWidget *body, int narrowest)
{
    SaleModalHeightRule rule;
    rule.tallAbove = -1;
    QLayout *l = body->layout();
    // Wrapped text grows taller as it narrows, which the size hint may not show. With a hint of
    // 180 and 210 needed at the narrowest width, 210 is used; a body without such a layout counts
    // by its hint alone.
    const int forWidth = l && l->hasHeightForWidth() ? l->totalHeightForWidth(narrowest) : 0;
    rule.tall = std::max(body->sizeHint().height(), forWidth);
    return rule;
}

QWidget *buildConfirmParkDialog(const QVariantMap &args)
{
    using namespace confirm_park_dialog;
    // An absent callback yields a default-constructed one, which the test inside the lambda skips,
    // so the dialog still opens and closes.
    const UiValueCallback onConfirm = args.value(argOnConfirm).value<UiValueCallback>();
    // A missing or unreadable expiry falls back to a default DateTime instead of stopping the
    // dialog.
    const DateTime proposed = DateTime::parse(args.value(argParkExpiredDate).toString()).value_or(DateTime());
    // The result goes back under the same keys the arguments use, with the expiry as ISO 8601
    // text, the counterpart of the parsing above.
    auto *body = new ConfirmParkWidget(proposed, [onConfirm](const DateTime &expiry, const QString &note) {
        if (onConfirm)
            onConfirm(QVariantMap { { argParkExpiredDate, expiry.toIso8601() }, { argParkNote, note } });
    });
    // The buttons hold a plain pointer to the body, so the body must live as long as the footer;
    // both are given to the same frame.
    auto *footer = new ActionFooterWidget(
        std::nullopt, [body] { body->accept(); }, [body] { body->cancel(); }, Qt::AlignHCenter);
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 420, contentHeight(body, 336), footer);
}

QWidget *buildCheckOutDialog(const QVariantMap &args)
{
    using namespace sale_check_out_dialog;
    auto *body = new SaleCheckOutModalWidget;
    return new SaleModalFrameWidget(args.value(argTitle).toString(), body, 460, contentHeight(body, 336),
        saleModalFooter(args.value(argOnAccept), args.value(argOnCancel), Qt::AlignHCenter));
}

QWidget *buildTotalAmountDialog(const QVariantMap &args)
{
    using namespace sale_total_amount_dialog;
    auto *body = new SaleTotalAmountModalWidget(args.value(argTotals).toList());
    // No buttons: a tap beside it closes it.
    auto *frame
        = new SaleModalFrameWidget(args.value(argTitle).toString(), body, 320, contentHeight(body, 320), nullptr);
    new TapOutsideCloses(frame);
    return frame;
}

} // namespace

void registerSaleDialogScreens(WidgetUi &ui)
{
    // The date picker is registered along with the dialogs because the park and check-out bodies
    // both open it.
    registerDatePicker(ui);
    ui.registerDialog(confirm_park_dialog::name, buildConfirmParkDialog);
    ui.registerDialog(sale_check_out_dialog::name, buildCheckOutDialog);
    ui.registerDialog(sale_total_amount_dialog::name, buildTotalAmountDialog);
}
