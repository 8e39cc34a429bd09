/*
 * Lays out a button around either a caller's child widget or an optional icon and a caption, and
 * takes its colours from whether tapping is enabled. applyState() pushes those colours to the
 * surface, caption and icon; it runs at the end of construction and again from
 * tapEnabledChanged(). The success, error and info buttons add no behaviour, they only fill in
 * Options through fixedOptions().
 */
#include "ui/widgets/button_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>

namespace {
// The first grey goes with the default disabled fill, the second, darker one with a
// disabledBackground given in Options; contentColor() picks between them.
const QColor kDisabledContent(0xb1, 0xb1, 0xb1);
const QColor kDisabledContentOnOwnFill(0x91, 0x91, 0x90);
} // namespace

QColor ButtonWidget::themeIconColor()
{
    return palette::black87();
}

ButtonWidget::ButtonWidget(Options options, QWidget *parent) : TapSurface(parent), m_options(std::move(options))
{
    setDoubleTapSwallowed(true);
    auto *row = new QHBoxLayout(this);
    const QMargins &m = m_options.margin;
    const QMargins &pad = m_options.padding;
    // The margin lies outside the painted box and the padding inside it, so the content has to
    // clear both.
    row->setContentsMargins(
        m.left() + pad.left(), m.top() + pad.top(), m.right() + pad.right(), m.bottom() + pad.bottom());
    row->setSpacing(0);
    if (m_options.child) {
        m_options.child->setParent(this);
        // taps on the content belong to the button
        m_options.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_options.child, 1);
    } else {
        row->addStretch(1);
        if (!m_options.icon.isEmpty()) {
            m_icon = new IconLabel(m_options.icon, m_options.iconSize.value_or(24), themeIconColor(), this);
            m_icon->setObjectName(QStringLiteral("buttonIcon"));
            row->addWidget(m_icon, 0, Qt::AlignVCenter);
            row->addSpacing(5);
        }
        TextWidget::Style st;
        st.size = m_options.fontSize;
        st.alignment = Qt::AlignCenter;
        m_caption = new TextWidget(m_options.text, st, this);
        m_caption->setObjectName(QStringLiteral("buttonCaption"));
        row->addWidget(m_caption, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    // height and width measure the painted box, so the margin is added: a height of 40 with
    // margins of 2 above and below fixes the widget at 44.
    if (m_options.height)
        setFixedHeight(*m_options.height + m.top() + m.bottom());
    if (m_options.width)
        setFixedWidth(*m_options.width + m.left() + m.right());
    setOnTap(m_options.onTap);
    // Comes after the icon and caption are made, since applyState() skips whichever is null.
    applyState();
}

void ButtonWidget::setText(const QString &text)
{
    m_options.text = text;
    // A button with its own child has no caption; the text is then only stored, and text() returns
    // the stored one.
    if (m_caption)
        m_caption->setText(text);
}

QString ButtonWidget::text() const
{
    return m_caption ? m_caption->text() : m_options.text;
}

QColor ButtonWidget::fillColor() const
{
    if (isTapEnabled())
        return m_options.background.value_or(primaryColor());
    return m_options.disabledBackground.value_or(secondaryColor());
}

QColor ButtonWidget::contentColor() const
{
    if (isTapEnabled())
        return m_options.color.value_or(Qt::white);
    return m_options.disabledBackground ? kDisabledContentOnOwnFill : kDisabledContent;
}

void ButtonWidget::tapEnabledChanged(bool)
{
    applyState();
}

void ButtonWidget::applyState()
{
    Look look;
    look.fill = fillColor();
    look.radius = m_options.radius;
    look.margin = m_options.margin;
    look.shadow = BoxShadow { QColor(0x64, 0x71, 0x83, 15), 5, 0, 0, 0 };
    if (m_options.border) {
        look.borderColor = m_options.border->color;
        look.borderWidth = m_options.border->width;
    }
    look.ripple = QColor(255, 255, 255, 60);
    setLook(look);
    if (m_caption)
        m_caption->setColor(contentColor());
    // The defaults differ while enabled: without a color option the icon is dark and the caption
    // white. Disabled, both take the same grey.
    if (m_icon)
        m_icon->setColor(isTapEnabled() ? m_options.color.value_or(themeIconColor()) : contentColor());
}

namespace {
// Setting color makes the icon white as well as the caption, in place of the icon's dark default.
ButtonWidget::Options fixedOptions(
    const QString &text, std::function<void()> onTap, double radius, QColor bg, const QString &icon)
{
    ButtonWidget::Options o;
    o.text = text;
    o.icon = icon;
    o.onTap = std::move(onTap);
    o.color = Qt::white;
    o.background = bg;
    o.radius = radius;
    o.height = 40;
    return o;
}
} // namespace

ButtonSuccessWidget::ButtonSuccessWidget(
    const QString &text, std::function<void()> onTap, double radius, const QString &icon, QWidget *parent)
    : ButtonWidget(fixedOptions(text, std::move(onTap), radius, successColor(), icon), parent)
{
}

ButtonErrorWidget::ButtonErrorWidget(const QString &text, std::function<void()> onTap, double radius, QWidget *parent)
    : ButtonWidget(fixedOptions(text, std::move(onTap), radius, errorColor(), {}), parent)
{
}

// Unlike the success and error buttons, the radius is not the caller's choice but fixed at 5.
ButtonInfoWidget::ButtonInfoWidget(const QString &text, std::function<void()> onTap, QWidget *parent)
    : ButtonWidget(fixedOptions(text, std::move(onTap), 5, infoColor(), {}), parent)
{
}
