/*
 * Puts a wrapping, centred caption on a TapSurface card, then tints the base's drawing with a weak
 * danger colour in paintBox().
 */
#include "ui/widgets/button_card_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>

ButtonCardWidget::ButtonCardWidget(
    const QString &text, std::function<void()> onTap, const QColor &cardColor, QWidget *parent)
    : TapSurface(parent), m_text(text), m_cardColor(cardColor)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    TextWidget::Style st;
    st.size = 12;
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    auto *caption = new TextWidget(text, st, this);
    caption->setObjectName(QStringLiteral("cardCaption"));
    row->addWidget(caption, 1);
    // 45 for the card itself plus the 2 above and 2 below that look.margin sets aside, 49 in all.
    setMinimumHeight(45 + 4);
    Look look;
    look.fill = cardColor;
    look.margin = QMargins(2, 2, 2, 2);
    look.shadow = BoxShadow { QColor(0, 0, 0, 40), 2, 0, 0, 1 };
    look.ripple = QColor(255, 255, 255, 50);
    setLook(look);
    setOnTap(std::move(onTap));
}

void ButtonCardWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    // the danger tint and its faint frame over the card colour, square corners
    p.fillRect(box, palette::withOpacity(dangerColor(), 0.07));
    p.setPen(QPen(palette::withOpacity(dangerColor(), 0.05), 1));
    p.setBrush(Qt::NoBrush);
    // A pen 1 wide straddles its path; the half-pixel inset keeps the line within the box instead
    // of spilling over its edge.
    p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}
