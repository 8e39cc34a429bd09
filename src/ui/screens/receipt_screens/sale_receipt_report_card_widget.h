#pragma once

#include "core/models/sale_models/sale_model.h"
#include "ui/widgets/tap_surface.h"

#include <QStringList>
#include <functional>

class LabelStatusWidget;
class TextWidget;

// One sale in a receipt list: its numbers with the status and sale-type pills, the coupon, table, seat
// and guests, the customer, who made or closed it and when, whether it is synced, and at the right its
// total with the total quantity. A tap anywhere on the card runs the callback.
class SaleReceiptReportCardWidget : public TapSurface
{
    Q_OBJECT
public:
    SaleReceiptReportCardWidget(const SaleModel &sale, std::function<void()> onTap, QWidget *parent = nullptr);

    const SaleModel &sale() const { return m_sale; }
    // Every text the card shows, top to bottom, left column first.
    QStringList texts() const;

    // "# document (sale)" for a closed sale, "# sale" otherwise.
    static QString numberText(const SaleModel &sale);

private:
    SaleModel m_sale;
};
