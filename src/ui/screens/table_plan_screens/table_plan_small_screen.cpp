/*
 * Shows the tables as a scrolling grid of tiles over a lined ground, with the table group tabs
 * underneath. buildTableLayout() creates the empty containers and updateTableLayout() fills them
 * from the controller, so the build has to come first. A text key describes the grid on show:
 * while it stays the same, an update only hands new bills to the existing tiles, and otherwise the
 * tiles are replaced. Resizing runs the same update, since the columns depend on the width.
 */
#include "ui/screens/table_plan_screens/table_plan_small_screen.h"

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/extensions/responsive_screen.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/table_group_tabs_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Lies behind the scroll area, whose background is kept transparent so that the lines show between
// and below the tiles.
class LinedGround : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        table_plan_pictures::paint(
            p, QRectF(rect()), TableLayoutBackgroundModel { table_plan_pictures::kPageGround, false, 0 });
    }
};

} // namespace

TablePlanSmallScreen::TablePlanSmallScreen(QWidget *parent) : TablePlanFrame(false, parent)
{
}

void TablePlanSmallScreen::fillActions(QHBoxLayout *row)
{
    // The button's callback can outlive the controller, so it holds a guarded pointer and does
    // nothing once that is null.
    QPointer<TablePlanController> pc(controller());
    auto *menu = appBarIconButton(
        QStringLiteral("menu"),
        [pc] {
            if (pc)
                pc->onDiningOptionDrawerPressed();
        },
        nullptr);
    menu->setObjectName(QStringLiteral("action_menu"));
    row->addWidget(menu);
}

QWidget *TablePlanSmallScreen::buildTableLayout()
{
    // The key has to be cleared with the tiles: if the old one still matched, the next update
    // would take the refresh path and leave the new grid empty.
    m_tiles.clear();
    m_tablesKey.clear();
    m_columns = 0;
    auto *ground = new LinedGround;
    ground->setObjectName(QStringLiteral("tablePlanTiles"));
    auto *col = new QVBoxLayout(ground);
    col->setContentsMargins(0, 5, 0, 0);
    col->setSpacing(0);
    auto *scroll = new QScrollArea(ground);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);
    m_gridHost = new QWidget;
    m_gridHost->setAutoFillBackground(false);
    auto *grid = new QGridLayout(m_gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Keeps the grid in the top left corner; otherwise the rows of a short list would spread over
    // the full height.
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(m_gridHost);
    enableDragScroll(scroll);
    col->addWidget(scroll, 1);
    QPointer<TablePlanSmallScreen> self(this);
    m_groupRow = new TableGroupTabsWidget(
        { 55 },
        [self](const TableGroupModel &group) {
            if (self && self->controller())
                self->controller()->onTableGroupPressed(group);
        },
        ground);
    col->addWidget(m_groupRow);
    return ground;
}

void TablePlanSmallScreen::updateTableLayout()
{
    TablePlanController *c = controller();
    if (!c || !m_gridHost)
        return;
    QPointer<TablePlanController> pc(c);

    m_groupRow->setGroups(c->tableGroups());

    std::vector<TableModel> tables = c->getTableList();
    // A table without a sort order counts as 0, and the stable sort leaves equal ones in the
    // controller's order.
    std::stable_sort(tables.begin(), tables.end(),
        [](const TableModel &a, const TableModel &b) { return a.sort_order.value_or(0) < b.sort_order.value_or(0); });
    const int width = std::max(1, this->width());
    // Rounding up keeps a tile at 140 or less: a width of 360 gives 3 columns of 120, each tile 80
    // high. The integer division below may leave a few pixels free on the right.
    const int columns = std::max(1, int(std::ceil(width / 140.0)));
    const int tileWidth = width / columns;
    const QSize size(tileWidth, int(tileWidth / 1.5));
    // Holds whatever forces new tiles: column count, tile width, and the tables' ids and names in
    // order. Bills are left out, so a changed bill does not rebuild the grid.
    QString key = QString::number(columns) + u'/' + QString::number(tileWidth) + u':';
    for (const TableModel &t : tables)
        key += QString::number(t.id.value_or(0)) + u',' + t.table_name.value_or(QString()) + u';';
    const bool desktop = MyResponsiveScreen { double(window()->width()), this }.getDesktop();
    if (key != m_tablesKey) {
        m_tablesKey = key;
        m_columns = columns;
        // A resize lays the plan out again: this runs in a layout pass.
        for (const auto &t : m_tiles)
            retireWidget(t);
        m_tiles.clear();
        auto *grid = static_cast<QGridLayout *>(m_gridHost->layout());
        int i = 0;
        for (const TableModel &t : tables) {
            SaleTableBoxWidget::Params p;
            p.bills = c->getSaleList(t.id, false);
            p.tableName = t.table_name;
            p.size = size;
            p.showElapsedTime = true;
            // The callback needs its own copy, because the vector behind t is gone when this
            // method returns. The bill count, in contrast, is asked for at the moment of the tap.
            const TableModel table = t;
            const int id = t.id.value_or(0);
            p.onPressed = [pc, table, desktop, id] {
                if (pc)
                    pc->onTablePressed(table, desktop, int(pc->getSaleList(id, false).size()));
            };
            auto *tile = new SaleTableBoxWidget(p, m_gridHost);
            // Fills row by row: with 3 columns, the tile with i = 4 lands in row 1, column 1.
            grid->addWidget(tile, i / columns, i % columns);
            m_tiles.insert(id, tile);
            ++i;
        }
        return;
    }
    // The same tables at the same size: the tiles stay in place and only receive their current
    // bills.
    for (const TableModel &t : tables) {
        if (SaleTableBoxWidget *tile = m_tiles.value(t.id.value_or(0)))
            tile->setBills(c->getSaleList(t.id, false));
    }
}

void TablePlanSmallScreen::resizeEvent(QResizeEvent *event)
{
    TablePlanFrame::resizeEvent(event);
    // In other modes the grid is not on show, so a resize leaves it alone.
    if (mode() == Mode::Tables)
        updateTableLayout();
}

QList<SaleTableBoxWidget *> TablePlanSmallScreen::tiles() const
{
    QList<SaleTableBoxWidget *> out;
    for (const auto &t : m_tiles) {
        if (t)
            out.append(t);
    }
    return out;
}

SaleTableBoxWidget *TablePlanSmallScreen::tile(int tableId) const
{
    // Gives null for an id that has no tile.
    return m_tiles.value(tableId);
}

QList<TableGroupButtonWidget *> TablePlanSmallScreen::groupButtons() const
{
    // The list is empty until buildTableLayout() has created the row.
    return m_groupRow ? m_groupRow->buttons() : QList<TableGroupButtonWidget *> {};
}
