/*
 * Tabs, a spinner, a failure text and a scroll area share one column, and redraw() decides which
 * of the last three shows, from the controller's isLoading and m_billRead. The constructor
 * connects the controller's observables, starts readBills() and draws once. After that the
 * observables, the end of the read and the window follower all ask m_redraw instead of calling
 * redraw() themselves. Each redraw throws the tiles away and builds new ones, and only after a
 * read that succeeded. A tap on an unlocked tile ends in m_onSelected.
 */
#include "ui/screens/bill_move_screens/sale_select_table_modal_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/bill_move_screens/bill_move_screens.h"
#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/table_group_tabs_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/window_size_follower.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

SaleSelectTableModalWidget::SaleSelectTableModalWidget(std::optional<TableModel> currentTable, OnSelected onSelected,
    SaleTypeModel saleType, bool isChangeLockTable, bool isMergeLockTable, QWidget *parent)
    : QWidget(parent), m_currentTable(std::move(currentTable)), m_onSelected(std::move(onSelected)),
      m_isChangeLockTable(isChangeLockTable), m_isMergeLockTable(isMergeLockTable), m_controller(this, false)
{
    setObjectName(QStringLiteral("saleSelectTableModal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    // The tab callback belongs to another widget, so it holds a guarded pointer that turns null if
    // this picker is destroyed first.
    QPointer<SaleSelectTableModalWidget> self(this);
    TableGroupTabsWidget::Params tabParams;
    tabParams.height = 35;
    tabParams.minTabWidth = 200;
    tabParams.alwaysBold = true;
    tabParams.hideSingleGroup = false;
    m_tabs = new TableGroupTabsWidget(tabParams, [self](const TableGroupModel &group) {
        if (self && self->m_controller)
            self->m_controller->onTableGroupPressed(group);
    });
    QScrollArea *tabScroll = billMoveScrollArea(m_tabs, Qt::Horizontal);
    tabScroll->setObjectName(QStringLiteral("tableGroupTabs"));
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setFixedHeight(35);
    col->addWidget(tabScroll);

    // Spinner, failure text and scroll area each have stretch 1. redraw() shows one of them at a
    // time and a hidden widget takes no room in the layout, so the visible one gets all the space
    // under the tabs.
    m_spinner = new CircularProgressWidget(20, 2.5);
    col->addWidget(m_spinner, 1, Qt::AlignCenter);

    TextWidget::Style failureStyle;
    failureStyle.color = dangerColor();
    failureStyle.size = 14;
    failureStyle.alignment = Qt::AlignCenter;
    failureStyle.wrap = true;
    m_failure = new TextWidget(translate(QStringLiteral("table_bills_could_not_be_read")), failureStyle);
    m_failure->setObjectName(QStringLiteral("saleSelectTableFailure"));
    m_failure->setVisible(false);
    col->addWidget(m_failure, 1);

    m_scroll = billMoveScrollArea(new QWidget);
    col->addWidget(m_scroll, 1);

    // The connections come before readBills(), because the coroutine runs at once up to its first
    // suspension and may already change these observables. The casts give the list one element
    // type.
    if (TablePlanController *c = m_controller) {
        for (ObservableBase *o : { static_cast<ObservableBase *>(&c->tableGroups),
                 static_cast<ObservableBase *>(&c->isLoading), static_cast<ObservableBase *>(&c->tempSaleList) })
            connect(o, &ObservableBase::changed, this, [this] { m_redraw.request(); });
        readBills(std::move(saleType));
    }
    m_follower = new WindowSizeFollower(this, [this] { m_redraw.request(); });
    // Called directly so that the widget has a consistent state when the constructor returns: the
    // spinner, unless the read has already ended.
    redraw();
}

// Needs a non-null m_controller, which the constructor checks before the call. The sale type is
// taken by value so that it lives in the coroutine's frame across the wait. The returned task is
// dropped by the caller; the coroutine still runs to its end.
QCoro::Task<void> SaleSelectTableModalWidget::readBills(SaleTypeModel saleType)
{
    QPointer<SaleSelectTableModalWidget> self(this);
    auto read = m_controller->loadSaleList(std::move(saleType));
    const bool isRead = co_await read;
    // The picker may be closed during the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    m_billRead = isRead ? BillRead::Ready : BillRead::Failed;
    m_redraw.request();
}

QString SaleSelectTableModalWidget::failureText() const
{
    // isHidden() tells whether the text itself was hidden. isVisible() would also be false while
    // the dialog around it is not shown yet, and a real failure would be reported as "".
    return m_failure->isHidden() ? QString() : m_failure->text();
}

bool SaleSelectTableModalWidget::isLocked(const std::optional<TableModel> &currentTable, const TableModel &table,
    int billCount, bool isChangeLockTable, bool isMergeLockTable)
{
    if (isChangeLockTable) {
        // The current table stays open although it has bills. With current id 5, table 5 with 2
        // bills is open, table 7 with 1 bill is locked and table 8 with none is open. A current
        // table without an id matches no table, so a missing id is not taken for equal to another
        // missing one.
        const bool isCurrent = currentTable && currentTable->id && currentTable->id == table.id;
        return !isCurrent && billCount > 0;
    }
    if (isMergeLockTable)
        return billCount == 0;
    return false;
}

QSize SaleSelectTableModalWidget::tileSize(int windowWidth)
{
    if (windowWidth > 495)
        return { 195, 75 };
    // Half of the width left, which meets the fixed size at the limit: 495 gives (495 - 105) / 2 =
    // 195, 400 gives 147. Below 105 the result would be negative, so it stops at 0.
    return { std::max(0, (windowWidth - 105) / 2), 75 };
}

int SaleSelectTableModalWidget::windowWidth() const
{
    // m_follower is null until the end of the constructor, so the host's width and then 1280 stand
    // in.
    if (m_follower && m_follower->window())
        return m_follower->window()->width();
    const WidgetUi *ui = WidgetUi::current();
    return ui && ui->host() ? ui->host()->width() : 1280;
}

SaleTableBoxWidget *SaleSelectTableModalWidget::tile(const QString &tableName) const
{
    for (SaleTableBoxWidget *t : m_tiles) {
        if (t->nameText() == tableName)
            return t;
    }
    return nullptr;
}

void SaleSelectTableModalWidget::redraw()
{
    TablePlanController *c = m_controller;
    if (!c)
        return;
    m_tabs->setGroups(c->tableGroups());
    // The tiles come only from this opening's read: the working list before it may show a taken table free.
    m_busy = c->isLoading() || m_billRead == BillRead::Reading;
    const bool isFailed = !m_busy && m_billRead == BillRead::Failed;
    m_spinner->setVisible(m_busy);
    m_failure->setVisible(isFailed);
    m_scroll->setVisible(!m_busy && !isFailed);
    // Cleared before the old grid is deleted, so that tiles() and tile() do not hand out pointers
    // to destroyed widgets.
    m_tiles.clear();
    if (m_busy || isFailed) {
        // takeWidget() passes ownership to the caller, so the grid must be deleted here. It gives
        // null when there is none, which delete accepts.
        delete m_scroll->takeWidget();
        return;
    }

    std::vector<TableModel> tables = c->getTableList();
    // A missing sort_order counts as 0 and equal orders keep the controller's order: 2, none, 0
    // becomes none, 0, 2.
    std::stable_sort(tables.begin(), tables.end(),
        [](const TableModel &a, const TableModel &b) { return a.sort_order.value_or(0) < b.sort_order.value_or(0); });
    const QSize size = tileSize(windowWidth());
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("saleSelectTableGrid"));
    auto *flow = new FlowLayout(grid, 0, 0);
    flow->setContentsMargins(0, 4, 0, 0);
    QPointer<SaleSelectTableModalWidget> self(this);
    for (const TableModel &table : tables) {
        std::vector<SaleModel> bills = c->getSaleList(table.id);
        SaleTableBoxWidget::Params p;
        // The bills are counted here, before the next line moves them away.
        p.disabled = isLocked(m_currentTable, table, int(bills.size()), m_isChangeLockTable, m_isMergeLockTable);
        p.bills = std::move(bills);
        p.tableName = table.table_name;
        p.size = size;
        p.showElapsedTime = false;
        if (!p.disabled) {
            // The table is captured by value because the list it comes from ends with this redraw,
            // while the tile lives on.
            p.onPressed = [self, table] {
                // The table's bills as the working list holds them at the moment of the tap.
                if (self && self->m_controller && self->m_onSelected)
                    self->m_onSelected(table, self->m_controller->getSaleList(table.id));
            };
        }
        auto *tile = new SaleTableBoxWidget(std::move(p), grid);
        flow->addWidget(tile);
        m_tiles.append(tile);
    }
    delete m_scroll->takeWidget();
    m_scroll->setWidget(grid);
    // Must follow setWidget(), which turns the background fill on for the widget it is given.
    grid->setAutoFillBackground(false);
}
