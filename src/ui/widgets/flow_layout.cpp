/*
 * Arranges items in wrapping rows. One routine does the arithmetic for both questions Qt asks: the
 * height needed for a width, where nothing is moved, and the actual placing. It first gathers the
 * items that fit in a row, then walks the same items again to place them, so both passes must size
 * an item in the same way.
 */
#include "ui/widgets/flow_layout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpace(hSpacing), m_vSpace(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt() passes that ownership to the caller, here for deletion.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

// The widest and the tallest single item plus margins, since rows can wrap down to one item each.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int y = area.y();
    int i = 0;
    const int n = int(m_items.size());
    while (i < n) {
        // gather one row
        int rowWidth = 0;
        int rowHeight = 0;
        int end = i;
        while (end < n) {
            QLayoutItem *item = m_items.at(end);
            // Empty items, such as hidden widgets, take neither width nor spacing.
            if (item->isEmpty()) {
                ++end;
                continue;
            }
            // An item wider than the area is cut to the area's width.
            const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
            const int next = rowWidth == 0 ? hint.width() : rowWidth + m_hSpace + hint.width();
            // The first item of a row is always taken. In an area of 100 with spacing 5, items of
            // 40 add up to 40, then 85; the third would make 130 and wraps.
            if (rowWidth > 0 && next > area.width())
                break;
            rowWidth = next;
            rowHeight
                = std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(hint.width()) : hint.height());
            ++end;
        }
        int x = area.x();
        if (m_rowAlignment & Qt::AlignHCenter)
            x += std::max(0, (area.width() - rowWidth) / 2);
        else if (m_rowAlignment & Qt::AlignRight)
            x += std::max(0, area.width() - rowWidth);
        for (int k = i; k < end; ++k) {
            QLayoutItem *item = m_items.at(k);
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
            const int h = item->hasHeightForWidth() ? item->heightForWidth(hint.width()) : hint.height();
            if (!testOnly)
                item->setGeometry(QRect(QPoint(x, y), QSize(hint.width(), h)));
            x += hint.width() + m_hSpace;
        }
        // A row holding only empty items adds no height and no gap.
        if (end > i && rowHeight > 0)
            y += rowHeight + m_vSpace;
        i = std::max(end, i + 1);
    }
    // Takes back the gap after the last row: two rows of 20 with spacing 5 bring y to 50, and the
    // height is 45.
    if (y > area.y())
        y -= m_vSpace;
    return y - rect.y() + m.bottom();
}
