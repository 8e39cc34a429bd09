#pragma once

#include <QProxyStyle>

// The look of every scroll bar of the terminal: a dark rounded thumb on a faint lane, without arrow buttons.
// The platform's own look paints the thumb lighter than the lane around it, so on a touch screen the grey
// lane below a page shown from its top reads as the thumb, and the bar seems to run opposite to its content.
// Bars of widgets with style sheets are drawn through it as well.
class ScrollBarStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr int kExtent = 12;
    static constexpr int kMinThumb = 36;

    using QProxyStyle::QProxyStyle;

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};

// Makes it the application's style; called once at start-up, after the application object exists.
void installScrollBarStyle();

class QAbstractScrollArea;
// Shows the area's vertical bar over the right edge of its content rather than beside it, as a sign of where
// the content is: the content keeps the area's whole width (a grid sized for that width keeps its columns)
// and presses on the edge still reach it; the content is dragged or wheeled. The bar is "floatingScrollBar".
void floatVerticalScrollBar(QAbstractScrollArea *area);
