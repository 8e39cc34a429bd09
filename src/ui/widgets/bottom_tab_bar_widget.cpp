/*
 * Builds one tappable column per entry and keeps tapping apart from highlighting: a tap only
 * reports its index, and the look changes when setCurrentIndex() runs restyle(). That method finds
 * each icon and label by the object names given in the constructor, so the names must match in
 * both places.
 */
#include "ui/widgets/bottom_tab_bar_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

BottomTabBarWidget::BottomTabBarWidget(
    const QList<Entry> &entries, std::function<void(int)> onTap, Sizes sizes, QWidget *parent)
    : QWidget(parent), m_defs(entries), m_sizes(sizes)
{
    setObjectName(QStringLiteral("bottomTabBar"));
    setFixedHeight(58);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        auto *tap = new TapSurface(this);
        tap->setObjectName(QStringLiteral("tab_") + entries[i].labelKey);
        tap->setCursor(Qt::PointingHandCursor);
        tap->setOnTap([onTap, i] {
            if (onTap)
                onTap(i);
        });
        auto *col = new QVBoxLayout(tap);
        col->setContentsMargins(4, 4, 4, 4);
        col->setSpacing(2);
        auto *icon = new IconLabel(entries[i].icon, 24, textColor(), tap);
        icon->setObjectName(QStringLiteral("tabIcon"));
        col->addWidget(icon, 0, Qt::AlignHCenter);
        TextWidget::Style st;
        st.size = sizes.unselected;
        st.color = textColor();
        st.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        auto *label = new TextWidget(translate(entries[i].labelKey), st, tap);
        label->setObjectName(QStringLiteral("tabLabel"));
        col->addWidget(label, 0, Qt::AlignHCenter);
        // Equal stretch factors share the width evenly among the tabs, whatever the length of
        // their labels.
        row->addWidget(tap, 1);
        m_entries << tap;
    }
    // The entries are created in the unselected style; this gives tab 0, the initial m_current,
    // its selected look.
    restyle();
}

void BottomTabBarWidget::setCurrentIndex(int index)
{
    // An index outside the list is stored too and matches no entry, so -1 leaves no tab
    // highlighted.
    if (index == m_current)
        return;
    m_current = index;
    restyle();
}

void BottomTabBarWidget::restyle()
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const bool on = i == m_current;
        const QColor colour = on ? errorColor() : textColor();
        if (auto *icon = m_entries[i]->findChild<IconLabel *>(QStringLiteral("tabIcon")))
            icon->setColor(colour);
        if (auto *label = m_entries[i]->findChild<TextWidget *>(QStringLiteral("tabLabel"))) {
            // Starting from the label's own style keeps its alignment; with the default Sizes a
            // newly selected label grows from 10 to 12.
            TextWidget::Style st = label->style();
            st.size = on ? m_sizes.selected : m_sizes.unselected;
            st.color = colour;
            label->setStyle(st);
        }
    }
}

void BottomTabBarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette::grey300());
    // Row 0 lies within the layout's top margin of 2, so the tabs do not cover the line.
    p.drawLine(0, 0, width(), 0);
}
