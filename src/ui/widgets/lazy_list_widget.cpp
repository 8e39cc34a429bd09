/*
 * Keeps a scrolled column filled about one screen ahead of the view. setRows resets the list and
 * stores the builder; fill then asks for batches until the estimated height of the built rows
 * passes its target. Scrolling, resizing and showing call fill again. The position in m_built is
 * the row's index, so rows must be built and appended in order.
 */
#include "ui/widgets/lazy_list_widget.h"

#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

LazyListWidget::LazyListWidget(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("lazyScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This stretch stays the last item: it pushes a short list to the top, and buildNext inserts
    // the rows before it.
    m_column->addStretch(1);
    m_scroll->setWidget(m_content);
    // setWidget turns the fill on; the rows stand on whatever is behind the list.
    m_content->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    enableDragScroll(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
}

void LazyListWidget::setRows(int count, std::function<QWidget *(int)> build)
{
    // A row deleted elsewhere has left a null pointer here, and deleting null does nothing.
    for (const QPointer<QWidget> &w : std::as_const(m_built))
        delete w.data();
    m_built.clear();
    m_builtHeight = 0;
    m_count = std::max(0, count);
    m_build = std::move(build);
    // Moving the bar from another position emits valueChanged, which runs fill at once, so the new
    // count and builder must already be in place. At position 0 nothing is emitted, hence the call
    // below.
    m_scroll->verticalScrollBar()->setValue(0);
    fill();
}

// Heights already added to m_builtHeight keep the old spacing, so set it before setRows.
void LazyListWidget::setSpacing(int spacing)
{
    m_column->setSpacing(spacing);
}

void LazyListWidget::setContentMargins(const QMargins &margins)
{
    m_column->setContentsMargins(margins);
}

QWidget *LazyListWidget::row(int index) const
{
    return index >= 0 && index < m_built.size() ? m_built.at(index).data() : nullptr;
}

void LazyListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fill();
}

void LazyListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fill();
}

void LazyListWidget::fill()
{
    if (!m_build)
        return;
    if (m_built.isEmpty())
        buildNext(kBatch);
    // Keep a screenful built beyond what shows.
    const int reach = m_scroll->verticalScrollBar()->value() + 2 * std::max(1, m_scroll->viewport()->height());
    // With the view at the top and 300 high, reach is 600: 20 rows of 20 give 400, so a second
    // batch follows and ends at 800 without spacing.
    while (m_built.size() < m_count && m_builtHeight < reach)
        buildNext(kBatch);
}

void LazyListWidget::buildNext(int n)
{
    // The last batch is cut to what is left: 45 rows come as 20, 20 and 5.
    const int end = std::min(m_count, int(m_built.size()) + n);
    const int width = m_scroll->viewport()->width();
    for (int i = int(m_built.size()); i < end; ++i) {
        QWidget *w = m_build(i);
        if (!w)
            w = new QWidget; // keeps the indexes in step
        w->setParent(m_content);
        m_column->insertWidget(m_column->count() - 1, w);
        m_built.append(w);
        // The row has not been laid out yet, so its height is estimated; rows with wrapping text
        // are asked at the real width. Counting at least 1 keeps a row without a valid size hint
        // from lowering the sum.
        const int h = w->hasHeightForWidth() && width > 0 ? w->heightForWidth(width) : w->sizeHint().height();
        m_builtHeight += std::max(1, h) + m_column->spacing();
    }
}
