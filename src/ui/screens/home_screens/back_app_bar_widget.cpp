/*
 * Builds the app bars of pages that lie over home. List pages compose theirs from two helpers,
 * calling addAppBarBackAndTitle before placeAppBarSearch because widgets line up in the order they
 * join the row. BackAppBarWidget is the ready-made form: its row stays open at the right end, so
 * actions can be added after construction.
 */
#include "ui/screens/home_screens/back_app_bar_widget.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "ui/app/window_strip.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

TapSurface *appBarIconButton(const QString &icon, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new TapSurface(parent);
    button->setFixedSize(48, 48);
    TapSurface::Look look;
    look.radius = 24;
    look.ripple = QColor(255, 255, 255, 60);
    button->setLook(look);
    auto *inner = new QHBoxLayout(button);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new IconLabel(icon, 24, Qt::white, button);
    // Clicks on the glyph fall through to the TapSurface below; without this the middle of the
    // button would swallow them.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(glyph, 0, Qt::AlignCenter);
    button->setOnTap(std::move(onTap));
    return button;
}

void addAppBarBackAndTitle(QHBoxLayout *row, QWidget *bar, const QString &title, std::function<void()> onBack)
{
    // The fallback asks for the UI port when the arrow is tapped, not when the bar is built, so
    // with no port installed by then the tap does nothing.
    if (!onBack) {
        onBack = [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        };
    }
    auto *back = appBarIconButton(QStringLiteral("arrow_back"), std::move(onBack), bar);
    back->setObjectName(QStringLiteral("backButton"));
    row->addWidget(back);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 600;
    auto *caption = new TextWidget(title, st, bar);
    caption->setObjectName(QStringLiteral("appBarTitle"));
    row->addWidget(caption);
}

void placeAppBarSearch(QHBoxLayout *row, TextFieldSearchWidget *search, bool wide, bool centred)
{
    // centred counts only on a wide window. The stretch before the field pushes it right, and a
    // second equal one after it brings it to the middle of the space left by the title.
    if (wide) {
        row->addStretch(1);
        search->setFixedWidth(250);
        row->addWidget(search);
        if (centred)
            row->addStretch(1);
    } else {
        row->addWidget(search, 1);
        search->lineEdit()->setFocus();
    }
}

BackAppBarWidget::BackAppBarWidget(const QString &title, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("backAppBar"));
    setFixedHeight(56);
    auto *row = new QHBoxLayout(this);
    m_row = row;
    row->setContentsMargins(4, 0, 12, 0);
    row->setSpacing(8);
    // onBack is passed on as given; unlike addAppBarBackAndTitle, no step back is put in for an
    // empty one.
    m_back = appBarIconButton(QStringLiteral("arrow_back"), std::move(onBack), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    row->addWidget(m_back);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 600;
    m_caption = new TextWidget(title, st, this);
    m_caption->setObjectName(QStringLiteral("backAppBarTitle"));
    row->addWidget(m_caption);
    // Either the window drag area or a plain stretch takes the free width, which is what keeps
    // widgets from addActionWidget at the right end.
    if (QWidget *drag = moveWindows(this))
        row->addWidget(drag, 1);
    else
        row->addStretch(1);
}

void BackAppBarWidget::setBackIcon(const QString &icon)
{
    if (auto *glyph = m_back->findChild<IconLabel *>())
        glyph->setIcon(icon);
}

void BackAppBarWidget::addActionWidget(QWidget *action)
{
    // The bar becomes the parent and so deletes the action with itself; several actions stand left
    // to right in the order they were added.
    action->setParent(this);
    m_row->addWidget(action, 0, Qt::AlignVCenter);
}

void BackAppBarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), primaryColor());
}
