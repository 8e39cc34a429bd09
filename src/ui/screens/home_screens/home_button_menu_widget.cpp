/*
 * Draws a home tile whose size follows the window width and whose fill follows the mouse. The
 * constructor fixes the measures, builds icon and caption, and hands the tap callback to
 * TapSurface. From then on only applyLook changes the surface, called on enter and leave with the
 * options kept in m_options.
 */
#include "ui/screens/home_screens/home_button_menu_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"

#include <QVBoxLayout>

HomeButtonMenuWidget::HomeButtonMenuWidget(Options options, QWidget *parent)
    : TapSurface(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("homeTile"));
    setAttribute(Qt::WA_Hover);
    const bool narrow = m_options.windowWidth <= 360;
    m_size = narrow ? 100 : 110;
    m_margin = m_options.windowWidth > 400 ? 10 : 5;
    // The margin is part of the widget, so neighbouring tiles need no spacing between them. A
    // window 360 wide gives 100 + 2 * 5 = 110, one of 380 gives 110 + 2 * 5 = 120, and one of 1280
    // gives 110 + 2 * 10 = 130.
    setFixedSize(m_size + 2 * m_margin, m_size + 2 * m_margin);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(m_margin + 6, m_margin + 6, m_margin + 6, m_margin + 6);
    col->setSpacing(6);
    col->addStretch(1);
    m_icon = new IconLabel(m_options.icon, narrow ? 25 : 30, m_options.iconColor, this);
    m_icon->setObjectName(QStringLiteral("homeTileIcon"));
    col->addWidget(m_icon, 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = narrow ? 12 : 14;
    st.color = m_options.textColor.value_or(textColor());
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    m_caption = new TextWidget(m_options.text, st, this);
    m_caption->setObjectName(QStringLiteral("homeTileText"));
    col->addWidget(m_caption, 0, Qt::AlignHCenter);
    col->addStretch(1);
    // Taps belong to the tile, not to its content.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    setOnTap(m_options.onTap);
    applyLook(false);
    // Comes last, when the tile is complete. A visible tile needs a parent, since Qt would open
    // one without as a window of its own.
    setVisible(m_options.visible);
}

QString HomeButtonMenuWidget::text() const
{
    return m_options.text;
}

void HomeButtonMenuWidget::applyLook(bool hovered)
{
    Look look;
    QColor fill = m_options.background.value_or(Qt::white);
    // Grey replaces only the default white; a tile with its own background keeps that colour under
    // the mouse, so its white text stays readable.
    if (hovered && !m_options.background)
        fill = QColor(0xe4, 0xe4, 0xe4);
    look.fill = fill;
    look.radius = 10;
    look.margin = QMargins(m_margin, m_margin, m_margin, m_margin);
    look.shadow = BoxShadow { QColor(0, 0, 0, 28), 6, 0, 0, 2 };
    setLook(look);
}

void HomeButtonMenuWidget::enterEvent(QEnterEvent *event)
{
    applyLook(true);
    // TapSurface still gets the event for its own handling.
    TapSurface::enterEvent(event);
}

void HomeButtonMenuWidget::leaveEvent(QEvent *event)
{
    applyLook(false);
    TapSurface::leaveEvent(event);
}
