#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The texts of the sale receipt invoice, worked out from a sale: the wide and the narrow invoice draw
// these, so what they show can be checked without a screen. Labels and values are already translated
// and formatted.
namespace sale_receipt_invoice {

// Sorts the sale's lines in place by status, a missing status first (stable: equal statuses keep their
// order), and gives them.
std::vector<SaleProductModel> &sortLines(const SaleModel &sale);

struct InformationRow
{
    enum class Link { None, WorkingDay, CashierShift };
    QString key; // translation key of the label
    QString label;
    QString value;
    Link link = Link::None;
};
std::vector<InformationRow> informationRows(const SaleModel &sale);

struct TotalRow
{
    QString key;
    QString label;
    QString value;
    bool isRed = false;
};
// The totals of the sale; the wide invoice stores the summed discount in `total_discount_amount` and
// shows it when the sum is not 0, the narrow one only when both discounts are not 0.
std::vector<TotalRow> totalRows(const SaleModel &sale, bool wide);

struct PaymentRows
{
    std::vector<TotalRow> entries;
    bool hasDivider = false; // between the entries and their total
    std::optional<TotalRow> total;
    std::optional<TotalRow> change;
};
// An entry without a number pattern takes that of setting 52 in the wide invoice and "#,###,##0.####"
// in the narrow one. An unreadable "payment_data" shows no payment.
PaymentRows paymentRows(const SaleModel &sale, bool wide);

// The balance due in the main currency, the one the shown grand total and the shown paid give: the wide invoice shows
// a negative balance as 0.
QString balanceDue(const SaleModel &sale, bool wide);
// "general_customer" without a customer record, else the code, " - " and the customer's name.
QString customerText(const SaleModel &sale);
// The customer's phone; "" without a customer.
QString customerPhone(const SaleModel &sale);
// created by, closed by and last modified by, each when it applies.
QStringList footerLines(const SaleModel &sale);

// A line's name: the English name and a blank (wide) or the name in the interface language (narrow),
// then the portion in brackets unless it is "Normal".
QString lineName(const SaleProductModel &line, bool wide);
// The discount of a line: a percentage or an amount; "" when the line has none.
QString lineDiscount(const SaleProductModel &line);
// Sub-total less the line's discount, in the main currency.
QString lineAmount(const SaleProductModel &line);
QStringList modifierLines(const SaleProductModel &line);
// "park : <note>" and "expiry_on_date : <date>" of a parked line, as the bill's line on the sale screen shows them:
// the note only when there is one, the expiry only when it is set; each value kept on its label's line.
QStringList parkLines(const SaleProductModel &line);
// "Note: ", "Deleted Note: " and (wide only) "Discount Note: " lines that are not empty.
QStringList noteLines(const SaleProductModel &line, bool wide);

} // namespace sale_receipt_invoice
