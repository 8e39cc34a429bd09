/*
 * Draws styled text in two kinds of label. TextWidget applies one style to a plain text and can be
 * restyled or recoloured later. TextLabelWidget builds rich text from a label and a value with
 * separate colours and weights, and keeps the unstyled line in m_plain.
 */
#include "ui/widgets/text_widget.h"

#include "core/constants/app_fonts.h"
#include "ui/widgets/widget_style.h"

#include <QFontMetricsF>
#include <cmath>

TextWidget::TextWidget(const QString &text, const Style &style, QWidget *parent) : QLabel(text, parent)
{
    // Markup in the text is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
    setStyle(style);
}

void TextWidget::setStyle(const Style &style)
{
    m_style = style;
    QFont f = appFont(style.size, style.weight, style.italic);
    if (style.fontFamily)
        f.setFamily(*style.fontFamily);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.lineThrough);
    setFont(f);
    setAlignment(style.alignment);
    setWordWrap(style.wrap);
    setColor(style.color.value_or(Qt::white));
    int pad = 0;
    if (style.lineHeight) {
        const double wanted = style.size * *style.lineHeight;
        const double natural = QFontMetricsF(f).height();
        // Line height is imitated with equal margins above and below. Size 14 with a factor of 2
        // wants 28; if the font's own height is 17, the missing 11 gives 5.5, rounded to 6 on each
        // side. A factor below the natural height adds nothing.
        pad = std::max(0, int(std::lround((wanted - natural) / 2)));
    }
    setContentsMargins(0, pad, 0, pad);
}

void TextWidget::setColor(const QColor &color)
{
    // Kept in the style as well, so color() agrees with what is drawn.
    m_style.color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor TextWidget::color() const
{
    return m_style.color.value_or(Qt::white);
}

namespace {
QString span(const QString &text, const QColor &color, int weight, const QString &family, double size)
{
    // The colour is written with its alpha first, as in "#80ffffff".
    QString css = QStringLiteral("color:%1;font-weight:%2;font-size:%3px;")
                      .arg(color.name(QColor::HexArgb))
                      .arg(weight)
                      .arg(int(std::lround(size)));
    if (!family.isEmpty())
        css += QStringLiteral("font-family:'%1';").arg(family);
    // Escaping lets a text such as "a < b" appear as it is instead of being read as markup.
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(css, text.toHtmlEscaped());
}
} // namespace

TextLabelWidget::TextLabelWidget(
    const QString &label, const std::optional<QString> &value, const Style &style, QWidget *parent)
    : QLabel(parent), m_style(style)
{
    setTextFormat(Qt::RichText);
    // Rich text takes a tap's release for the links it could hold; it holds none, and the tap belongs to what
    // the line sits on (a row, a card).
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFont(appFont(style.size));
    setWordWrap(style.wrap);
    setValue(label, value);
}

void TextLabelWidget::setValue(const QString &label, const std::optional<QString> &value)
{
    const QString v = value.value_or(QString());
    // An absent value counts as empty, so "Total" alone gives "Total " with the space kept.
    m_plain = label + QLatin1Char(' ') + v;
    const QString family = QString::fromLatin1(kAppFontFamily);
    setText(span(label, m_style.labelColor, m_style.labelWeight, family, m_style.size) + QStringLiteral(" ")
        + span(v, m_style.valueColor, m_style.valueWeight, m_style.valueFontFamily.value_or(family), m_style.size));
}
