/*
 * Paints the box under a field and switches its outline with the focus. The setters store a value
 * and ask for a repaint, and paintEvent works everything out from those values. Editors given to
 * trackFocus() report through the event filter, which ends in setFocused().
 */
#include "ui/widgets/text_input/field_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

FieldFrame::FieldFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void FieldFrame::setOutline(bool on, qreal width, const QColor &color, const QColor &focusColor, qreal focusWidth)
{
    m_outline = on;
    m_width = width;
    m_color = color;
    m_focusColor = focusColor;
    // A negative focus width, the default, means the same width with or without the focus.
    m_focusWidth = focusWidth < 0 ? width : focusWidth;
    update();
}

void FieldFrame::setFocused(bool f)
{
    if (f == m_focused)
        return;
    m_focused = f;
    update();
}

void FieldFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, a line one pixel wide lies on whole pixels instead of blurring over two.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5 + m_topInset, -0.5, -0.5);
    QPainterPath box;
    if (m_underlineOnly) {
        // rounded top corners, square bottom
        box.moveTo(r.left(), r.bottom());
        box.lineTo(r.left(), r.top() + m_radius);
        box.quadTo(r.left(), r.top(), r.left() + m_radius, r.top());
        box.lineTo(r.right() - m_radius, r.top());
        box.quadTo(r.right(), r.top(), r.right(), r.top() + m_radius);
        box.lineTo(r.right(), r.bottom());
        box.closeSubpath();
    } else {
        box.addRoundedRect(r, m_radius, m_radius);
    }
    p.fillPath(box, m_fill);
    if (m_overlay.alpha() > 0)
        p.fillPath(box, m_overlay);
    if (!m_outline)
        return;
    const qreal w = m_focused ? m_focusWidth : m_width;
    QPen pen(m_focused ? m_focusColor : m_color, w);
    p.setPen(pen);
    if (m_underlineOnly) {
        // Keeps the whole line inside the widget: at height 40 and width 2 its centre is at 39,
        // covering 38 to 40.
        const qreal y = height() - w / 2;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    } else {
        // The clip is set after the fill, so the gap cuts only the outline.
        if (!m_gap.isEmpty())
            p.setClipRegion(QRegion(rect()) - QRegion(m_gap));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, m_radius, m_radius);
    }
}

FieldFrame::~FieldFrame()
{
    // QWidget's destructor, which runs after this one, takes the focus from an editor inside: that focus-out
    // must not reach a frame that is no longer one.
    for (const QPointer<QWidget> &editor : std::as_const(m_editors)) {
        // The QPointer is null for an editor deleted before the frame.
        if (editor)
            editor->removeEventFilter(this);
    }
}

void FieldFrame::trackFocus(QWidget *editor)
{
    m_editors.append(editor);
    editor->installEventFilter(this);
}

bool FieldFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        setFocused(true);
    else if (event->type() == QEvent::FocusOut)
        setFocused(false);
    return QWidget::eventFilter(watched, event);
}
