// The footers of the report detail's sale-product tab.

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/sale_product_summary.h"

namespace {

using sale_product_summary::Totals;

// Supplies the footer figures of the sale-product tab, one getter per figure. The summary getters
// take the rows whose flag equals isFree, while the FOC getters take their whole list. Each call
// adds up the rows again, so a figure follows the current list and nothing has to be refreshed.
// Quantity, sub-total and total amount come back as display text; discounts and taxes come back as
// plain numbers.
Totals summaryTotals(const std::vector<SaleProductReportModel> &rows, bool isFree)
{
    // A row without the flag matches neither choice.
    return sale_product_summary::sum(rows, [isFree](const SaleProductReportModel &r) { return r.is_free == isFree; });
}

} // namespace

// With rows of 2 and 3 that are not free and 1 that is free, false formats 5 and true formats 1.
QString ReportDetailController::getSaleProductSummaryTotalQuantity(bool isFree) const
{
    return App::numberFormat(summaryTotals(saleProductSummaryList(), isFree).quantity);
}

QString ReportDetailController::getSaleProductSummarySubTotal(bool isFree) const
{
    return App::mainCurrencyFormat(summaryTotals(saleProductSummaryList(), isFree).subTotal);
}

// Returned unformatted, so the caller gets a number it can test or format. Rows without a discount
// add 0.
double ReportDetailController::getSaleProductSummaryItemDiscount(bool isFree) const
{
    return summaryTotals(saleProductSummaryList(), isFree).itemDiscount;
}

double ReportDetailController::getSaleProductSummarySaleDiscount(bool isFree) const
{
    return summaryTotals(saleProductSummaryList(), isFree).saleDiscount;
}

double ReportDetailController::getSaleProductSummaryTax1Amount(bool isFree) const
{
    return summaryTotals(saleProductSummaryList(), isFree).tax1;
}

double ReportDetailController::getSaleProductSummaryTax2Amount(bool isFree) const
{
    return summaryTotals(saleProductSummaryList(), isFree).tax2;
}

double ReportDetailController::getSaleProductSummaryTax3Amount(bool isFree) const
{
    return summaryTotals(saleProductSummaryList(), isFree).tax3;
}

QString ReportDetailController::getSaleProductSummaryTotalAmount(bool isFree) const
{
    return App::mainCurrencyFormat(summaryTotals(saleProductSummaryList(), isFree).totalAmount);
}

// Compares the two sums of the same choice, so the free and the normal footer can differ in
// showing the line.
bool ReportDetailController::isSaleProductSummaryShowSubTotal(bool isFree) const
{
    return sale_product_summary::showSubTotal(summaryTotals(saleProductSummaryList(), isFree));
}

// No row test is passed, so is_free plays no part in the FOC figures.
QString ReportDetailController::getSaleProductFOCTotalQuantity() const
{
    return App::numberFormat(sale_product_summary::sum(saleProductFOCList()).quantity);
}

QString ReportDetailController::getSaleProductFOCSubTotal() const
{
    return App::mainCurrencyFormat(sale_product_summary::sum(saleProductFOCList()).subTotal);
}

// An empty FOC list gives 0 here, as in the tax getters below.
double ReportDetailController::getSaleProductFOCItemDiscount() const
{
    return sale_product_summary::sum(saleProductFOCList()).itemDiscount;
}

double ReportDetailController::getSaleProductFOCSaleDiscount() const
{
    return sale_product_summary::sum(saleProductFOCList()).saleDiscount;
}

double ReportDetailController::getSaleProductFOCTax1Amount() const
{
    return sale_product_summary::sum(saleProductFOCList()).tax1;
}

double ReportDetailController::getSaleProductFOCTax2Amount() const
{
    return sale_product_summary::sum(saleProductFOCList()).tax2;
}

double ReportDetailController::getSaleProductFOCTax3Amount() const
{
    return sale_product_summary::sum(saleProductFOCList()).tax3;
}

QString ReportDetailController::getSaleProductFOCTotalAmount() const
{
    return App::mainCurrencyFormat(sale_product_summary::sum(saleProductFOCList()).totalAmount);
}

// Works on unrounded sums and leaves the comparison to showSubTotal, the same rule the panels'
// footers use.
bool ReportDetailController::isSaleProductFOCShowSubTotal() const
{
    return sale_product_summary::showSubTotal(sale_product_summary::sum(saleProductFOCList()));
}
