/*
 * Builds pieces of the sale screens: the title, app bar buttons, the line list, the submit button
 * and the parameters of the information, duration and summary widgets. The title and parameter
 * builders read the controller's state when they are called, so a later change shows only once the
 * piece is built again; saleRedrawOn ties such rebuilding to an observable. Taps travel the other
 * way, through callbacks into controller methods. The summary parameters and the line list also
 * keep pointers into the bill, which must stay valid while they are in use.
 */
#include "ui/screens/sale_screens/sale_screen_parts.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/sale_screens/sale_controller_call.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

// An empty function stands for an action that is not allowed, and the title then installs no tap.
// The checks are made once, here, so the title has to be built again when the loading state or a
// permission changes.
SaleAppBarTitleWidget *saleAppBarTitle(SaleController *c)
{
    const bool busy = c->isLoading();
    // Neither changes while the controller is busy; a printed bill or a pending merge locks both.
    return new SaleAppBarTitleWidget(c->sale(),
        c->canChangeSaleType() && !busy ? saleCall(c, [](SaleController &s) { s.onSaleTypePressed(); })
                                        : std::function<void()> {},
        c->canChangeTable() && !busy ? saleCall(c, [](SaleController &s) { s.onChangeTablePressed(); })
                                     : std::function<void()> {});
}

SaleAppBarActionButtonWidget *saleAppBarAction(
    const QString &key, const QString &icon, std::function<void()> action, bool visible, int badge, bool disabled)
{
    SaleButtonParams p;
    p.label = translate(key);
    p.icon = icon;
    p.onPressed = std::move(action);
    p.visible = visible;
    p.disabled = disabled;
    p.badge = badge;
    // Created without a parent, so it belongs to the caller until it is placed in a layout or
    // given a parent.
    auto *b = new SaleAppBarActionButtonWidget(p);
    // The untranslated key is kept as a property and as the object name, because the label itself
    // varies with the language.
    b->setProperty("labelKey", key);
    b->setObjectName(key);
    return b;
}

SaleAppBarActionButtonWidget *saleMoreOptionsButton(std::function<QMenu *()> open)
{
    // The button needs its action when it is constructed, while the action needs the button to
    // place the menu. The shared slot breaks that circle: the action captures it empty, and it is
    // filled once the button exists.
    auto button = std::make_shared<QPointer<SaleAppBarActionButtonWidget>>();
    auto *b = saleAppBarAction(QStringLiteral("more_options"), QStringLiteral("more_vert"), [button, open] {
        QMenu *menu = open();
        if (!menu)
            return;
        // The menu deletes itself when it closes, so open must return a new one on each press.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Lines up the right edges of menu and button: for a button 50 wide and a menu 200 wide, x
        // is -150, and y is the button's height, just below it.
        if (QWidget *at = *button)
            menu->popup(at->mapToGlobal(QPoint(at->width() - menu->sizeHint().width(), at->height())));
    });
    *button = b;
    return b;
}

QMenu *saleMoreOptionsMenu(SaleController *c, const std::vector<SaleMoreOptionModel> &options, QWidget *parent)
{
    // The menu belongs to parent and not to the controller, so a choice made after the controller
    // has gone is dropped.
    QPointer<SaleController> guard(c);
    return buildSaleMoreOptionMenu(
        options,
        [guard](const SaleMoreOptionModel &chosen) {
            if (guard)
                guard->onSaleMoreOptionPressed(chosen);
        },
        parent);
}

void saleRedrawOn(QObject *context, ObservableBase &observable, std::initializer_list<CoalescedCall *> calls)
{
    // The list's storage ends with this call, so the pointers are copied into a vector that the
    // connection owns. The calls themselves are not owned and must live as long as context does.
    QObject::connect(&observable, &ObservableBase::changed, context, [calls = std::vector<CoalescedCall *>(calls)] {
        for (CoalescedCall *call : calls)
            call->request();
    });
}

void saleBindBusyOverlay(LoadingOverlayWidget *overlay, SaleController *c)
{
    QPointer<SaleController> guard(c);
    // The overlay is also the connection's context, so destroying it disconnects the handler and
    // the plain pointer is never used afterwards. Its busy state is set by the next change of
    // isLoading, not by this binding.
    QObject::connect(&c->isLoading, &ObservableBase::changed, overlay, [overlay, guard] {
        if (guard)
            overlay->setBusy(guard->isLoading());
    });
}

SaleInformationWidged::Params saleInformationParams(SaleController *c)
{
    SaleInformationWidged::Params ip;
    if (!c)
        return ip;
    const SaleModel &sale = c->sale();
    const bool printed = sale.is_print_invoice.value_or(false);
    ip.customer = sale.customer;
    // A customer record without a usable id is dropped, so the widget treats the bill as having no
    // customer.
    if (!sale.customer_id || uuid::isEmpty(*sale.customer_id))
        ip.customer = std::nullopt;
    ip.saleNote = sale.sale_note.value_or(QString());
    ip.guestCover = QString::number(sale.guest_cover.value_or(0));
    ip.discountCode = sale.discount_code;
    ip.isPrinted = printed;
    ip.onSearchCustomer = saleCall(c, [](SaleController &s) { s.onSearchCustomerPressed(); });
    if (!printed)
        ip.onRemoveCustomer = saleCall(c, [](SaleController &s) { s.onRemoveCustomerPressed(); });
    // The id is copied as it is now, so viewing the customer needs no live controller. The
    // callback keeps showing this customer until the parameters are built again.
    const QString customerId = sale.customer_id.value_or(QString());
    ip.onViewCustomer = [customerId] {
        if (!ui_port::isInstalled())
            return;
        QVariantMap args;
        args.insert(QStringLiteral("customerId"), customerId);
        args.insert(QStringLiteral("isFromSale"), true);
        ui_port::get().navigate(customer_routes::customerDetail, args);
    };
    ip.onOrderSummary = saleCall(c, [](SaleController &s) { s.onMenuViewSaleProductPressed(); });
    ip.onGuestCover = saleCall(c, [](SaleController &s) { s.onChangeGuestCoverPressed(); });
    ip.onRemoveNote = saleCall(c, [](SaleController &s) { s.onRemoveSaleNotePressed(); });
    return ip;
}

SaleDurationWidget::Params saleDurationParams(SaleController *c)
{
    SaleDurationWidget::Params dp;
    if (!c)
        return dp;
    const SaleModel &sale = c->sale();
    dp.duration = c->checkInDurationText();
    dp.hasCheckOutDate = sale.check_out_date.has_value();
    dp.isCheckedOut = sale.is_checked_out.value_or(false);
    // Read once for both fallbacks: a bill without any dates gets the same instant at both ends, a
    // span of exactly zero.
    const DateTime now = clock_source::now();
    // The check-in falls back to the creation date and then to now. The check-out falls back to
    // now, so a bill still open is measured up to this moment.
    dp.checkIn = sale.check_in_date.value_or(sale.created_date.value_or(now)).toLocal();
    dp.checkOut = sale.check_out_date.value_or(now).toLocal();
    // Works as a toggle on the check-out date: the first press sets it to the current time, the
    // next one clears it.
    dp.onPause = saleCall(c, [](SaleController &s) {
        s.sale.update([](SaleModel &bill) {
            if (bill.check_out_date)
                bill.check_out_date.reset();
            else
                bill.check_out_date = clock_source::now();
        });
    });
    return dp;
}

SaleSummaryDataWidget::Params saleSummaryParams(SaleController *c, bool showGrandTotal)
{
    SaleSummaryDataWidget::Params sp;
    // Set ahead of the null check, so the caller's choice holds even without a controller.
    sp.showGrandTotal = showGrandTotal;
    if (!c)
        return sp;
    sp.sale = &c->sale();
    sp.canApplyCoupon = c->getApplyCouponVoucher();
    sp.onRemoveCoupon = saleCall(c, [](SaleController &s) { s.onRemoveCouponPressed(); });
    sp.onApplyCoupon = saleCall(c, [](SaleController &s) { s.onApplyCouponVoucherPressed(); });
    return sp;
}

// Reads the position to hand to saleOrderItemLines as scrolled, since a rebuilt list starts at the
// top. Without a list or a scroll area it gives 0.
int saleOrderItemScroll(const SaleOrderItemLayoutWidget *lines)
{
    return lines && lines->scrollArea() ? lines->scrollArea()->verticalScrollBar()->value() : 0;
}

SaleOrderItemLayoutWidget *saleOrderItemLines(
    SaleController *c, QBoxLayout *column, int scrolled, int &lastSelected, bool isPhone)
{
    // Static because the parameters hold only a pointer to the vector, which has to stay valid
    // after this function returns.
    static const std::vector<SaleProductModel> none;
    SaleOrderItemLayoutWidget::Params lp;
    lp.lines = c ? &c->sale().get_sale_products() : &none;
    lp.selectedIndex = c ? c->selectedSaleProductIndex() : -1;
    QPointer<SaleController> guard(c);
    lp.onPressed = [guard](const SaleProductModel *line) {
        if (guard)
            guard->onSaleProductSelectChanged(line);
    };
    if (isPhone) {
        lp.showOptions = true;
        lp.onOptions = [guard](const SaleProductModel *line) {
            if (guard)
                guard->onSmallScreenMenuOptionPressed(line);
        };
    }
    auto *lines = new SaleOrderItemLayoutWidget(lp);
    column->addWidget(lines, 1);
    if (QScrollArea *area = lines->scrollArea()) {
        area->verticalScrollBar()->setValue(scrolled);
        if (lp.selectedIndex != lastSelected && lp.selectedIndex >= 0) {
            for (SaleOrderItemButtonWidget *b : lines->lineButtons()) {
                if (!b->isSelected())
                    continue;
                // The queued call may run after another rebuild has deleted this list, so both
                // widgets are held by guarded pointers.
                QPointer<SaleOrderItemLayoutWidget> list(lines);
                QPointer<SaleOrderItemButtonWidget> target(b);
                // Once laid out, so that the line has its place.
                QMetaObject::invokeMethod(
                    lines,
                    [list, target] {
                        if (list && target)
                            list->scrollArea()->ensureWidgetVisible(target, 0, 10);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    // Stored even when nothing is selected, so that picking the same line again counts as a
    // change: 3, then -1, then 3 scrolls to the line again.
    lastSelected = lp.selectedIndex;
    return lines;
}

TapSurface *saleSubmitButton(std::function<void()> onSubmit)
{
    auto *submit = new TapSurface;
    submit->setObjectName(QStringLiteral("saleSubmit"));
    TapSurface::Look look;
    // A missing action dims the fill from 0.8 to 0.3. It has to be tested here, before onSubmit is
    // moved into the button further down.
    look.fill = palette::withOpacity(primaryColor(), onSubmit ? 0.8 : 0.3);
    look.ripple = QColor(255, 255, 255, 60);
    submit->setLook(look);
    auto *col = new QVBoxLayout(submit);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(0);
    col->addStretch(1);
    const QColor ink = palette::withOpacity(lightColor(), 0.9);
    auto *icon = new IconLabel(QStringLiteral("forward"), 22, ink, submit);
    // The icon and the text let the mouse through, so a press anywhere on the button reaches the
    // surface that holds the action.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = 13;
    st.color = ink;
    st.alignment = Qt::AlignCenter;
    auto *text = new TextWidget(translate(QStringLiteral("submit")), st, submit);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(text);
    col->addStretch(1);
    if (onSubmit)
        submit->setOnTap(std::move(onSubmit));
    return submit;
}
