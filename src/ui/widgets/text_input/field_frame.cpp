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
        const qreal y = height() - w / 2;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    } else {
        if (!m_gap.isEmpty())
            p.setClipRegion(QRegion(rect()) - QRegion(m_gap));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, m_radius, m_radius);
    }
}

namespace {
class FocusWatcher : public QObject
{
public:
    FocusWatcher(FieldFrame *frame, QObject *parent) : QObject(parent), m_frame(frame) { }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_frame->setFocused(true);
        else if (e->type() == QEvent::FocusOut)
            m_frame->setFocused(false);
        return QObject::eventFilter(o, e);
    }

private:
    FieldFrame *m_frame;
};
} // namespace

void trackFocus(FieldFrame *frame, QWidget *editor)
{
    editor->installEventFilter(new FocusWatcher(frame, editor));
}
