/*
 * Draws scroll bars and lays a display-only copy of an area's vertical bar over its viewport. The
 * style works out the thumb from range, page step and position in subControlRect, and
 * drawComplexControl asks it for the same rectangle when a bar is painted whole. A bar painted in
 * parts comes through drawControl instead; both paths end in paintLane and paintThumb, so they
 * look alike. The floating bar takes range, page step and value from the area's own bar, and
 * nothing flows back.
 */
#include "ui/widgets/scroll_bar_style.h"

#include "ui/widgets/widget_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

QColor laneColor()
{
    // Black at 13 of 255, about 5 percent, so what lies under the lane shows through.
    return QColor(0, 0, 0, 13);
}

void paintLane(QPainter *p, const QRect &rect)
{
    p->fillRect(rect, laneColor());
}

void paintThumb(QPainter *p, const QRect &rect, bool pressed)
{
    // Leaves two pixels free on each side: a lane 12 wide gives a thumb 8 wide with a corner
    // radius of 4. A rectangle four pixels wide or less leaves nothing to paint.
    const QRectF thumb = QRectF(rect).adjusted(2, 2, -2, -2);
    if (thumb.isEmpty())
        return;
    // The painter belongs to the caller, who goes on drawing with it, so its pen, brush and hints
    // are put back afterwards.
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

// A bar that follows the area's own (hidden) vertical bar and lies over the viewport's right edge.
class FloatingScrollBar : public QScrollBar
{
public:
    explicit FloatingScrollBar(QAbstractScrollArea *area) : QScrollBar(Qt::Vertical, area), m_area(area)
    {
        setObjectName(QStringLiteral("floatingScrollBar"));
        // Presses fall through to the content below, so this bar cannot be dragged and its value
        // comes only from the area's own bar.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The area's own bar is hidden by policy but still holds the real range and value, so its
        // signals are enough to keep this one in step.
        QScrollBar *source = area->verticalScrollBar();
        connect(source, &QScrollBar::rangeChanged, this, [this] { follow(); });
        connect(source, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
        area->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            follow();
        // The base filter does not consume the event, so the area still handles it itself.
        return QScrollBar::eventFilter(watched, event);
    }

private:
    void follow()
    {
        const QScrollBar *source = m_area->verticalScrollBar();
        // The range goes in before the value, since a slider clamps its value to the range it has
        // at that moment.
        setRange(source->minimum(), source->maximum());
        setPageStep(source->pageStep());
        setValue(source->value());
        const QRect view = m_area->viewport()->geometry();
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // QRect::right() is the last pixel inside, hence the + 1: a viewport at x 0 and 400 wide
        // gives 399 + 1 - 12 = 388, and the bar covers 388 to 399.
        setGeometry(view.right() + 1 - extent, view.top(), extent, view.height());
        // Content that fits leaves no range, and the bar hides.
        setVisible(source->maximum() > source->minimum());
        // The viewport is a sibling under the same parent, so the bar must be on top to be seen.
        raise();
    }

    // Also the bar's parent, which deletes it, so the bar does not own this pointer.
    QAbstractScrollArea *m_area;
};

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
    // Widened to 64 bits before subtracting, because the span between two ints may not fit into an
    // int; the product below is widened for the same reason.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    // The thumb is to the lane as the page is to the whole content: a lane of 200, a range of 300
    // and a page step of 100 give 200 * 100 / 400 = 50. Without a range or a page step the thumb
    // fills the lane.
    if (range > 0 && bar->pageStep > 0)
        thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    // The lower bound shrinks with the lane, since std::clamp needs it to be no greater than the
    // upper one: a lane of 20 gives a thumb of 20, not 36.
    thumb = std::clamp(thumb, std::min(kMinThumb, length), std::max(0, length));
    // Only the length left beside the thumb is travelled: with a lane of 200 and a thumb of 50,
    // position 150 of 0 to 300 starts at 75, leaving 75 before and 75 after the thumb.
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
    // Sunken alone is not enough: the slider must also be the active part for the thumb to darken.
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
    // The cast keeps a ScrollBarStyle already in place from being replaced. QApplication takes
    // ownership of the new one.
    if (!qobject_cast<ScrollBarStyle *>(QApplication::style()))
        QApplication::setStyle(new ScrollBarStyle);
}

void floatVerticalScrollBar(QAbstractScrollArea *area)
{
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area is the parent and deletes the bar, so the pointer need not be kept.
    new FloatingScrollBar(area);
}
