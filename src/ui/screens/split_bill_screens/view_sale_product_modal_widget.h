#pragma once

#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"

#include <QList>
#include <QWidget>
#include <vector>

class SaleOrderItemButtonNoPriceWidget;

// The read-only summary of what a bill holds: one row per product, portion and modifiers with the summed
// quantity, newest first; voided lines and lines whose status is not shown are left out.
class ViewSaleProductModalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ViewSaleProductModalWidget(const SaleModel &sale, QWidget *parent = nullptr);

    // The rows, worked out on a copy of the bill.
    static std::vector<SaleProductModel> summaryLines(const SaleModel &sale);

    const QList<SaleOrderItemButtonNoPriceWidget *> &rows() const { return m_rows; }

private:
    QList<SaleOrderItemButtonNoPriceWidget *> m_rows;
};
