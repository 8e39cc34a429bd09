/*
 * Turns the server's product rows into display-ready panels. panels splits the rows into normal,
 * free and FOC sections, held as pointers to avoid copying rows. Each section is grouped by
 * product group and category through distinct, and the normal one by revenue group as well.
 * Amounts are added up as numbers in Totals and formatted only at the end, so rounding for display
 * does not build up in the sums.
 */
#include "core/controllers/report_controllers/sale_product_summary.h"

#include "core/models/optional_values.h"
#include "core/app/app.h"
#include "core/languages/language.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace sale_product_summary {

namespace {

using optional_values::text;

// The one place where rows are added up, so item lines, group totals and footers treat missing
// numbers alike.
void add(Totals &t, const SaleProductReportModel &row)
{
    t.quantity += row.quantity.value_or(0.0);
    t.subTotal += row.sub_total.value_or(0.0);
    t.itemDiscount += row.sale_product_discount_amount.value_or(0.0);
    t.saleDiscount += row.sale_discount_amount.value_or(0.0);
    t.tax1 += row.total_tax_1_amount.value_or(0.0);
    t.tax2 += row.total_tax_2_amount.value_or(0.0);
    t.tax3 += row.total_tax_3_amount.value_or(0.0);
    t.totalAmount += row.total_amount.value_or(0.0);
}

Line totalLine(const QString &name, double quantity, double subTotal)
{
    return { translate(QStringLiteral("total")) + QStringLiteral(" (") + name + QLatin1Char(')'),
        App::numberFormat(quantity), App::mainCurrencyFormat(subTotal) };
}

// Distinct texts in the order of first occurrence, with the indexes of the rows holding each.
struct Distinct
{
    // The two vectors run in parallel: rows[k] belongs to keys[k].
    std::vector<QString> keys;
    std::vector<std::vector<std::size_t>> rows;
};

// Rows with the texts A, B, A give keys A, B and rows {0, 2}, {1}. The hash only finds a key's
// position; the vectors keep the order, which a QHash would not.
Distinct distinct(
    const std::vector<const SaleProductReportModel *> &rows, std::optional<QString> SaleProductReportModel::*field)
{
    Distinct d;
    QHash<QString, std::size_t> index;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString key = text(rows[i]->*field);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            // The size before the push is the position the new key is about to take.
            it = index.insert(key, d.keys.size());
            d.keys.push_back(key);
            d.rows.emplace_back();
        }
        d.rows[*it].push_back(i);
    }
    return d;
}

// The result points into rows, so that vector must outlive it and must not be changed meanwhile.
// An empty test selects every row.
std::vector<const SaleProductReportModel *> pointers(const std::vector<SaleProductReportModel> &rows,
    const std::function<bool(const SaleProductReportModel &)> &selected)
{
    std::vector<const SaleProductReportModel *> out;
    out.reserve(rows.size());
    for (const SaleProductReportModel &row : rows)
        if (!selected || selected(row))
            out.push_back(&row);
    return out;
}

// The indexes held by both Distinct values refer to this section, not to the server's full list.
std::vector<Group> groupsOf(const std::vector<const SaleProductReportModel *> &section)
{
    const Distinct byGroup = distinct(section, &SaleProductReportModel::product_group_en);
    const Distinct byCategory = distinct(section, &SaleProductReportModel::product_category_en);
    QHash<QString, std::size_t> categoryIndex;
    for (std::size_t i = 0; i < byCategory.keys.size(); ++i)
        categoryIndex.insert(byCategory.keys[i], i);

    // Each category block once: its lines and totals are the same under every group that names it.
    std::vector<std::optional<Category>> blocks(byCategory.keys.size());
    // Builds a category on first use and then reuses it. The returned reference stays valid
    // because blocks is never resized.
    auto block = [&](std::size_t c) -> const Category & {
        if (!blocks[c]) {
            Category cat;
            cat.name = byCategory.keys[c];
            Totals t;
            for (std::size_t i : byCategory.rows[c]) {
                const SaleProductReportModel &row = *section[i];
                cat.items.push_back({ text(row.product_name_en), App::numberFormat(row.quantity.value_or(0.0)),
                    App::mainCurrencyFormat(row.sub_total.value_or(0.0)) });
                add(t, row);
            }
            cat.total = totalLine(cat.name, t.quantity, t.subTotal);
            blocks[c] = std::move(cat);
        }
        return *blocks[c];
    };

    std::vector<Group> out;
    out.reserve(byGroup.keys.size());
    for (std::size_t g = 0; g < byGroup.keys.size(); ++g) {
        Group group;
        group.name = byGroup.keys[g];
        Totals t;
        // Positions of the categories this group already lists, so several rows of one category
        // add its block once.
        std::vector<std::size_t> seen;
        for (std::size_t i : byGroup.rows[g]) {
            const SaleProductReportModel &row = *section[i];
            // If Rice has quantity 2 in group A and 3 in group B, both groups show the Rice block
            // with 5, but their own totals count 2 and 3.
            add(t, row);
            const std::size_t c = categoryIndex.value(text(row.product_category_en));
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
                // Copies the block, since another group may need the same one.
                group.categories.push_back(block(c));
            }
        }
        group.total = totalLine(group.name, t.quantity, t.subTotal);
        out.push_back(std::move(group));
    }
    return out;
}

// One line per revenue group with its summed quantity and sub-total, in order of first occurrence.
std::vector<Line> revenueLines(const std::vector<const SaleProductReportModel *> &section)
{
    const Distinct byRevenue = distinct(section, &SaleProductReportModel::revenue_group_name);
    std::vector<Line> out;
    for (std::size_t r = 0; r < byRevenue.keys.size(); ++r) {
        Totals t;
        for (std::size_t i : byRevenue.rows[r])
            add(t, *section[i]);
        out.push_back({ byRevenue.keys[r], App::numberFormat(t.quantity), App::mainCurrencyFormat(t.subTotal) });
    }
    return out;
}

Panel productPanel(const QString &key, const std::vector<const SaleProductReportModel *> &section, bool amountHeader)
{
    Panel p;
    p.titleKey = key;
    p.hasAmountHeader = amountHeader;
    p.isEmpty = section.empty();
    // An empty panel keeps its title and header setting but gets no groups and no footer.
    if (p.isEmpty)
        return p;
    p.groups = groupsOf(section);
    // Summed from the rows and not from the category totals, which would count a category shared
    // by two groups twice.
    Totals t;
    for (const SaleProductReportModel *row : section)
        add(t, *row);
    p.footer = footer(t);
    return p;
}

} // namespace

Totals sum(const std::vector<SaleProductReportModel> &rows,
    const std::function<bool(const SaleProductReportModel &)> &selected)
{
    Totals t;
    for (const SaleProductReportModel &row : rows)
        if (!selected || selected(row))
            add(t, row);
    return t;
}

bool showSubTotal(const Totals &totals)
{
    // Comparing the formatted texts keeps a tiny floating-point difference from showing two
    // amounts that read the same.
    return App::mainCurrencyFormat(totals.totalAmount) != App::mainCurrencyFormat(totals.subTotal);
}

std::vector<FooterLine> footer(const Totals &t)
{
    // Decided once, so the sub-total line and the divider appear together or not at all.
    const bool subTotal = showSubTotal(t);
    std::vector<FooterLine> lines;
    lines.push_back({ translate(QStringLiteral("total_quantity")), App::numberFormat(t.quantity) });
    if (subTotal)
        lines.push_back({ translate(QStringLiteral("sub_total")), App::mainCurrencyFormat(t.subTotal) });
    // Discounts show for any non-zero sum, including a negative one; the taxes below need a sum
    // above 0.
    if (t.itemDiscount != 0)
        lines.push_back({ translate(QStringLiteral("total_item_discount")), App::mainCurrencyFormat(t.itemDiscount) });
    if (t.saleDiscount != 0)
        lines.push_back({ translate(QStringLiteral("total_sale_discount")), App::mainCurrencyFormat(t.saleDiscount) });
    if (t.tax1 > 0)
        lines.push_back({ text(App::taxRule.tax_1_name), App::mainCurrencyFormat(t.tax1) });
    if (t.tax2 > 0)
        lines.push_back({ text(App::taxRule.tax_2_name), App::mainCurrencyFormat(t.tax2) });
    if (t.tax3 > 0)
        lines.push_back({ text(App::taxRule.tax_3_name), App::mainCurrencyFormat(t.tax3) });
    if (subTotal)
        lines.push_back({ QString(), QString(), true });
    lines.push_back({ translate(QStringLiteral("total_amount")), App::mainCurrencyFormat(t.totalAmount) });
    return lines;
}

std::vector<Group> groups(const std::vector<SaleProductReportModel> &sectionRows)
{
    return groupsOf(pointers(sectionRows, {}));
}

std::vector<Panel> panels(
    const std::vector<SaleProductReportModel> &summaryRows, const std::vector<SaleProductReportModel> &focRows)
{
    // A row without the flag is neither normal nor free.
    const auto normal = pointers(summaryRows, [](const SaleProductReportModel &r) { return r.is_free == false; });
    // These pointers refer to the caller's rows and are used only during this call; the returned
    // panels hold their own texts.
    const auto free = pointers(summaryRows, [](const SaleProductReportModel &r) { return r.is_free == true; });
    const auto foc = pointers(focRows, {});

    std::vector<Panel> out;
    out.push_back(productPanel(QStringLiteral("sale_product"), normal, true));

    Panel revenue;
    revenue.titleKey = QStringLiteral("summary_by_revenue_group");
    revenue.isEmpty = normal.empty();
    if (!revenue.isEmpty) {
        revenue.revenueLines = revenueLines(normal);
        // Both panels cover the same normal rows, so the footer is shared. This relies on the
        // product panel having been pushed first.
        revenue.footer = out.front().footer;
    }
    out.push_back(std::move(revenue));

    if (!foc.empty())
        out.push_back(productPanel(QStringLiteral("foc"), foc, true));
    // The free panel is the only one built without an amount header.
    if (!free.empty())
        out.push_back(productPanel(QStringLiteral("free_sale_product"), free, false));
    return out;
}

} // namespace sale_product_summary
