/*
 * Runs a scrolling grid of rows whose refresh and load more start from a pull or a direct call,
 * and load more also from reaching the end. Pull distances are gathered from the viewport's scroll
 * events during a drag and judged once the scroller leaves the dragging state. An action tells the
 * controller first, then emits its signals and runs the owner's handler. The controller's state
 * changes come back through syncState, which sets the visibility of both spinner bars and the
 * empty notice. Rows, header and notice belong to the list once handed over.
 */
#include "ui/widgets/paged_list_widget.h"

#include "core/controllers/widget_controllers/refresh_controller.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QVBoxLayout>

namespace {
QWidget *spinnerBar(QWidget *parent, CircularProgressWidget **spinner)
{
    auto *bar = new QWidget(parent);
    auto *l = new QHBoxLayout(bar);
    l->setContentsMargins(0, 8, 0, 8);
    *spinner = new CircularProgressWidget(24, 2.5, palette::grey700(), bar);
    l->addWidget(*spinner, 0, Qt::AlignCenter);
    bar->hide();
    return bar;
}
} // namespace

PagedListWidget::PagedListWidget(QWidget *parent) : QWidget(parent)
{
    m_own = new RefreshController(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_topBar = spinnerBar(this, &m_topSpinner);
    m_topBar->setObjectName(QStringLiteral("refreshBar"));
    outer->addWidget(m_topBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pagedScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_gridHost = new QWidget(m_content);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_column->addWidget(m_gridHost);
    m_bottomBar = spinnerBar(m_content, &m_bottomSpinner);
    m_bottomBar->setObjectName(QStringLiteral("loadMoreBar"));
    m_column->addWidget(m_bottomBar);
    m_column->addStretch(1);
    // The scroll area takes ownership of m_content here, which was created without a parent.
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll, 1);

    // drag scroll, with overshoot always on so a short list can still be pulled
    enableDragScroll(m_scroll, true);
    m_scroll->viewport()->installEventFilter(this);
    connect(QScroller::scroller(m_scroll->viewport()), &QScroller::stateChanged, this,
        [this](QScroller::State s) { onScrollerState(int(s)); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedListWidget::onScrollValue);

    // This already reaches syncState through relayout while m_controller is still null, hence the
    // null checks there. The next call then selects the list's own controller.
    setEmptyWidget(new EmptyContentWidget(35));
    setRefreshController(nullptr);
}

PagedListWidget::~PagedListWidget() = default;

void PagedListWidget::setRefreshController(RefreshController *controller)
{
    // Without this the former controller would go on driving the bars and starting refreshes.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller ? controller : m_own;
    connect(m_controller, &RefreshController::stateChanged, this, &PagedListWidget::syncState);
    connect(m_controller, &RefreshController::refreshRequested, this, &PagedListWidget::refresh);
    syncState();
}

RefreshController *PagedListWidget::refreshController() const
{
    return m_controller;
}

void PagedListWidget::setOnRefresh(std::function<void()> onRefresh)
{
    m_onRefresh = std::move(onRefresh);
}

void PagedListWidget::setOnLoadMore(std::function<void()> onLoadMore)
{
    m_onLoadMore = std::move(onLoadMore);
}

QWidget *PagedListWidget::item(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).data() : nullptr;
}

void PagedListWidget::setItems(const QList<QWidget *> &rows)
{
    const int keep = m_scroll->verticalScrollBar()->value();
    // A row destroyed elsewhere has turned its QPointer null, so it is not deleted twice.
    for (auto &r : m_rows)
        delete r.data();
    m_rows.clear();
    for (QWidget *w : rows) {
        if (w)
            m_rows.append(w);
    }
    relayout();
    // Set before the scroll bar moves, so that restoring the position is not taken for arriving at
    // the end. If a shorter list clamps the value, keep is still not below the maximum and
    // onScrollValue asks for nothing.
    m_lastValue = keep;
    m_scroll->verticalScrollBar()->setValue(keep);
}

void PagedListWidget::appendItems(const QList<QWidget *> &rows)
{
    for (QWidget *w : rows) {
        if (w)
            m_rows.append(w);
    }
    relayout();
}

void PagedListWidget::setItems(int count, const std::function<QWidget *(int)> &build)
{
    QList<QWidget *> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(build(i));
    setItems(rows);
}

void PagedListWidget::setHeader(QWidget *header)
{
    delete m_header.data();
    m_header = header;
    if (header) {
        header->setParent(m_content);
        m_column->insertWidget(0, header);
    }
}

void PagedListWidget::setEmptyWidget(QWidget *empty)
{
    delete m_empty.data();
    m_empty = empty;
    if (empty) {
        empty->setParent(m_content);
        // Placed directly before the grid, so the notice stays below a header.
        m_column->insertWidget(m_column->indexOf(m_gridHost), empty);
    }
    relayout();
}

void PagedListWidget::setColumns(int columns)
{
    // At least 1, because relayout divides by the column count.
    m_columns = std::max(1, columns);
    relayout();
}

void PagedListWidget::setSpacing(int spacing)
{
    m_grid->setSpacing(spacing);
}

void PagedListWidget::setContentMargins(const QMargins &margins)
{
    m_column->setContentsMargins(margins);
}

bool PagedListWidget::isShowingEmpty() const
{
    return m_empty && !m_empty->isHidden();
}

void PagedListWidget::relayout()
{
    // Rows destroyed elsewhere leave null pointers; they are dropped first so the remaining rows
    // close the gaps and no null reaches the grid.
    m_rows.removeAll(QPointer<QWidget>());
    // Deletes only the layout items; the row widgets live on and are placed again below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    for (int i = 0; i < m_rows.size(); ++i) {
        QWidget *w = m_rows.at(i);
        w->setParent(m_gridHost);
        // Fills row by row: with 3 columns, index 7 lands in grid row 2, column 1.
        m_grid->addWidget(w, i / m_columns, i % m_columns);
        w->show();
    }
    for (int c = 0; c < m_columns; ++c)
        m_grid->setColumnStretch(c, 1);
    syncState();
}

void PagedListWidget::syncState()
{
    const bool refreshing = m_controller && m_controller->isRefreshing();
    const bool loading = m_controller && m_controller->isLoading();
    m_topBar->setVisible(refreshing);
    // A refresh takes precedence, so the two spinners are not shown together.
    m_bottomBar->setVisible(loading && !refreshing);
    if (m_empty)
        m_empty->setVisible(m_rows.isEmpty() && !refreshing);
}

void PagedListWidget::refresh()
{
    if (!m_onRefresh || m_controller->isRefreshing())
        return;
    m_controller->beginRefresh();
    Q_EMIT refreshRequested();
    Q_EMIT pageRequested(1);
    // The copy keeps the running function alive even if the handler replaces itself through
    // setOnRefresh.
    auto handler = m_onRefresh;
    handler();
}

void PagedListWidget::loadMore()
{
    // A running refresh also blocks this, since the page number is counted from rows the refresh
    // may replace.
    if (!m_onLoadMore || m_controller->isLoading() || m_controller->isRefreshing() || m_controller->hasNoMoreData())
        return;
    // Taken once, before listeners can append rows, so both signals carry the same page. With 40
    // rows held it is 40 / 20 + 1 = 3.
    const int page = nextPage();
    m_controller->beginLoading();
    Q_EMIT loadMoreRequested(page);
    Q_EMIT pageRequested(page);
    auto handler = m_onLoadMore;
    handler();
}

// A maximum of 0 means everything fits, so no value change loads more there. With a maximum of
// 500, moving from 480 to 500 asks once.
void PagedListWidget::onScrollValue(int value)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // reaching the end asks once; the next ask needs the user to leave the end and come back
    if (value != m_lastValue && value >= bar->maximum() && bar->maximum() > 0 && m_lastValue < bar->maximum())
        loadMore();
    m_lastValue = value;
}

void PagedListWidget::onScrollerState(int state)
{
    const auto s = QScroller::State(state);
    if (s == QScroller::Dragging) {
        m_dragging = true;
        m_topPull = 0;
        m_bottomPull = 0;
        return;
    }
    // Later phases of the same gesture, such as the glide after a flick, end here because the
    // release was already handled.
    if (!m_dragging)
        return;
    // the finger or the mouse let go: a far enough pull starts its action
    m_dragging = false;
    // The furthest pull counts, not the last one: pulling to 60 and easing back to 20 still
    // refreshes.
    if (m_topPull >= kPullThreshold)
        refresh();
    else if (m_bottomPull >= kPullThreshold)
        loadMore();
    m_topPull = 0;
    m_bottomPull = 0;
}

bool PagedListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Overshoot is negative past the top and positive past the end. It counts only during a drag,
    // so the bounce of a flick starts no action.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Scroll && m_dragging) {
        const auto *se = static_cast<QScrollEvent *>(event);
        const double y = se->overshootDistance().y();
        if (y < 0)
            m_topPull = std::max(m_topPull, -y);
        else if (y > 0)
            m_bottomPull = std::max(m_bottomPull, y);
    }
    // The event is only observed, so the viewport still gets it and scrolls.
    return QWidget::eventFilter(watched, event);
}
