/*
 * Builds the shared page of the table plan and keeps it in step with the controller. The
 * constructor lays out the app bar, a holder for the body and the busy overlay, then connects the
 * controller's observables to two coalesced calls. Changes of mode or actions ask for rebuild(),
 * which refills the actions, renews the bill subscription and drops the body; changes of bills,
 * rooms or backgrounds ask only for refresh(). refresh() picks the body by mode(): table views are
 * updated in place through the derived layout, bill lists are replaced when their signature
 * differs. The drawer and the window menu are made on demand.
 */
#include "ui/screens/table_plan_screens/table_plan_frame.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "ui/app/window_strip.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/home_screens/home_app_bar_system_configuration_widget.h"
#include "ui/screens/table_plan_screens/delievery_screen_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_pending_order_widget.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/widgets/drawer_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/system_app_bar_title_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The strip behind the title and buttons. It has no content of its own; the frame puts a row
// layout on it.
class AppBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is asked for on each paint rather than stored.
        p.fillRect(rect(), primaryColor());
    }
};

// The repeated page ground behind the lists.
class PageGround : public QWidget
{
public:
    // Takes over the child as parent and fills itself with it, so deleting the ground deletes the
    // list too. refresh() relies on this when it deletes only m_body.
    explicit PageGround(QWidget *child)
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        child->setParent(this);
        col->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        table_plan_pictures::paint(
            p, QRectF(rect()), TableLayoutBackgroundModel { table_plan_pictures::kPageGround, false, 0 });
    }
};

// Closes the snack bar and waits for that to finish before leaving the page. The port is looked up
// after the wait, because only its state at that moment matters; with no port installed nothing
// happens.
QCoro::Task<void> goBack()
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (ui_port::isInstalled())
        ui_port::get().back();
}

} // namespace

TablePlanFrame::TablePlanFrame(bool isLarge, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().hold<TablePlanController>(this)), m_large(isLarge)
{
    // Held, not borrowed: a plan a bill's page brought up (a bill opened from a receipt) stays while this shows it.
    setObjectName(isLarge ? QStringLiteral("tablePlanLargeScreen") : QStringLiteral("tablePlanSmallScreen"));
    // Two rows without gaps: the bar at its fixed height, and the overlay with stretch 1, which
    // takes all the height left.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *bar = new AppBar(this);
    bar->setObjectName(QStringLiteral("tablePlanAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(8);
    m_back = appBarIconButton(
        QStringLiteral("arrow_back"), [] { goBack(); }, bar);
    m_back->setObjectName(QStringLiteral("tablePlanBack"));
    row->addWidget(m_back);
    // The app-wide outlet and station are the fallback; the values of the app controller replace
    // them when the whole chain of controllers is there. openEndDrawer() follows the same rule, so
    // bar and drawer name the same place.
    OutletModel outlet = App::currentOutlet;
    StationModel station = App::currentStation;
    if (m_controller && m_controller->homeController && m_controller->homeController->appController) {
        outlet = m_controller->homeController->appController->outlet();
        station = m_controller->homeController->appController->station();
    }
    auto *titleBox = new SystemAppBarTitleWidget(
        title(), new HomeAppBarSystemConfigurationWidget(outlet, station), Qt::white, bar);
    // The title's text widget is found by object name inside the title box. rebuild() and
    // refresh() write to it without a null check, so the name has to match the one the title box
    // sets.
    m_title = titleBox->findChild<TextWidget *>(QStringLiteral("appBarTitle"));
    row->addWidget(titleBox);
    // Either a drag area or an empty stretch fills the middle, which keeps the actions at the
    // right edge in both cases.
    if (QWidget *drag = moveWindows(bar))
        row->addWidget(drag, 1);
    else
        row->addStretch(1);
    m_actions = new QWidget(bar);
    // A layout constructed with a widget installs itself on it. rebuildActions() later casts this
    // layout back to QHBoxLayout, so its type must not change here alone.
    new QHBoxLayout(m_actions);
    m_actions->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_actions);
    if (App::isWindows()) {
        auto *menu = appBarIconButton(QStringLiteral("more_vert"), nullptr, bar);
        menu->setObjectName(QStringLiteral("tablePlanWindowMenu"));
        // The lambda is stored in the very button it refers to, so it holds a guarded pointer
        // instead of a raw one.
        QPointer<TapSurface> button(menu);
        menu->setOnTap([this, button] {
            QMenu *m = buildPopupMenu();
            // Each tap builds a new menu with the frame as its parent. Without this attribute
            // closed menus would pile up until the frame is destroyed.
            m->setAttribute(Qt::WA_DeleteOnClose);
            // The right edges of menu and button line up: with a button 40 wide and a menu 200
            // wide, the menu starts at x = -160 from the button, directly below it.
            if (button)
                m->popup(button->mapToGlobal(QPoint(button->width() - m->sizeHint().width(), button->height())));
        });
        row->addWidget(menu);
    }
    col->addWidget(bar);

    // The holder stays for the life of the page while bodies come and go in its layout, so the
    // overlay around it never has to be rebuilt.
    m_holder = new QWidget;
    auto *hl = new QVBoxLayout(m_holder);
    hl->setContentsMargins(0, 0, 0, 0);
    m_overlay = new LoadingOverlayWidget(m_holder, m_controller ? m_controller->isLoading() : false, this);
    col->addWidget(m_overlay, 1);

    if (TablePlanController *c = m_controller) {
        connect(&c->isLoading, &ObservableBase::changed, this, [this] {
            if (m_controller)
                m_overlay->setBusy(m_controller->isLoading());
        });
        // These values decide the mode, the actions or the title, so a change needs the full
        // rebuild. The casts give the list one element type, since the observables differ in
        // theirs.
        for (ObservableBase *o :
            { static_cast<ObservableBase *>(&c->isAllowDragTable), static_cast<ObservableBase *>(&c->isTableLayout),
                static_cast<ObservableBase *>(&c->isPendingOrderView),
                static_cast<ObservableBase *>(&c->isPendingOrderGrid),
                static_cast<ObservableBase *>(&c->diningOptions) })
            connect(o, &ObservableBase::changed, this, &TablePlanFrame::scheduleRebuild);
        // These carry only content. A refresh is enough, and it leaves the actions and the bill
        // subscription alone.
        for (ObservableBase *o :
            { static_cast<ObservableBase *>(&c->tableGroups), static_cast<ObservableBase *>(&c->tableLayoutBackgrounds),
                static_cast<ObservableBase *>(&c->saleList) })
            connect(o, &ObservableBase::changed, this, [this] { m_refreshCall.request(); });
        // A pass that changed the lists asked already: one refresh serves both.
        connect(c, &TablePlanController::streamSaleListEvent, this, [this] { m_refreshCall.request(); });
        // The controller does not know the drawer widget; it only signals that it should open or
        // close.
        connect(c, &TablePlanController::endDrawerRequested, this, [this](bool open) {
            if (open)
                openEndDrawer();
            else
                closeEndDrawer();
        });
    }
    // The first build is requested, not called. rebuild() reaches pure virtual methods, which
    // cannot be answered while this base constructor is still running.
    scheduleRebuild();
}

TablePlanFrame::~TablePlanFrame()
{
    // The flag shows whether this frame started a subscription. It is used instead of wantsBills()
    // because the derived part is already gone in this destructor.
    if (m_controller && m_subscribed)
        m_controller->cancelStreamSaleList();
}

QString TablePlanFrame::title() const
{
    if (!m_controller)
        return QString();
    // The pending view is tested first, as in mode(), so the title and the body cannot name
    // different views.
    if (m_controller->isPendingOrderView())
        return translate(QStringLiteral("pending_order"));
    return translate(m_controller->getCurrentDiningOption());
}

// Pending wins over the other two: with both the pending view and the table layout on, the result
// is Pending. Without a controller the answer is Tables, though rebuild() and refresh() return
// before using it.
TablePlanFrame::Mode TablePlanFrame::mode() const
{
    if (m_controller && m_controller->isPendingOrderView())
        return Mode::Pending;
    if (m_controller && !m_controller->isTableLayout())
        return Mode::Delivery;
    return Mode::Tables;
}

void TablePlanFrame::scheduleRebuild()
{
    // Requests go through the coalesced call, so a controller action that changes several
    // observables need not rebuild the page once for each.
    m_rebuildCall.request();
}

void TablePlanFrame::subscribe()
{
    if (!m_controller)
        return;
    // Every rebuild of the frame listens anew; the replaced subscription ends.
    if (m_subscribed)
        m_controller->cancelStreamSaleList();
    // The flag is set from the current state before the stream starts. When drag mode begins on
    // the large plan, the old subscription is cancelled, wantsBills() gives false, and the frame
    // is left without one.
    m_subscribed = wantsBills();
    if (m_subscribed)
        m_controller->streamSaleList();
}

// Starts the page over for the current mode. The body is dropped even if the mode is unchanged,
// and refresh() then builds the new one.
void TablePlanFrame::rebuild()
{
    if (!m_controller)
        return;
    m_title->setText(title());
    rebuildActions();
    subscribe();
    if (m_body)
        delete m_body.data();
    // With no body and no signature, refresh() cannot take its shortcut for unchanged lists.
    // m_bodyKey may stay as it is, because a null body alone forces a build.
    m_listSignature.clear();
    m_body = nullptr;
    refresh();
}

void TablePlanFrame::rebuildActions()
{
    auto *row = static_cast<QHBoxLayout *>(m_actions->layout());
    // takeAt() hands over the layout item but not its widget, so both are deleted. For a spacer
    // item widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    fillActions(row);
}

QString TablePlanFrame::listSignature() const
{
    // The fields the list cards show; a change in any of them redraws the list.
    const bool pending = mode() == Mode::Pending;
    // The choice of list must match the one refresh() hands to the view; otherwise changes in the
    // shown bills could go unnoticed.
    const std::vector<SaleModel> &sales = pending ? m_controller->allSaleList() : m_controller->saleList();
    // The width counts in steps of 100 pixels: 1250 and 1299 both give 12, 1300 gives 13. A frame
    // 1280 wide in grid mode therefore starts with "12|g", and small width changes alone do not
    // replace the list.
    QString sig
        = QString::number(width() / 100) + QLatin1Char('|') + (m_controller->isPendingOrderGrid() ? u'g' : u'l');
    for (const SaleModel &s : sales) {
        // Missing values are written as 0, as empty text or as a dash, so a field going from null
        // to 0 does not count as a change. The bills are joined in list order, so a new order
        // alone also changes the text.
        sig += s.id.value_or(QString()) + QLatin1Char(',') + QString::number(s.status_id.value_or(0)) + QLatin1Char(',')
            + QString::number(s.total_amount) + QLatin1Char(',') + QString::number(s.total_quantity) + QLatin1Char(',')
            + QString::number(s.guest_cover.value_or(0)) + QLatin1Char(',')
            + (s.is_print_invoice.value_or(false) ? u'p' : u'-') + s.sale_number.value_or(QString())
            + s.sale_seat.value_or(QString()) + s.table_name.value_or(QString()) + s.sale_type.value_or(QString())
            + s.sale_product_data.value_or(QString()) + s.customer_name.value_or(QString())
            + s.coupon_number.value_or(QString()) + (s.is_synced.value_or(false) ? u's' : u'-') + QLatin1Char(';');
    }
    return sig;
}

// Brings title and body up to date without touching actions or subscription. It may run often, so
// both branches avoid building widgets that can be kept.
void TablePlanFrame::refresh()
{
    if (!m_controller)
        return;
    m_title->setText(title());
    const Mode m = mode();
    QPointer<TablePlanController> c = m_controller;
    if (m == Mode::Tables) {
        // The table view is built only when there is none or another kind of body is shown.
        // Otherwise it stays, and updateTableLayout() changes it in place.
        if (!m_body || m_bodyKey != QStringLiteral("tables")) {
            if (m_body)
                delete m_body.data();
            m_body = buildTableLayout();
            m_bodyKey = QStringLiteral("tables");
            m_holder->layout()->addWidget(m_body);
        }
        updateTableLayout();
        return;
    }
    const QString sig = listSignature();
    const QString key = m == Mode::Pending ? QStringLiteral("pending") : QStringLiteral("delivery");
    // The same view with the same shown fields is left standing, so an uneventful pass of the bill
    // loop costs only the signature.
    if (m_body && m_bodyKey == key && sig == m_listSignature)
        return;
    m_listSignature = sig;
    if (m_body)
        delete m_body.data();
    const bool large = m_large;
    QWidget *content = nullptr;
    if (m == Mode::Pending) {
        // The callbacks hold a guarded controller pointer and a copy of the size flag, so they do
        // not depend on this frame. The grid is used only on the large layout; the small one shows
        // the list whatever the controller's grid setting.
        content = new TablePlanPendingOrderWidget(
            c->allSaleList(),
            [c, large](const SaleModel &sale) {
                if (c)
                    c->onPendingOrderSaleAuthPressed(sale, !large);
            },
            large && c->isPendingOrderGrid());
    } else {
        // The sale in this callback is optional, and an empty one is passed on to the controller
        // as it stands.
        content = new DelieveryScreenWidget(
            c->saleList(),
            [c, large](const std::optional<SaleModel> &sale) {
                if (c)
                    c->onDeliverySalePressed(sale, !large);
            },
            !large);
    }
    m_body = new PageGround(content);
    m_bodyKey = key;
    m_holder->layout()->addWidget(m_body);
}

// Opens the drawer at the right edge, or returns the one already open, so repeated requests do not
// stack drawers. The result is null without a controller.
TablePlanEndDrawerWidget *TablePlanFrame::openEndDrawer()
{
    if (!m_controller)
        return nullptr;
    if (m_drawer)
        return endDrawer();
    QPointer<TablePlanController> c = m_controller;
    TablePlanEndDrawerWidget::Params p;
    if (c->homeController && c->homeController->appController) {
        p.outlet = c->homeController->appController->outlet();
        p.station = c->homeController->appController->station();
    } else {
        p.outlet = App::currentOutlet;
        p.station = App::currentStation;
    }
    // The options and the pending flag are read once, at opening. The drawer gets no later changes
    // from here.
    p.diningOptions = c->diningOptions();
    p.onDiningOption = [c](const SaleTypeModel &t) {
        if (c)
            c->onOptionSelectChanged(t);
    };
    p.onPendingOrder = [c] {
        if (c)
            c->onViewPendingInvoicePressed();
    };
    p.isPendingOrderView = c->isPendingOrderView();
    p.isPhoneScreen = !m_large;
    p.onPicture = [c](const QString &asset) {
        if (c)
            c->onBackgroundPressed(asset);
    };
    p.onDefaultPicture = [c] {
        if (c)
            c->onDefaultPressed();
    };
    auto *drawer = new TablePlanEndDrawerWidget(p);
    // The overlay is remembered rather than the drawer, since closing goes through it. The guarded
    // pointer turns null when the overlay is destroyed, and the next call opens a new one.
    m_drawer = SideDrawerOverlay::open(this, drawer, Qt::RightEdge);
    return drawer;
}

TablePlanEndDrawerWidget *TablePlanFrame::endDrawer() const
{
    return m_drawer ? qobject_cast<TablePlanEndDrawerWidget *>(m_drawer->drawer()) : nullptr;
}

void TablePlanFrame::closeEndDrawer()
{
    // m_drawer is not cleared here; it becomes null by itself once the overlay is gone.
    if (m_drawer)
        m_drawer->close();
}

// Builds a new menu on each call, owned by the frame until the caller arranges otherwise. Without
// a controller the menu comes back empty rather than null.
QMenu *TablePlanFrame::buildPopupMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tablePlanPopupMenu"));
    menu->setFont(appFont(14));
    if (!m_controller)
        return menu;
    QPointer<TablePlanController> c = m_controller;
    for (const PopupMenuItemModel &item : m_controller->popupMenuItems()) {
        auto *action = menu->addAction(
            materialIcon(iconGlyph(char32_t(item.iconCode)), textColor(), 24), translate(item.key.value_or(QString())));
        // The untranslated key serves as the name, so an action can be found by it in any
        // language.
        action->setObjectName(item.key.value_or(QString()));
        // The item is captured by value, because the loop's reference ends long before the action
        // is triggered.
        connect(action, &QAction::triggered, this, [c, item] {
            if (c)
                c->onPopupSelected(item);
        });
    }
    return menu;
}
