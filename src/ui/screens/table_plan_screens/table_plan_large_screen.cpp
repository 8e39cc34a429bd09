/*
 * Draws the table plan for large windows and keeps one view per table alive between updates.
 * buildTableLayout() makes the empty plan area and the room row; updateTableLayout() then fills
 * them from the controller, reusing the views as long as the room and its tables are the same. It
 * runs on each refresh of the frame and on each resize, because table positions depend on the
 * window size. Drag mode changes what taps and moves on the tables do, which actions are offered
 * and whether bills are polled.
 */
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/extensions/responsive_screen.h"
#include "ui/screens/table_plan_screens/table_group_tabs_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"
#include "ui/widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Takes its own copy, so the controller's list keeps its order. A missing order counts as 0:
// orders 2, none, 1 come out as none, 1, 2. The sort is stable, so tables with equal orders do not
// swap places between updates, which would change the key built from them.
std::vector<TableModel> bySortOrder(std::vector<TableModel> tables)
{
    std::stable_sort(tables.begin(), tables.end(),
        [](const TableModel &a, const TableModel &b) { return a.sort_order.value_or(0) < b.sort_order.value_or(0); });
    return tables;
}

} // namespace

TablePlanLargeScreen::TablePlanLargeScreen(QWidget *parent) : TablePlanFrame(true, parent)
{
}

// The frame asks this on each rebuild, and toggling drag mode causes one, so polling stops and
// resumes with the mode. The answer without a controller is true, but subscribe() has returned
// before asking.
bool TablePlanLargeScreen::wantsBills() const
{
    // No polling while tables are being moved.
    return !(controller() && controller()->isAllowDragTable());
}

void TablePlanLargeScreen::fillActions(QHBoxLayout *row)
{
    TablePlanController *c = controller();
    if (!c)
        return;
    QPointer<TablePlanController> pc(c);
    TablePlanLargeActionWidget::Params p;
    p.isAllowDragTable = c->isAllowDragTable();
    p.isPendingOrderView = c->isPendingOrderView();
    p.isPendingList = !c->isPendingOrderGrid();
    // An empty callback stands for an action that is not available, so the drawer is left out by
    // not setting it.
    if (!p.isAllowDragTable) {
        p.onDrawer = [pc] {
            if (pc)
                pc->onDiningOptionDrawerPressed();
        };
    }
    if (c->isTableLayout()) {
        p.onDragToggle = [pc] {
            // The state is read at the tap, not when the button is made, so the toggle flips the
            // value that holds then.
            if (pc)
                pc->onAllowDragTableTogglePressed(!pc->isAllowDragTable());
        };
    }
    p.onGridToggle = [pc] {
        if (pc)
            pc->onPendingOrderGridPressed();
    };
    p.onTableModify = [pc] {
        if (pc)
            pc->onTableModifyPressed();
    };
    // The widget gets its parent from the layout it is added to. rebuildActions() deletes it on
    // the next rebuild, which is why the member is a guarded pointer.
    m_actionWidget = new TablePlanLargeActionWidget(p);
    row->addWidget(m_actionWidget);
}

QWidget *TablePlanLargeScreen::buildTableLayout()
{
    // The old views were children of the previous plan area and are gone with it. Dropping their
    // entries and the key makes the next update create all views in the new area.
    m_views.clear();
    m_tablesKey.clear();
    auto *ground = new DecorationImageWidget;
    ground->setObjectName(QStringLiteral("tablePlanBackground"));
    auto *col = new QVBoxLayout(ground);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_plan = new QWidget(ground);
    m_plan->setObjectName(QStringLiteral("tablePlanArea"));
    // The plan area takes all spare height; the room row below keeps its own.
    col->addWidget(m_plan, 1);
    QPointer<TablePlanLargeScreen> self(this);
    m_groupRow = new TableGroupTabsWidget(
        { 40 },
        [self](const TableGroupModel &group) {
            if (self && self->controller())
                self->controller()->onTableGroupPressed(group);
        },
        ground);
    m_groupRow->setObjectName(QStringLiteral("tablePlanGroups"));
    col->addWidget(m_groupRow);
    // The background is the root of the body. Plan area and room row are its children, so all
    // three live and die together.
    m_background = ground;
    return ground;
}

// Expects a controller; its caller has checked for one.
void TablePlanLargeScreen::rebuildGroupButtons()
{
    if (m_groupRow)
        m_groupRow->setGroups(controller()->tableGroups());
}

void TablePlanLargeScreen::updateTableLayout()
{
    TablePlanController *c = controller();
    // The plan area is missing until the first rebuild and after a switch to a bill list. Resizes
    // can arrive before that first rebuild, so this has to return quietly. The check covers
    // m_background too, which has the same lifetime.
    if (!c || !m_plan)
        return;
    m_background->setImage(c->getTablePlanBackground());
    rebuildGroupButtons();

    const std::vector<TableModel> tables = bySortOrder(c->getTableList());
    // Room 3 with tables 5 and 8 gives "3,5,8". A different room, an added or removed table or a
    // new sort order changes the key, while a moved table or a new bill does not.
    QString key = QString::number(c->getTableGroupSelected() ? c->getTableGroupSelected()->id.value_or(0) : 0);
    for (const TableModel &t : tables)
        key += u',' + QString::number(t.id.value_or(0));
    if (key != m_tablesKey) {
        // A resize lays the plan out again: this runs in a layout pass.
        for (const auto &v : m_views)
            retireWidget(v);
        m_views.clear();
        m_tablesKey = key;
    }
    const QWidget *win = window();
    // Positions are worked out from the size of the whole window, not of the plan area. The move
    // callback passes the same measures, so both directions of the conversion agree.
    const double w = win->width();
    const double h = win->height();
    const bool drag = c->isAllowDragTable();
    const bool desktop = MyResponsiveScreen { w, const_cast<TablePlanLargeScreen *>(this) }.getDesktop();
    QPointer<TablePlanController> pc(c);
    bool added = false;
    for (const TableModel &t : tables) {
        TableViewWidget::Params p;
        p.bills = c->getSaleList(t.id, false);
        p.table = t;
        p.offset = c->getTableOffset(t, h, w);
        p.isAllowDragTable = drag;
        // Counted now because p is moved into the view further down.
        const int count = int(p.bills.size());
        if (drag) {
            p.onTap = [pc](const TableModel &table) {
                if (pc)
                    pc->onTableResizePressed(table);
            };
            // The table is captured as it is in this pass and replaced by the next setParams(),
            // while the window size is read at the moment of the move.
            p.onMove = [pc, t, this](QPointF movement) {
                if (pc)
                    pc->onDragTablePosition(movement, window()->height(), window()->width(), t);
            };
        } else {
            // The desktop flag and the bill count are those of this pass. Each refresh or resize
            // hands the view new ones.
            p.onTap = [pc, desktop, count](const TableModel &table) {
                if (pc)
                    pc->onTablePressed(table, desktop, count);
            };
        }
        const int id = t.id.value_or(0);
        // The result is null both for an unknown id and for a view that has been destroyed, so
        // either case leads to a new view.
        TableViewWidget *view = m_views.value(id);
        if (!view) {
            view = new TableViewWidget(std::move(p), m_plan);
            // A child added to a parent that is already visible stays hidden until it is shown.
            view->show();
            m_views.insert(id, view);
            added = true;
        } else {
            view->setParams(std::move(p));
        }
    }
    // Stacked in sort order: the later table lies on top. Raising moves a tile and repaints it, so only
    // new tiles make the plan restack.
    if (!added)
        return;
    for (const TableModel &t : tables) {
        if (TableViewWidget *v = m_views.value(t.id.value_or(0)))
            v->raise();
    }
}

// The other modes hold no table views, so only the table mode needs new positions after a resize.
void TablePlanLargeScreen::resizeEvent(QResizeEvent *event)
{
    TablePlanFrame::resizeEvent(event);
    if (mode() == Mode::Tables)
        updateTableLayout();
}

QList<TableViewWidget *> TablePlanLargeScreen::tables() const
{
    QList<TableViewWidget *> out;
    // The hash gives no particular order, so the result is not in sort order. Entries can be null
    // after the body was deleted for another mode, and those are skipped.
    for (const auto &v : m_views) {
        if (v)
            out.append(v);
    }
    return out;
}

TableViewWidget *TablePlanLargeScreen::table(int tableId) const
{
    // Null when the id is unknown or its view no longer exists.
    return m_views.value(tableId);
}

QList<TableGroupButtonWidget *> TablePlanLargeScreen::groupButtons() const
{
    return m_groupRow ? m_groupRow->buttons() : QList<TableGroupButtonWidget *> {};
}
