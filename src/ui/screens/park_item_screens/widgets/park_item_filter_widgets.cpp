/*
 * Builds the filter form shared by the park and redeem lists, and the two containers that show it:
 * a scrolling side panel and a bottom sheet. The form reads its dates and customer from the
 * controller and sends taps back to it. When the controller reports a change, the form throws its
 * content away and builds it anew, so the child widgets hold no state worth keeping. Each
 * container supplies the search action. The concrete classes at the ends of the file pick the
 * controller from the Registry and set the redeem flag.
 */
#include "ui/screens/park_item_screens/widgets/park_item_filter_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/park_item_controllers/park_item_controller.h"
#include "core/controllers/park_item_controllers/redeem_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    return line;
}
} // namespace

// The controller must not be null here, because its observables are connected at once. Afterwards
// it is held weakly and may go away before the form.
ParkListFilterForm::ParkListFilterForm(
    ParkListController *controller, bool isRedeem, bool isSheet, std::function<void()> onSearch, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_isRedeem(isRedeem), m_isSheet(isSheet),
      m_onSearch(std::move(onSearch))
{
    setObjectName(isSheet ? QStringLiteral("parkSheetForm") : QStringLiteral("parkPanelForm"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The three observables share one coalesced rebuild, since any of them can change what the
    // date box or the customer chip shows.
    for (ObservableBase *o : std::initializer_list<ObservableBase *> {
             &controller->dateRanges, &controller->pickedDateRanges, &controller->selectedCustomer })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // The first build is direct, so the accessors find their widgets as soon as the constructor
    // returns.
    rebuild();
}

// The days are compared as formatted text, so a difference counts if the format shows it. With
// nothing picked, the clock on 2 May and a working date of 1 May, the park tab shows the dates
// while the redeem tab shows "select_date".
QString ParkListFilterForm::dateLabel(const ParkListController &c, bool isRedeem)
{
    const bool otherDay
        = !isRedeem && App::dateFormat(clock_source::now()) != App::dateFormat(App::currentWorkingDay.working_date);
    if (c.pickedDateRanges().empty() && !otherDay)
        return translate(QStringLiteral("select_date"));
    // The picked ranges decide whether dates are shown, but the text comes from dateRanges. If
    // that text is empty, the prompt is used, so the box is not left blank.
    const QString dates = FilterDateBoxWidget::rangeText(c.dateRanges(), true);
    return dates.isEmpty() ? translate(QStringLiteral("select_date")) : dates;
}

void ParkListFilterForm::rebuild()
{
    // Deleting the content clears the QPointer and takes the widget out of the layout. It comes
    // before the controller check, so a form whose controller is gone ends up empty and its
    // accessors return null. On the first build this deletes null, which does nothing.
    delete m_content.data();
    if (!m_controller)
        return;
    ParkListController *c = m_controller;
    // The tap handlers capture this weak pointer, not the raw one, because the widgets can outlive
    // the controller.
    QPointer<ParkListController> pc = m_controller;
    auto *content = new QWidget(this);
    m_content = content;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(m_isSheet ? 16 : 4, 4, m_isSheet ? 16 : 4, 4);
    col->setSpacing(8);

    TextWidget::Style st;
    st.color = QColor(0x21, 0x21, 0x21);
    st.size = 16;
    st.weight = 600;
    auto *title = new TextWidget(translate(QStringLiteral("filter")), st, content);
    title->setObjectName(QStringLiteral("filterTitle"));
    col->addWidget(title);
    col->addWidget(divider(content));

    auto *date = new FilterDateBoxWidget(
        dateLabel(*c, m_isRedeem),
        [pc] {
            if (pc)
                pc->showDatePicker();
        },
        3, content);
    date->setMaximumWidth(QWIDGETSIZE_MAX);
    col->addWidget(date);

    auto onTap = [pc] {
        if (pc)
            pc->onCustomerFilterPressed();
    };
    auto onRemove = [pc] {
        if (pc)
            pc->onDeleteCustomerFilter();
    };
    auto onChange = [pc] {
        if (pc)
            pc->onChangeCustomerPressed();
    };
    ParkItemSelectCustomerWidget *customer = m_isRedeem
        ? static_cast<ParkItemSelectCustomerWidget *>(
            new RedeemSelectCustomerWidget(c->selectedCustomer(), onTap, onRemove, onChange, content))
        : new ParkItemSelectCustomerWidget(c->selectedCustomer(), onTap, onRemove, onChange, content);
    col->addWidget(customer);

    // m_onSearch is passed without a move because the next rebuild needs it again.
    addFilterSearchButton(col, m_isSheet, m_onSearch, content);
    layout()->addWidget(content);
}

// Looked up on each call, because a rebuild replaces the box. Callers should not keep the pointer
// across a rebuild.
FilterDateBoxWidget *ParkListFilterForm::dateBox() const
{
    return m_content ? m_content->findChild<FilterDateBoxWidget *>() : nullptr;
}

ParkItemSelectCustomerWidget *ParkListFilterForm::customer() const
{
    return m_content ? m_content->findChild<ParkItemSelectCustomerWidget *>() : nullptr;
}

QWidget *ParkListFilterForm::searchButton() const
{
    return m_content ? m_content->findChild<QWidget *>(QStringLiteral("searchButton")) : nullptr;
}

ParkListFilterPanelWidget::ParkListFilterPanelWidget(ParkListController *controller, bool isRedeem, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The form follows the width of the viewport, so with the horizontal bar off it scrolls just
    // up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(scroll);
    QPointer<ParkListController> c = controller;
    m_form = new ParkListFilterForm(controller, isRedeem, false, [c] {
        if (c)
            c->onFilterClick();
    });
    scroll->setWidget(m_form);
    enableDragScroll(scroll);
    col->addWidget(new FilterPanelWidget(scroll, this));
}

ParkItemFilterPanelWidget::ParkItemFilterPanelWidget(QWidget *parent)
    : ParkListFilterPanelWidget(Registry::instance().put<ParkItemController>(), false, parent)
{
    setObjectName(QStringLiteral("parkItemFilterPanel"));
}

RedeemFilterPanelWidget::RedeemFilterPanelWidget(QWidget *parent)
    : ParkListFilterPanelWidget(Registry::instance().put<RedeemController>(), true, parent)
{
    setObjectName(QStringLiteral("redeemFilterPanel"));
}

ParkListBottomSheetWidget::ParkListBottomSheetWidget(ParkListController *controller, bool isRedeem, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("parkBottomSheet"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#parkBottomSheet { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 12, 0, 12);
    QPointer<ParkListController> c = controller;
    m_form = new ParkListFilterForm(controller, isRedeem, true, [c] {
        if (c)
            c->onFilterClick();
        // The sheet closes after the filter is applied, and also when the controller is already
        // gone.
        App::onCloseBottomSheet();
    });
    col->addWidget(m_form);
}

void ParkListBottomSheetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The height is set on show, when the sheet is in its window. The product is cut to a whole
    // number: a window 667 high gives 266. Resizing the window later does not change it until the
    // next show.
    if (const QWidget *w = window())
        setFixedHeight(int(w->height() * 0.4));
}

ParkItemBottomSheetWidget::ParkItemBottomSheetWidget(QWidget *parent)
    : ParkListBottomSheetWidget(Registry::instance().put<ParkItemController>(), false, parent)
{
}

RedeemBottomSheetWidget::RedeemBottomSheetWidget(QWidget *parent)
    : ParkListBottomSheetWidget(Registry::instance().put<RedeemController>(), true, parent)
{
}
