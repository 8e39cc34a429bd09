/*
 * Holds the drawing and scrolling helpers that the widgets share: colour fading, font creation,
 * box shadows and scroll area setup. appFont relies on fontWeight to turn CSS-like weights into
 * Qt's. The rest are independent, and none keeps state between calls.
 */
#include "ui/widgets/widget_style.h"

#include "core/constants/app_fonts.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <algorithm>
#include <cmath>

QColor palette::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
    return color;
}

// Each limit is the top of its step, so a weight in between goes to the heavier one: 450 becomes
// Medium, and anything above 800 Black.
QFont::Weight fontWeight(int cssWeight)
{
    if (cssWeight <= 100)
        return QFont::Thin;
    if (cssWeight <= 200)
        return QFont::ExtraLight;
    if (cssWeight <= 300)
        return QFont::Light;
    if (cssWeight <= 400)
        return QFont::Normal;
    if (cssWeight <= 500)
        return QFont::Medium;
    if (cssWeight <= 600)
        return QFont::DemiBold;
    if (cssWeight <= 700)
        return QFont::Bold;
    if (cssWeight <= 800)
        return QFont::ExtraBold;
    return QFont::Black;
}

QFont appFont(double pixelSize, int weight, bool italic)
{
    QFont f(QString::fromLatin1(kAppFontFamily));
    // Pixel sizes in QFont are whole and must be above 0: 14.5 becomes 15, and 0.3 rounds to 0 and
    // is raised to 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(fontWeight(weight));
    f.setItalic(italic);
    return f;
}

void paintBoxShadow(QPainter &p, const QRectF &box, double radius, const BoxShadow &shadow)
{
    if (shadow.color.alpha() == 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF base
        = box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread).translated(shadow.dx, shadow.dy);
    const int steps = std::max(1, int(std::ceil(shadow.blur)));
    if (shadow.blur <= 0) {
        p.setBrush(shadow.color);
        p.drawRoundedRect(base, radius, radius);
    } else {
        // Rings from the outside in: each one adds a little alpha, so the edge fades over `blur`.
        QColor c = shadow.color;
        const double stepAlpha = shadow.color.alphaF() / steps;
        // The rings overlap, so alpha builds up towards the box. With blur 2 and alpha 0.3 there
        // are two rings of 0.15, grown by 1 and 0.5; where both cover, the result is 1 - 0.85 *
        // 0.85, about 0.28. They are filled shapes that also cover the inside of the box, so the
        // box has to be painted after its shadow.
        for (int i = steps; i >= 1; --i) {
            const double grow = shadow.blur * (double(i) / steps) * 0.5;
            c.setAlphaF(stepAlpha);
            p.setBrush(c);
            const QRectF r = base.adjusted(-grow, -grow, grow, grow);
            p.drawRoundedRect(r, radius + grow, radius + grow);
        }
    }
    // Gives the caller back its own pen, brush and render hints.
    p.restore();
}

void enableDragScroll(QAbstractScrollArea *area, bool overshootAlways)
{
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    // This is a copy: the changes below take effect only when it is set back on the scroller.
    QScrollerProperties props = scroller->scrollerProperties();
    // Taps on rows must reach them at once; only a real drag becomes a scroll.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    props.setScrollMetric(
        QScrollerProperties::HorizontalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
        QVariant::fromValue(
            overshootAlways ? QScrollerProperties::OvershootAlwaysOn : QScrollerProperties::OvershootWhenScrollable));
    scroller->setScrollerProperties(props);
}

void setScrollAreaSeeThrough(QScrollArea *area)
{
    // The selector ends at the viewport's direct child, the content widget, so widgets deeper
    // inside keep their own backgrounds. Any style sheet set on the area earlier is replaced.
    area->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; }"));
}
