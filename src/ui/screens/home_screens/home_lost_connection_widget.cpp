/*
 * Shows a warning icon over a translated message, centred in a box of limited width. The text is
 * translated once, at construction, and kept for message(); the home page makes a new widget each
 * time it loses the connection.
 */
#include "ui/screens/home_screens/home_lost_connection_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"

#include <QVBoxLayout>

HomeLostConnectionWidget::HomeLostConnectionWidget(QWidget *parent)
    : QWidget(parent), m_message(translate(QStringLiteral(
                           "system_was_lost_data_connection_please_contact_to_system_administrator_for_support")))
{
    setObjectName(QStringLiteral("homeLostConnection"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 30, 10, 30);
    auto *box = new QWidget(this);
    box->setMaximumWidth(500);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *icon = new IconLabel(QStringLiteral("warning"), 40, dangerColor(), box);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = 18;
    st.color = dangerColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    auto *text = new TextWidget(m_message, st, box);
    text->setObjectName(QStringLiteral("homeLostConnectionText"));
    col->addWidget(text);
    outer->addStretch(1);
    // The box takes nearly all the width until it reaches its limit of 500, and the two outer
    // stretches then share the rest equally. With 700 to fill, about 100 stays free on each side;
    // on a phone-sized window the sides shrink to almost nothing.
    outer->addWidget(box, 100);
    outer->addStretch(1);
}
