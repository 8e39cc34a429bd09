/*
 * Lays the product groups out as a row of tabs in a scroll area whose bars are hidden, so that the
 * row is moved by dragging. Each tab carries its group id as a property, which tab() searches, and
 * hands its group to onPressed when tapped. The selection is drawn as it was at construction;
 * showing another needs a new strip.
 */
#include "ui/screens/discount_screens/discount_product_group_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "ui/widgets/button_tab_header_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kTabHeight = 35;
constexpr int kTabGap = 5; // under each tab, so that a tab takes 40
} // namespace

DiscountProductGroupWidget::Sizing DiscountProductGroupWidget::desktopSizing()
{
    // 223.75 is a quarter of 895.
    return { 223.75, 895, 0 };
}

DiscountProductGroupWidget::Sizing DiscountProductGroupWidget::phoneSizing(int windowWidth)
{
    // The 5 taken off covers the two 1 wide gaps and the later rounding up. A window of 365 gives
    // tabs of 120, so three with their gaps need 362 and still fit.
    return { (windowWidth - 5) / 3.0, windowWidth, 3 };
}

DiscountProductGroupWidget::DiscountProductGroupWidget(bool isVisible,
    const std::vector<ProductGroupModel> &productGroups, std::function<void(const ProductGroupModel &)> onPressed,
    Sizing sizing, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("discountProductGroups"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, sizing.topSpace, 0, 0);
    col->setSpacing(0);
    // The caller still gets a widget it can add to its layout, but no tabs are made and tab()
    // returns null for every id.
    if (!isVisible) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("discountProductGroupScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(kTabHeight + kTabGap);
    enableDragScroll(area);
    auto *strip = new QWidget;
    // The resizable scroll area widens the strip to its viewport but not below this minimum; the
    // tabs share the spare width through their equal stretch.
    strip->setMinimumWidth(sizing.rowMinWidth);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Rounded up so that a tab is not narrower than asked: 223.75 becomes 224.
    const int tabMinWidth = int(std::ceil(sizing.tabMinWidth));
    for (const ProductGroupModel &group : productGroups) {
        // A group without an id counts as id 0 and so as "All", here and in the property below.
        const bool isAll = group.id.value_or(0) == 0;
        TextWidget::Style st;
        st.size = 14;
        st.weight = isAll ? 700 : 400;
        st.color = textColor();
        st.alignment = Qt::AlignCenter;
        ButtonTabHeaderWidget::Params p;
        p.child = new TextWidget(App::textTranslate(group.product_group_en, group.product_group_kh), st);
        p.selected = group.is_selected;
        p.selectedColor = primaryColor();
        p.minHeight = kTabHeight;
        p.margin = QMargins(0, 0, 0, kTabGap);
        // Both are captured by value, because productGroups refers to the caller's vector, which
        // may be gone by the time of a tap.
        p.onTap = [onPressed, group] {
            if (onPressed)
                onPressed(group);
        };
        auto *tab = new ButtonTabHeaderWidget(p, strip);
        tab->setObjectName(QStringLiteral("discountGroupTab"));
        tab->setProperty("groupId", group.id.value_or(0));
        tab->setMinimumWidth(tabMinWidth);
        row->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    area->setWidget(strip);
    col->addWidget(area);
}

ButtonTabHeaderWidget *DiscountProductGroupWidget::tab(int groupId) const
{
    for (ButtonTabHeaderWidget *t : m_tabs) {
        if (t->property("groupId").toInt() == groupId)
            return t;
    }
    return nullptr;
}
