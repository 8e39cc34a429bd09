/*
 * Shows a placeholder page: an app bar, an icon, the notice, the route in small print and a
 * button. The bar's arrow and the button share one callback that steps back through the UI port.
 * Everything is laid out once in the constructor, and the notice text is kept so it can be read
 * back later.
 */
#include "ui/screens/home_screens/coming_soon_screen.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"

#include <QVBoxLayout>

// The prefix is fixed text and does not go through translate, so the title "Report" gives "Coming
// soon: Report".
ComingSoonScreen::ComingSoonScreen(const QString &route, const QString &title, QWidget *parent)
    : QWidget(parent), m_route(route), m_notice(QStringLiteral("Coming soon: ") + title)
{
    setObjectName(QStringLiteral("comingSoon_") + route);
    // A plain child widget paints no ground of its own, so without the fill whatever lies beneath
    // the page would show through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const auto back = [] {
        if (ui_port::isInstalled())
            ui_port::get().back();
    };
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BackAppBarWidget(title, back, this));
    // One part of the spare height goes above the content and two parts below: of 300 spare
    // pixels, 100 are above and 200 below, which sets the notice a little over the middle.
    col->addStretch(1);
    col->addWidget(new IconLabel(QStringLiteral("construction"), 56, textSecondColor(), this), 0, Qt::AlignHCenter);
    col->addSpacing(12);
    TextWidget::Style st;
    st.size = 20;
    st.weight = 700;
    st.color = textColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    auto *text = new TextWidget(m_notice, st, this);
    text->setObjectName(QStringLiteral("comingSoonNotice"));
    col->addWidget(text);
    col->addSpacing(6);
    TextWidget::Style sub;
    sub.size = 13;
    sub.color = textSecondColor();
    sub.alignment = Qt::AlignCenter;
    col->addWidget(new TextWidget(route, sub, this));
    col->addSpacing(20);
    auto *button = new ButtonErrorWidget(translate(QStringLiteral("back")), back, 5, this);
    button->setObjectName(QStringLiteral("comingSoonBack"));
    button->setFixedWidth(140);
    col->addWidget(button, 0, Qt::AlignHCenter);
    col->addStretch(2);
}
