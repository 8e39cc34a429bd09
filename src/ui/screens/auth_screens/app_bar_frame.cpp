/*
 * Lays out a fixed-height bar with a title that takes the spare width and actions at the right,
 * and paints its own background. The drag area is a child outside the layout, so stacking and size
 * are handled by hand here.
 */
#include "ui/screens/auth_screens/app_bar_frame.h"

#include "ui/app/window_strip.h"

#include <QHBoxLayout>
#include <QPainter>

AppBarFrame::AppBarFrame(QWidget *title, const QList<QWidget *> &actions, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(50);
    m_dragArea = moveWindows(this);
    // Keeps the drag area beneath the actions, which would otherwise lose their clicks to it.
    if (m_dragArea)
        m_dragArea->lower();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);
    if (title) {
        // Presses on the title reach the drag strip behind it.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title, 1);
    } else {
        row->addStretch(1);
    }
    for (QWidget *a : actions)
        row->addWidget(a, 0, Qt::AlignVCenter);
}

QColor AppBarFrame::background()
{
    return QColor(0xF4, 0x43, 0x36); // the red primary swatch
}

void AppBarFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), background());
}

void AppBarFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout sizes the drag area, so it has to follow the bar on each resize.
    if (m_dragArea)
        m_dragArea->setGeometry(rect());
}
