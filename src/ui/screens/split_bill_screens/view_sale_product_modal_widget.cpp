/*
 * Condenses a bill into display rows and lays them out in a column that scrolls vertically. The
 * constructor calls summaryLines once, so the widget shows the bill as it was at that moment and
 * does not follow later changes.
 */
#include "ui/screens/split_bill_screens/view_sale_product_modal_widget.h"

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_order_item_controller.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

// Works in two passes: visible lines are merged into rows in bill order, then the rows are sorted
// by creation date.
std::vector<SaleProductModel> ViewSaleProductModalWidget::summaryLines(const SaleModel &sale)
{
    const SaleModel copy = SaleController::copyOf(sale);
    std::vector<SaleProductModel> rows;
    for (const SaleProductModel &line : copy.active_sale_products()) {
        if (!SaleOrderItemController::isVisibleLine(line))
            continue;
        // All three texts must match for a merge. Quantities 2 and 3 of one product become one row
        // of 5, which keeps the other fields of the first line met, including the date it is
        // sorted by.
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const SaleProductModel &r) {
            return r.product_name_en == line.product_name_en && r.portion_name == line.portion_name
                && r.sale_product_modifier_name == line.sale_product_modifier_name;
        });
        if (same == rows.end())
            rows.push_back(line);
        else
            same->quantity += line.quantity;
    }
    const DateTime now = clock_source::now();
    // A row without a date counts as created now. One shared time keeps the comparisons consistent
    // during the sort, and rows with equal dates stay in bill order.
    std::stable_sort(rows.begin(), rows.end(), [&now](const SaleProductModel &a, const SaleProductModel &b) {
        return a.created_date.value_or(now) > b.created_date.value_or(now);
    });
    return rows;
}

ViewSaleProductModalWidget::ViewSaleProductModalWidget(const SaleModel &sale, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewSaleProduct"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(scroll);
    enableDragScroll(scroll);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(10);
    for (const SaleProductModel &line : summaryLines(sale)) {
        auto *row = new SaleOrderItemButtonNoPriceWidget(line, content);
        m_rows.append(row);
        col->addWidget(row);
    }
    // Takes up the spare height so that a few rows stay at the top.
    col->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}
