/*
 * Shows the report lists page and provides its route. In ReportLargeScreen, taps and menu choices
 * go to ReportController, and changes of its observables come back to update the title, the
 * overlay and the tab. One PagedListWidget serves the page throughout: redrawTab replaces its
 * single item, and placePage replaces the frame around it when the window width crosses 800.
 * ReportScreen uses this page for both of its layouts and governs how long the controller stays
 * registered.
 */
#include "ui/screens/report_screens/report_screen.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/report_screens/cashier_shift_report_widget.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/screens/report_screens/working_day_report_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

ReportLargeScreen::ReportLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ReportController>())
{
    setObjectName(QStringLiteral("reportLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The callbacks capture a guarded pointer, so a tap after the controller is gone does nothing.
    QPointer<ReportController> c = m_controller;
    m_appBar = windowAppBar(
        translate(m_controller->reportTitle()),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        m_controller->popupMenuItems,
        [c](const PopupMenuItemModel &item) {
            if (c)
                c->onPopupSelected(item);
        },
        this);
    // The title label is looked up by object name and may come back null, which is why its later
    // uses check it.
    m_title = m_appBar->findChild<TextWidget *>(QStringLiteral("backAppBarTitle"));
    m_reload = appBarIconButton(
        QStringLiteral("refresh"),
        [c] {
            if (c)
                c->onRefresh();
        },
        m_appBar);
    m_reload->setObjectName(QStringLiteral("reloadData"));
    m_reload->setToolTip(translate(QStringLiteral("reload_data")));
    // The reload action stands before the window menu.
    if (auto *row = qobject_cast<QHBoxLayout *>(m_appBar->layout()))
        row->insertWidget(row->count() - 1, m_reload, 0, Qt::AlignVCenter);
    col->addWidget(m_appBar);

    m_list = new PagedListWidget;
    m_list->setObjectName(QStringLiteral("reportList"));
    m_list->setRefreshController(&m_controller->refreshController);
    m_list->setOnRefresh([c] {
        if (c)
            c->onSmartRefresher();
    });
    m_list->setEmptyWidget(nullptr);
    // The card shows through the list (a scroll area fills its content by default).
    if (QWidget *content = m_list->scrollArea()->widget())
        content->setAutoFillBackground(false);

    m_pageHost = new QWidget;
    m_pageLayout = new QVBoxLayout(m_pageHost);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_overlay = new LoadingOverlayWidget(m_pageHost, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    // The order of the tabs is the meaning of the index: 0 is working days, 1 is cashier shifts,
    // as redrawTab reads it. A tap only tells the controller; the page follows when tabIndex
    // changes.
    m_tabs = new BottomTabBarWidget(
        { { QStringLiteral("info"), QStringLiteral("working_day_report") },
            { QStringLiteral("schedule"), QStringLiteral("cashier_shift_report") } },
        [c](int index) {
            if (c)
                c->onCurrentIndexSelected(index);
        },
        {}, this);
    col->addWidget(m_tabs);

    connect(&m_controller->isLoading, &ObservableBase::changed, this,
        [this] { m_overlay->setBusy(m_controller->isLoading()); });
    connect(&m_controller->reportTitle, &ObservableBase::changed, this, [this] {
        if (m_title)
            m_title->setText(translate(m_controller->reportTitle()));
    });
    connect(&m_controller->tabIndex, &ObservableBase::changed, this, [this] { redrawTab(); });
    // m_framed and m_drawnTab start at -1, a value neither method computes for a framing, so the
    // first placement is carried out at whatever width the page has.
    placePage();
    redrawTab();
}

QWidget *ReportLargeScreen::reportWidget() const
{
    // redrawTab sets exactly one item, so the body on show is item 0.
    return m_list->item(0);
}

QString ReportLargeScreen::title() const
{
    return m_title ? m_title->text() : QString();
}

void ReportLargeScreen::redrawTab()
{
    if (!m_controller)
        return;
    const int tab = m_controller->tabIndex();
    // The tab bar is set before the early return, so it agrees with the controller even when the
    // body needs no rebuilding.
    m_tabs->setCurrentIndex(tab);
    if (tab == m_drawnTab)
        return;
    m_drawnTab = tab;
    // Any index other than 0 shows the shifts. The body receives the controller's list member
    // itself, not a value read from it by a call.
    QWidget *body = tab != 0 ? static_cast<QWidget *>(new CashierShiftReportWidget(m_controller->cashierShiftList))
                             : static_cast<QWidget *>(new WorkingDayReportWidget(m_controller->workingDayList));
    m_list->setItems({ body });
}

void ReportLargeScreen::placePage()
{
    // A width of 799 gives 0 and 800 gives 1. An int is used because -1 stands for not placed yet.
    const int framed = report_list::windowWidth(this) >= 800 ? 1 : 0;
    if (framed == m_framed)
        return;
    m_framed = framed;
    if (m_page) {
        // The list must leave the old page first: Qt deletes children with their parent, and
        // m_list is used again in the new page.
        m_list->setParent(nullptr);
        m_page->deleteLater();
        // The old page lives on until the event loop deletes it, so it is taken out of the layout
        // now to leave the room to the new one.
        m_pageLayout->removeWidget(m_page);
    }
    UIPageCenterWidget::Params p;
    p.width = 800;
    p.body = m_list;
    p.isPlain = !framed;
    p.margin = framed ? QMargins(0, 10, 0, 10) : QMargins();
    p.padding = framed ? QMargins(10, 10, 10, 10) : QMargins(6, 0, 6, 0);
    m_page = new UIPageCenterWidget(p, m_pageHost);
    m_page->setObjectName(QStringLiteral("reportPage"));
    m_pageLayout->addWidget(m_page);
}

void ReportLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePage();
}

void ReportLargeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor may run before the page sits in its window, when only its own width is
    // known; by the time it is shown the window's width can be read.
    placePage();
}

ReportScreen::ReportScreen(QWidget *parent)
    : BodyResponsiveLayout([] { return new ReportLargeScreen; }, [] { return new ReportLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("reportScreen"));
    // This has to be asked before the put below, after which the controller would count as
    // registered in either case.
    m_ownsController = !Registry::instance().isRegistered<ReportController>();
    Registry::instance().put<ReportController>();
}

// Left to Qt, child widgets are deleted in the QWidget destructor, which runs after this body and
// so after the controller's removal; hence the explicit deletes. A controller registered before
// this route opened is left in place.
ReportScreen::~ReportScreen()
{
    // The pages go before the controller they listen to.
    for (QWidget *w : findChildren<ReportLargeScreen *>(Qt::FindDirectChildrenOnly))
        delete w;
    if (m_ownsController)
        Registry::instance().remove<ReportController>();
}

ReportLargeScreen *ReportScreen::page() const
{
    // The cast gives null when the current view is not a ReportLargeScreen, so callers should be
    // ready for that.
    return qobject_cast<ReportLargeScreen *>(currentView());
}
