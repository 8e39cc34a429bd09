#include "ui/widgets/scroll_bar_style.h"

#include "ui/widgets/widget_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

QColor laneColor()
{
    return QColor(0, 0, 0, 13);
}

void paintLane(QPainter *p, const QRect &rect)
{
    p->fillRect(rect, laneColor());
}

void paintThumb(QPainter *p, const QRect &rect, bool pressed)
{
    const QRectF thumb = QRectF(rect).adjusted(2, 2, -2, -2);
    if (thumb.isEmpty())
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(pressed ? palette::grey700() : palette::grey());
    const double radius = std::min(thumb.width(), thumb.height()) / 2;
    p->drawRoundedRect(thumb, radius, radius);
    p->restore();
}

bool isScrollBarPart(QStyle::ControlElement element)
{
    switch (element) {
    case QStyle::CE_ScrollBarAddLine:
    case QStyle::CE_ScrollBarSubLine:
    case QStyle::CE_ScrollBarAddPage:
    case QStyle::CE_ScrollBarSubPage:
    case QStyle::CE_ScrollBarFirst:
    case QStyle::CE_ScrollBarLast:
    case QStyle::CE_ScrollBarSlider:
        return true;
    default:
        return false;
    }
}

} // namespace

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kExtent;
    case PM_ScrollBarSliderMin:
        return kMinThumb;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ScrollBarStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex *option, SubControl sub, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // The thumb runs the whole lane: its start stands for the first value, its end for the last.
    const QRect lane = bar->rect;
    const bool across = bar->orientation == Qt::Horizontal;
    const int length = across ? lane.width() : lane.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0 && bar->pageStep > 0)
        thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    thumb = std::clamp(thumb, std::min(kMinThumb, length), std::max(0, length));
    const int start = sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, std::max(0, length - thumb), bar->upsideDown);
    const auto span = [&](int from, int size) {
        return across ? QRect(lane.x() + from, lane.y(), size, lane.height())
                      : QRect(lane.x(), lane.y() + from, lane.width(), size);
    };
    switch (sub) {
    case SC_ScrollBarGroove:
        return lane;
    case SC_ScrollBarSlider:
        return span(start, thumb);
    case SC_ScrollBarSubPage:
        return span(0, start);
    case SC_ScrollBarAddPage:
        return span(start + thumb, length - start - thumb);
    default:
        return QRect(); // no arrow buttons
    }
}

void ScrollBarStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    paintLane(painter, bar->rect);
    if (bar->maximum <= bar->minimum)
        return;
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    paintThumb(painter, subControlRect(control, option, SC_ScrollBarSlider, widget), pressed);
}

void ScrollBarStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // A bar under a style sheet that styles it (a background, say) is drawn part by part.
    if (!isScrollBarPart(element)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element == CE_ScrollBarSlider)
        paintThumb(painter, option->rect, option->state & State_Sunken);
    else
        paintLane(painter, option->rect);
}

void installScrollBarStyle()
{
    if (!qobject_cast<ScrollBarStyle *>(QApplication::style()))
        QApplication::setStyle(new ScrollBarStyle);
}
