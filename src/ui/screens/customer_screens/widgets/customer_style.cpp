/*
 * Paints the grounds and card shapes of the customer pages and builds their texts and app bar. The
 * painting classes draw from their current rect and a few stored values on each paint event, so a
 * changed value shows after update(). The free functions return new widgets under the parent they
 * are given.
 */
#include "ui/screens/customer_screens/widgets/customer_style.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "ui/app/window_strip.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace customer_style {

void ColorBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A widget's painting is cut at its rect, so the box is drawn smaller to leave the shadow
    // room, most of it below.
    const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -4);
    paintBoxShadow(p, box, m_radius, BoxShadow { QColor(0, 0, 0, 30), 4, 0, 0, 1 });
    p.setPen(QPen(palette::grey300(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, m_radius, m_radius);
}

void LinedBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf7, 0xf7, 0xf8));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 10), 1));
    const int step = 18;
    // Each line climbs to the right by the full height, so the first starts that far left of the
    // edge. With height 100 it runs from (-100, 100) to (0, 0); starting at x = 0 would leave the
    // upper left corner bare.
    for (int x = -height(); x < width(); x += step)
        p.drawLine(QPointF(x, height()), QPointF(x + height(), 0));
}

void CardFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -4);
    paintBoxShadow(p, box, 12, BoxShadow { QColor(0, 0, 0, 60), 6, 0, 0, 2 });
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    // Set only after the shadow, which lies outside the box and would be cut off. The fill and
    // pattern that follow are trimmed to the rounded corners.
    p.setClipPath(clip);
    if (m_expired) {
        p.fillRect(box, QColor(0x8e, 0x8e, 0x8e));
        p.setPen(QPen(QColor(255, 255, 255, 40), 6));
        for (double x = box.left() - box.height(); x < box.right(); x += 22)
            p.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    } else {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, QColor(0xd3, 0x1f, 0x1f));
        g.setColorAt(1, QColor(0x9a, 0x0b, 0x0b));
        p.fillRect(box, g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        for (double y = box.top() + 6; y < box.bottom(); y += 12) {
            // Every second row moves by half the 12 pitch to stagger the dots. At y = top + 6 the
            // row number is 0 and dots start at left + 6; at top + 18 it is 1 and they start at
            // left + 12.
            const double shift = int((y - box.top()) / 12) % 2 ? 6 : 0;
            for (double x = box.left() + 6 + shift; x < box.right(); x += 12)
                p.drawEllipse(QPointF(x, y), 1.4, 1.4);
        }
    }
}

QString cardDiscountText(const CustomerCardModel &card)
{
    const double value = card.discount_value.value_or(0.0);
    if (card.discount_type.value_or(QStringLiteral("Percent")) == QStringLiteral("Percent"))
        return App::numberFormat(value) + u'%';
    return App::mainCurrencyFormat(value);
}

TextWidget *text(const QString &value, double size, QWidget *parent, int weight, const QColor &color)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    // The default argument is an invalid colour, which stands for the page's text colour.
    st.color = color.isValid() ? color : textColor();
    st.wrap = true;
    return new TextWidget(value, st, parent);
}

QWidget *appBar(const QString &title, std::function<void()> onBack, QWidget *parent)
{
    auto *bar = new ColorBox(primaryColor(), parent);
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    // onBack is moved into the button below, so both tests of it have to come first.
    row->setContentsMargins(onBack ? 4 : 16, 0, 8, 0);
    row->setSpacing(8);
    if (onBack) {
        auto *back = appBarIconButton(QStringLiteral("arrow_back"), std::move(onBack), bar);
        back->setObjectName(QStringLiteral("backButton"));
        row->addWidget(back);
    }
    TextWidget::Style st;
    st.size = 18;
    st.weight = 600;
    auto *caption = new TextWidget(title, st, bar);
    caption->setObjectName(QStringLiteral("appBarTitle"));
    row->addWidget(caption);
    // moveWindows() may give null. Either way something stretches after the title, which keeps it
    // at the left and pushes widgets added later to the right end.
    if (QWidget *drag = moveWindows(bar))
        row->addWidget(drag, 1);
    else
        row->addStretch(1);
    return bar;
}

} // namespace customer_style
