#pragma once

#include "core/models/sale_models/sale_product_report_model.h"

#include <QString>
#include <functional>
#include <vector>

// The sale-product tab of a report, worked out from the server's rows as display texts: the panels in
// order, each with its product groups and categories (or revenue-group lines) and its footer. Names are
// the English ones; nothing is sorted, every order is the server's.
namespace sale_product_summary {

// The sums a footer shows; a missing number counts as 0.
struct Totals
{
    double quantity = 0;
    double subTotal = 0;
    double itemDiscount = 0;
    double saleDiscount = 0;
    double tax1 = 0;
    double tax2 = 0;
    double tax3 = 0;
    double totalAmount = 0;
};
Totals sum(const std::vector<SaleProductReportModel> &rows,
    const std::function<bool(const SaleProductReportModel &)> &selected = {});
// The sub-total line (and its divider) show when the total amount and the sub-total read differently in
// the main currency's format.
bool showSubTotal(const Totals &totals);

// An item line, or a total line ("Total (Rice)") whose quantity may be empty.
struct Line
{
    QString name;
    QString quantity;
    QString amount;
};
struct Category
{
    QString name;
    std::vector<Line> items;
    Line total;
};
struct Group
{
    QString name;
    std::vector<Category> categories;
    Line total;
};
// One footer line; a divider has no texts.
struct FooterLine
{
    QString label;
    QString value;
    bool isDivider = false;
};

struct Panel
{
    QString titleKey;
    bool hasAmountHeader = true;
    bool isEmpty = false; // no rows: the empty row and no footer
    std::vector<Group> groups; // product panels
    std::vector<Line> revenueLines; // the revenue-group panel
    std::vector<FooterLine> footer;
};

// The panels shown, in order: "sale_product", "summary_by_revenue_group", then "foc" when there are FOC
// rows and "free_sale_product" when a summary row is free.
std::vector<Panel> panels(
    const std::vector<SaleProductReportModel> &summaryRows, const std::vector<SaleProductReportModel> &focRows);

// Product groups of a section, each with its categories. A category block lists every section row of
// that category, whatever its group; the group's total counts only its own rows.
std::vector<Group> groups(const std::vector<SaleProductReportModel> &sectionRows);
std::vector<FooterLine> footer(const Totals &totals);

} // namespace sale_product_summary
