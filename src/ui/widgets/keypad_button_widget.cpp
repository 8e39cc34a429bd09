/*
 * Builds a key on top of TapSurface: the constructor lays out a child or a caption, hands the look
 * and the press handler to the base, then colours the caption by whether the key can be tapped.
 * Later changes of that state arrive through tapEnabledChanged, which colours the caption by the
 * same rule.
 */
#include "ui/widgets/keypad_button_widget.h"

#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>

KeypadButtonWidget::KeypadButtonWidget(const Params &params, QWidget *parent) : TapSurface(parent), m_params(params)
{
    auto *row = new QHBoxLayout(this);
    const QMargins &m = params.margin;
    // The card's margin lies inside the widget, so the content starts after the margin plus the
    // padding: with the default margin of 2, 6 from the left and 4 from the top.
    row->setContentsMargins(m.left() + 4, m.top() + 2, m.right() + 4, m.bottom() + 2);
    if (params.child) {
        params.child->setParent(this);
        // Mouse events pass through the child to the key, so a press on the child still counts.
        params.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(params.child, 1, Qt::AlignCenter);
    } else {
        TextWidget::Style st;
        st.size = params.textSize;
        st.alignment = Qt::AlignCenter;
        m_caption = new TextWidget(params.text, st, this);
        m_caption->setObjectName(QStringLiteral("keyCaption"));
        row->addWidget(m_caption, 1);
    }
    // The minimum applies to the card, so the margins come on top: by default 50 + 2 + 2 = 54.
    setMinimumHeight(params.minHeight + m.top() + m.bottom());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    Look look;
    // the card is white; the key box over it is white at 10%, so the face reads white
    look.fill = Qt::white;
    look.borderColor = params.borderColor.value_or(palette::grey());
    look.borderWidth = 0.5;
    look.radius = params.radius;
    look.margin = m;
    look.shadow = BoxShadow { QColor(0, 0, 0, 50), 3, 0, 0, 1 };
    look.ripple = palette::withOpacity(palette::blue(), 30.0 / 255.0);
    setLook(look);
    setOnTap(params.onPressed);
    recolour();
}

void KeypadButtonWidget::tapEnabledChanged(bool)
{
    recolour();
}

void KeypadButtonWidget::recolour()
{
    // A key built around a child has no caption to colour.
    if (m_caption)
        m_caption->setColor(isTapEnabled() ? m_params.textColor.value_or(palette::black87()) : palette::grey400());
}
