/*
 * Turns a set of parameters into a button whose child is a glyph stacked over a label. The content
 * is built before the button itself exists, so the constructor looks the two parts up again by
 * object name. From then on their colour follows whether the button can be tapped, and is set anew
 * at each change of that state.
 */
#include "ui/widgets/icon_button_theme_widget.h"

#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QVBoxLayout>

namespace {
const QColor kDisabledIconButtonContent(0xb1, 0xb1, 0xb1);

// Disabled always wins: the grey replaces even a colour given in the parameters.
QColor iconButtonContentColor(const IconButtonThemeWidget::Params &params, bool enabled)
{
    return enabled ? params.color.value_or(Qt::black) : kDisabledIconButtonContent;
}

QWidget *buildContent(const IconButtonThemeWidget::Params &params)
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Born in their colour: inside a dialog with a style sheet the glyph and the label may be polished
    // before the button is finished, and a later re-polish puts back the colour they had then.
    const QColor color = iconButtonContentColor(params, bool(params.onTap));
    auto *glyph = new IconLabel(params.icon, params.iconSize, color, content);
    glyph->setObjectName(QStringLiteral("iconButtonGlyph"));
    TextWidget::Style st;
    st.color = color;
    st.size = params.textSize;
    st.alignment = Qt::AlignCenter;
    auto *label = new TextWidget(params.label, st, content);
    label->setObjectName(QStringLiteral("iconButtonLabel"));
    // Equal stretches above and below keep glyph and label together in the middle of a taller
    // button.
    col->addStretch(1);
    col->addWidget(glyph, 0, Qt::AlignHCenter);
    col->addWidget(label, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return content;
}
} // namespace

// Static because it runs for the base class constructor, when no member of this class is set up
// yet.
ButtonWidget::Options IconButtonThemeWidget::buttonOptions(const Params &params)
{
    Options o;
    o.child = buildContent(params);
    o.onTap = params.onTap;
    o.color = params.color.value_or(Qt::black);
    o.background = params.background.value_or(palette::grey50());
    o.radius = params.radius;
    o.height = params.height;
    o.margin = params.margin;
    o.padding = QMargins(8, 4, 8, 4);
    if (params.border)
        o.border = params.border;
    else
        o.border = Border { params.background ? *params.background : palette::grey300(), 0.5 };
    return o;
}

IconButtonThemeWidget::IconButtonThemeWidget(const Params &params, QWidget *parent)
    : ButtonWidget(buttonOptions(params), parent), m_params(params)
{
    // The names must match those set in buildContent(), or the pointer stays null and recolour()
    // does nothing.
    m_glyph = findChild<IconLabel *>(QStringLiteral("iconButtonGlyph"));
    m_label = findChild<TextWidget *>(QStringLiteral("iconButtonLabel"));
    // An explicit hide also holds when the parent is shown later.
    setVisible(params.visible);
    recolour();
}

void IconButtonThemeWidget::tapEnabledChanged(bool enabled)
{
    ButtonWidget::tapEnabledChanged(enabled);
    recolour();
}

void IconButtonThemeWidget::recolour()
{
    if (!m_glyph || !m_label)
        return;
    // Asks the button for its present state, whereas buildContent() could only go by whether a tap
    // handler was given.
    const QColor c = iconButtonContentColor(m_params, isTapEnabled());
    m_glyph->setColor(c);
    m_label->setColor(c);
}
