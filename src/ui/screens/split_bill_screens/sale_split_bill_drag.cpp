/*
 * Turns raw mouse events on line cards and column heads into taps, pans and drops. eventFilter()
 * opens a press and decides what becomes of it; a drag is then started by begin(), moved by
 * follow() and ended by drop(). The strip supplies the scroll bars, the geometry and the handlers
 * to call. The pressed widget is forgotten before a handler runs, since a handler may rebuild the
 * strip and so call reset().
 */
#include "ui/screens/split_bill_screens/sale_split_bill_drag.h"

#include "ui/screens/split_bill_screens/sale_split_bill_columns.h"
#include "ui/screens/split_bill_screens/sale_split_bill_line_widgets.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTransform>

namespace {

constexpr const char *kColumnProperty = "splitBillColumn";

// How near the strip's edge the dragged copy must come to scroll it.
constexpr int kEdge = 40;

} // namespace

SaleSplitBillDragTracker::SaleSplitBillDragTracker(SaleSplitBillColumnStrip *strip) : QObject(strip), m_strip(strip)
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(holdMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (m_pressed && !m_panning && !m_dragging) {
            begin();
            // Places the new copy under the pointer at once, without waiting for a mouse move.
            follow(m_lastPos);
        }
    });
}

void SaleSplitBillDragTracker::watchLine(SaleSplitBillLineCard *card)
{
    card->installEventFilter(this);
}

void SaleSplitBillDragTracker::watchHead(QWidget *head, int column)
{
    // The head is a plain QWidget here, so its column travels as a dynamic property that
    // eventFilter() reads back on a press.
    head->setProperty(kColumnProperty, column);
    head->installEventFilter(this);
}

void SaleSplitBillDragTracker::reset()
{
    m_hold.stop();
    m_pressed = nullptr;
    m_panning = false;
    m_dragging = false;
    delete m_copy.data();
}

bool SaleSplitBillDragTracker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->globalPosition().toPoint();
    auto *widget = qobject_cast<QWidget *>(watched);

    // Qt sends a double click in place of the second press, so it has to open a press too, or the
    // second of two quick taps would be lost.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (mouse->button() != Qt::LeftButton || !widget)
            return false;
        reset();
        m_pressed = widget;
        if (auto *card = qobject_cast<SaleSplitBillLineCard *>(widget)) {
            m_isLine = true;
            m_column = card->column();
            m_index = card->index();
        } else {
            m_isLine = false;
            m_column = widget->property(kColumnProperty).toInt();
            m_index = -1;
        }
        m_pressPos = m_lastPos = at;
        m_pressTime = mouse->timestamp();
        m_hold.start();
        return true;
    }
    if (!m_pressed || watched != m_pressed)
        return false;
    // A press at 1000 ms counts as held from 1400 ms on. The distance below adds both axes: 5
    // across and 3 down is still within the slop, 5 and 4 is not.
    const bool held = mouse->timestamp() >= m_pressTime + holdMs;
    const bool wandered = (at - m_pressPos).manhattanLength() > slop;

    if (type == QEvent::MouseMove) {
        if (!m_dragging && !m_panning) {
            // Held is tested first, so a late move that goes far starts a drag, not a pan. Once a
            // press pans, it cannot become a drag.
            if (held)
                begin();
            else if (wandered) {
                m_panning = true;
                m_hold.stop();
            }
        }
        if (m_dragging)
            follow(at);
        else if (m_panning)
            pan(at);
        // Updated after pan(), which measures its step from the previous position.
        m_lastPos = at;
        return true;
    }

    // Release.
    m_hold.stop();
    // The hold may first show at the release, when neither a move nor the timer came after it was
    // reached; the item is then lifted and dropped in one go.
    if (!m_dragging && !m_panning && held)
        begin();
    if (m_dragging) {
        drop(at);
    } else if (!m_panning && !wandered && m_isLine) {
        const int column = m_column;
        const int index = m_index;
        m_pressed = nullptr;
        if (column >= 0 && column < m_strip->columns().size() && m_strip->handlers().onLineTap)
            m_strip->handlers().onLineTap(m_strip->columns()[column]->billId(), index);
    }
    m_pressed = nullptr;
    m_panning = false;
    return true;
}

void SaleSplitBillDragTracker::begin()
{
    m_hold.stop();
    m_dragging = true;
    // A line lifts its card, a head its whole column, at its own width.
    QWidget *source = m_pressed;
    if (!m_isLine && m_column >= 0 && m_column < m_strip->columns().size())
        source = m_strip->columns()[m_column];
    if (!source)
        return;
    const QPixmap picture = source->grab();
    // A 72nd of a full turn.
    const QPixmap turned = picture.transformed(QTransform().rotate(5), Qt::SmoothTransformation);
    m_copy = new QLabel(m_strip);
    m_copy->setObjectName(QStringLiteral("splitBillDragCopy"));
    m_copy->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_copy->setPixmap(turned);
    m_copy->resize(turned.size());
    // Turning makes the picture grow evenly around its centre, so half the growth is added to the
    // grab point: 320 by 100 turning into 328 by 128 adds (4, 14).
    m_grabOffset = source->mapFromGlobal(m_pressPos)
        + QPoint((turned.width() - picture.width()) / 2, (turned.height() - picture.height()) / 2);
    m_copy->show();
    m_copy->raise();
    if (m_pressed)
        m_pressed->setCursor(Qt::ClosedHandCursor);
}

void SaleSplitBillDragTracker::follow(const QPoint &globalPos)
{
    if (!m_copy)
        return;
    m_copy->move(m_strip->mapFromGlobal(globalPos) - m_grabOffset);
    // Near an edge of the strip the columns scroll under the copy.
    QScrollBar *across = m_strip->scrollArea()->horizontalScrollBar();
    // One call scrolls by a single step of 20 at most; in a strip 1000 wide that happens left of
    // 40 or right of 960.
    const int x = m_strip->mapFromGlobal(globalPos).x();
    if (x < kEdge)
        across->setValue(across->value() - 20);
    else if (x > m_strip->width() - kEdge)
        across->setValue(across->value() + 20);
}

void SaleSplitBillDragTracker::pan(const QPoint &globalPos)
{
    // The bar moves against the pointer so that the content goes with it: 15 to the left adds 15
    // to its value. A press on a card also scrolls that card's column up and down.
    const QPoint delta = globalPos - m_lastPos;
    QScrollBar *across = m_strip->scrollArea()->horizontalScrollBar();
    across->setValue(across->value() - delta.x());
    if (m_isLine && m_column >= 0 && m_column < m_strip->columns().size()) {
        QScrollBar *down = m_strip->columns()[m_column]->lineArea()->verticalScrollBar();
        down->setValue(down->value() - delta.y());
    }
}

void SaleSplitBillDragTracker::drop(const QPoint &globalPos)
{
    QPointer<QWidget> pressed = m_pressed;
    const bool isLine = m_isLine;
    const int oldColumn = m_column;
    const int oldIndex = m_index;
    m_dragging = false;
    m_pressed = nullptr;
    delete m_copy.data();
    if (pressed)
        pressed->unsetCursor();
    const int newColumn = m_strip->columnAt(globalPos);
    if (newColumn < 0)
        return;
    const SaleSplitBillStripHandlers &h = m_strip->handlers();
    if (isLine) {
        // A card dropped back in its own place gets its old index, so nothing is reported: the
        // second of three cards, released between the other two, gets 1 again.
        const int newIndex = m_strip->lineIndexAt(newColumn, globalPos, pressed);
        if (h.onLineDrop && (newColumn != oldColumn || newIndex != oldIndex))
            h.onLineDrop(oldIndex, oldColumn, newIndex, newColumn);
    } else if (h.onColumnDrop && newColumn != oldColumn) {
        h.onColumnDrop(oldColumn, newColumn);
    }
}
