/*
 * Builds the filter column of the coupon tabs: a date box showing the chosen range and a search
 * button, inside a scrollable panel. The base widget knows no controller; it gets two handlers and
 * an observable range, and its two subclasses supply those from the coupon or the deleted-coupon
 * controller. A press on the date box goes to the controller, and when the range changes a new box
 * replaces the old one.
 */
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_filter_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

// The range may be null, in which case the box starts from an empty list and no change is
// followed. The date handler is kept as a member because rebuild() needs it again for each new
// box, while the search handler moves into its button.
CouponVoucherFilterWidget::CouponVoucherFilterWidget(std::function<void()> onDatePressed,
    Observable<std::vector<DateTime>> *dates, std::function<void()> onSearchPressed, QWidget *parent)
    : QWidget(parent), m_onDatePressed(std::move(onDatePressed)), m_dates(dates)
{
    setObjectName(QStringLiteral("couponVoucherFilter"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(8);
    TextWidget::Style st;
    st.color = QColor(0x21, 0x21, 0x21);
    st.size = 16;
    col->addWidget(new TextWidget(translate(QStringLiteral("filter")), st, form));
    auto *line = new QFrame(form);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    col->addWidget(line);
    m_dateBox = new FilterDateBoxWidget(
        FilterDateBoxWidget::rangeText(dates ? dates->value() : std::vector<DateTime> {}, true),
        [this] {
            if (m_onDatePressed)
                m_onDatePressed();
        },
        3, form);
    col->addWidget(m_dateBox);
    ButtonWidget::Options o;
    o.text = translate(QStringLiteral("search"));
    o.icon = QStringLiteral("search");
    o.background = primaryColor();
    o.color = Qt::white;
    o.radius = 5;
    o.height = 40;
    o.onTap = std::move(onSearchPressed);
    m_search = new ButtonWidget(o, form);
    m_search->setObjectName(QStringLiteral("searchButton"));
    col->addWidget(m_search);
    col->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(form);
    setScrollAreaSeeThrough(scroll);
    outer->addWidget(new FilterPanelWidget(scroll, this));
    // Using this widget as the context ends the connection when the widget is destroyed, even if
    // the controller lives on.
    if (dates)
        connect(dates, &ObservableBase::changed, this, [this] { m_call.request(); });
}

void CouponVoucherFilterWidget::rebuild()
{
    if (!m_dates)
        return;
    // The date box shows its text once; a new range replaces the box.
    auto *old = m_dateBox;
    // The new box gets the same parent as the old one, whose layout has to take it in below.
    auto *box = new FilterDateBoxWidget(
        FilterDateBoxWidget::rangeText(m_dates->value(), true),
        [this] {
            if (m_onDatePressed)
                m_onDatePressed();
        },
        3, old->parentWidget());
    // Swapping inside the layout keeps the box in its place between the line and the search
    // button.
    delete old->parentWidget()->layout()->replaceWidget(old, box); // the old box's layout item is ours to free
    // The old box may still be handling the press that led to the new range, so its deletion waits
    // for the event loop.
    old->deleteLater();
    m_dateBox = box;
}

namespace {
// A free function, because it is called while the base class is being initialised, before the
// panel itself exists.
CouponVoucherController *couponController()
{
    return Registry::instance().put<CouponVoucherController>();
}
} // namespace

// Each handler holds a guarded pointer, so presses do nothing once the controller has gone.
CouponVoucherFilterPanelWidget::CouponVoucherFilterPanelWidget(QWidget *parent)
    : CouponVoucherFilterWidget(
        [c = QPointer<CouponVoucherController>(couponController())] {
            if (c)
                c->showDatePicker();
        },
        &couponController()->dateRanges,
        [c = QPointer<CouponVoucherController>(couponController())] {
            if (c)
                c->onFilterClick();
        },
        parent)
{
}

// Only looks the deleted tab's controller up and does not create it. If none is registered at this
// moment, the range is null and both handlers hold null, so the panel shows an empty range and its
// presses do nothing, even if a controller is registered later.
CouponVoucherDeletedFilterWidget::CouponVoucherDeletedFilterWidget(QWidget *parent)
    : CouponVoucherFilterWidget(
        [c = QPointer<CouponVoucherDeletedController>(Registry::instance().find<CouponVoucherDeletedController>())] {
            if (c)
                c->showDatePicker();
        },
        Registry::instance().find<CouponVoucherDeletedController>()
            ? &Registry::instance().find<CouponVoucherDeletedController>()->dateRanges
            : nullptr,
        [c = QPointer<CouponVoucherDeletedController>(Registry::instance().find<CouponVoucherDeletedController>())] {
            if (c)
                c->onFilterClick();
        },
        parent)
{
}
