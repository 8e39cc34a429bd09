/*
 * Composes a card from a centred label and an optional price, and leaves the shadow, ripple and
 * taps to TapSurface through its look and handler. paintBox() has the base draw first, then lays
 * the tint and frame over it.
 */
#include "ui/widgets/box_item_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>
#include <QVBoxLayout>

BoxItemWidget::BoxItemWidget(const Params &params, QWidget *parent) : TapSurface(parent), m_params(params)
{
    const QMargins card(3, 3, 3, 3); // room for the raised card's shadow
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(card + QMargins(10, 6, 10, 6));
    col->setSpacing(2);
    col->addStretch(1);
    TextWidget::Style st;
    st.size = 14;
    st.color = textColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    m_label = new TextWidget(params.label, st, this);
    m_label->setObjectName(QStringLiteral("boxItemLabel"));
    col->addWidget(m_label);
    // st is reused, so the price keeps the label's colour, centring and wrapping. Without a price
    // m_price stays null, which priceText() relies on.
    if (params.price) {
        st.size = 13;
        st.weight = 600;
        m_price = new TextWidget(App::mainCurrencyFormat(*params.price), st, this);
        m_price->setObjectName(QStringLiteral("boxItemPrice"));
        col->addWidget(m_price);
    }
    col->addStretch(1);
    // The shadow margin comes on top of the requested size: 120 by 80 needs a widget of at least
    // 126 by 86.
    setMinimumSize(params.minWidth + card.left() + card.right(), params.minHeight + card.top() + card.bottom());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    Look look;
    look.fill = Qt::white;
    look.radius = 3;
    look.margin = card;
    look.shadow = BoxShadow { QColor(0, 0, 0, 50), 3, 0, 0, 1 };
    look.ripple = palette::withOpacity(palette::blue(), 30.0 / 255.0);
    setLook(look);
    if (params.onPressed)
        setOnTap(params.onPressed);
}

QString BoxItemWidget::label() const
{
    return m_label->text();
}

std::optional<QString> BoxItemWidget::priceText() const
{
    if (!m_price)
        return std::nullopt;
    return m_price->text();
}

void BoxItemWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    // A stroke is centred on its path, so an inset of half the 1.5 pen keeps the frame inside the
    // box.
    const QRectF inner = box.adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(palette::withOpacity(palette::grey100(), 0.6));
    p.setPen(m_params.borderColor.alpha() > 0 ? QPen(m_params.borderColor, 1.5) : QPen(Qt::NoPen));
    p.drawRoundedRect(inner, 3, 3);
}
