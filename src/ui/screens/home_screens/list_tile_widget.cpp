/*
 * Builds one tappable row, an icon followed by a title, from options fixed at construction. The
 * constructor keeps the options, colours both children with contentColor(), then sets fill, tap
 * handler, cursor and visibility. There are no setters, so a change of state takes a new widget.
 */
#include "ui/screens/home_screens/list_tile_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>

ListTileWidget::ListTileWidget(Options options, QWidget *parent) : TapSurface(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("listTile"));
    setMinimumHeight(48);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(20);
    const QColor color = contentColor();
    m_icon = new IconLabel(m_options.icon, 24, color, this);
    // The whole row is the tap target: the icon and the title let mouse events through, so a press
    // on either lands on this widget.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    TextWidget::Style st;
    st.size = 14;
    st.color = color;
    st.weight = m_options.selected ? 700 : 400;
    m_caption = new TextWidget(m_options.title, st, this);
    m_caption->setObjectName(QStringLiteral("listTileTitle"));
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_caption, 1, Qt::AlignVCenter);

    Look look;
    look.fill = m_options.selected ? palette::black12() : QColor(Qt::transparent);
    setLook(look);
    // A disabled row swallows taps like a row without a handler.
    setOnTap(m_options.disabled ? std::function<void()>() : m_options.onTap);
    // Comes after setOnTap, so the cursor is chosen with the row's handler already in place.
    setCursor(isTapEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setVisible(m_options.visible);
}

QColor ListTileWidget::contentColor() const
{
    // Greyed out wins over the row's own colour, so a disabled red row does not look tappable.
    if (m_options.disabled)
        return palette::grey400();
    if (m_options.color)
        return *m_options.color;
    return textColor();
}
