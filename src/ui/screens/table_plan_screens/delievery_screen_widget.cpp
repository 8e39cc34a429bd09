/*
 * Builds the page of open bills: a new-order button in the header, one card per bill in the body,
 * and a count and total in the footer. The bills are read once, in the constructor, so a changed
 * list needs a new widget. Button and cards share one callback, which gets an empty optional from
 * the button and the tapped bill from a card. Header and footer rows are wrapped so that they ask
 * for the same 800 width as the page body.
 */
#include "ui/screens/table_plan_screens/delievery_screen_widget.h"

#include "core/app/payment_basis.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/footer_sale_summary_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PageWidthItem::PageWidthItem(QWidget *child, int width, QWidget *parent) : QWidget(parent), m_width(width)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    child->setParent(this);
    row->addWidget(child);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize PageWidthItem::sizeHint() const
{
    // The height still comes from the child's layout; just the width is replaced. With the
    // Preferred policy this is a wish, so a layout with less room can give the row less.
    QSize s = QWidget::sizeHint();
    s.setWidth(m_width);
    return s;
}

DelieveryScreenWidget::DelieveryScreenWidget(
    const std::vector<SaleModel> &sales, Callback onPressed, bool isPhoneScreen, QWidget *parent)
    : QWidget(parent)
{
    Q_UNUSED(isPhoneScreen) // the same drawing on both layouts
    setObjectName(QStringLiteral("delieveryScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);

    ButtonWidget::Options o;
    o.icon = QStringLiteral("add");
    o.iconSize = 24;
    o.text = translate(QStringLiteral("make_new_order"));
    o.fontSize = 16;
    o.color = textColor();
    o.background = Qt::transparent;
    o.border = ButtonWidget::Border { textColor(), 1 };
    o.height = 48;
    o.radius = 0;
    o.onTap = [onPressed] {
        if (onPressed)
            onPressed(std::nullopt);
    };
    m_newOrder = new ButtonWidget(o);
    m_newOrder->setObjectName(QStringLiteral("makeNewOrder"));
    if (TextWidget *caption = m_newOrder->caption()) {
        TextWidget::Style st = caption->style();
        st.weight = 700;
        caption->setStyle(st);
    }

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("delieveryList"));
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 0, 0, 0);
    lcol->setSpacing(0);
    for (const SaleModel &sale : sales) {
        // The bill is captured by value, because the tap comes long after the loop and the
        // caller's vector may be gone by then.
        auto tap = [onPressed, sale] {
            if (onPressed)
                onPressed(sale);
        };
        lcol->addWidget(new SaleDelieveryItemCardWidget(sale, tap, false, list));
    }

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.isEmpty = sales.empty();
    // The list was created without a parent, so it must either be handed to the page or be deleted
    // here; otherwise an empty page would leak it.
    if (!p.isEmpty)
        p.child = list;
    else
        delete list;
    p.headerItems = { new PageWidthItem(m_newOrder, 800) };
    p.footerItems
        = { new PageWidthItem(new FooterSaleSummaryWidget(int(sales.size()), payment_basis::listedTotal(sales)), 800) };
    m_page = new UIPageCenterWidget(p, this);
    col->addWidget(m_page);
}

QList<SaleDelieveryItemCardWidget *> DelieveryScreenWidget::cards() const
{
    return findChildren<SaleDelieveryItemCardWidget *>();
}
