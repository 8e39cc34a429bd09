/*
 * Builds a round icon button for the app bar and paints an optional count badge in its own paint
 * event, after the normal button surface.
 */
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>

CustomerAppBarActionButtonWidget::CustomerAppBarActionButtonWidget(const QString &tooltip, const QString &icon,
    const QColor &iconColor, std::function<void()> onTap, bool visible, bool showBadge, int badgeCount, QWidget *parent)
    : TapSurface(parent), m_showBadge(showBadge), m_count(badgeCount)
{
    setFixedSize(50, 50);
    TapSurface::Look look;
    look.radius = 25;
    look.ripple = QColor(255, 255, 255, 60);
    setLook(look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_icon = new IconLabel(icon, 24, iconColor, this);
    // Presses on the icon must reach the button, so the icon ignores the mouse.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon, 0, Qt::AlignCenter);
    if (!tooltip.isEmpty())
        setToolTip(tooltip);
    setOnTap(std::move(onTap));
    // A hidden button also gives up its 50 by 50 size and is fixed at 0 by 0.
    setVisible(visible);
    if (!visible)
        setFixedSize(0, 0);
}

void CustomerAppBarActionButtonWidget::paintEvent(QPaintEvent *event)
{
    TapSurface::paintEvent(event);
    if (!m_showBadge)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a button 50 wide the badge runs from 27 to 45 across and from 6 to 24 down, inside the
    // upper right quarter. A count of 0 is drawn too; only m_showBadge decides.
    const QRectF badge(width() / 2.0 + 2, 6, 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(dangerColor());
    p.drawEllipse(badge);
    p.setPen(Qt::white);
    p.setFont(appFont(10, 700));
    p.drawText(badge, Qt::AlignCenter, QString::number(m_count));
}
