/*
 * Paints a two-state switch by hand and reports each flip through a callback. A left release
 * inside the widget goes to toggle(), which changes the state, asks for a repaint and then calls
 * back.
 */
#include "ui/screens/system_config_screens/toggle_switch_widget.h"

#include <QMouseEvent>
#include <QPainter>

ToggleSwitchWidget::ToggleSwitchWidget(bool on, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), m_on(on), m_onChanged(std::move(onChanged))
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitchWidget::toggle()
{
    m_on = !m_on;
    update();
    // The state is already flipped here, so isOn() agrees with the argument inside the callback.
    // The callback may be empty.
    if (m_onChanged)
        m_onChanged(m_on);
}

void ToggleSwitchWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(0xF4, 0x43, 0x36);
    const QRectF track(4, 8, width() - 8, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? QColor(red.red(), red.green(), red.blue(), 128) : QColor(0, 0, 0, 97));
    p.drawRoundedRect(track, 7, 7);
    const double d = 20;
    // At the fixed 46 by 28 size the knob sits at x 25 when on and x 1 when off, with y 4 in both
    // cases.
    const QRectF knob(m_on ? width() - d - 1 : 1, (height() - d) / 2, d, d);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(knob.translated(0, 1));
    p.setBrush(m_on ? red : QColor(0xFA, 0xFA, 0xFA));
    p.drawEllipse(knob);
}

void ToggleSwitchWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the switch leaves it as it was, so a press can be called off by dragging
    // away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}
