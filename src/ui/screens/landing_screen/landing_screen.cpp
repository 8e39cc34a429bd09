/*
 * Paints the entire start-up page in its paint event, without child widgets: a white ground, a
 * translucent danger colour over it, then the centred title.
 */
#include "ui/screens/landing_screen/landing_screen.h"

#include "core/constants/app_colors.h"

#include <QPainter>

LandingScreen::LandingScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("landingScreen"));
    setAccessibleName(QStringLiteral("Orlix"));
}

void LandingScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // White beneath the 0.8 opaque colour fixes the blend: a channel of 0 ends at 0.2 × 255 = 51.
    p.fillRect(rect(), Qt::white);
    QColor background = dangerColor();
    background.setAlphaF(0.8);
    p.fillRect(rect(), background);

    QFont font(QStringLiteral("KhmerOSContent"));
    font.setPixelSize(55);
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -3);
    p.setFont(font);
    p.setPen(lightColor());
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Orlix"));
}
