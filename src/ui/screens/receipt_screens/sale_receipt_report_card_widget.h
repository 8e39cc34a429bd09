#pragma once

#include "core/models/sale_models/sale_model.h"
#include "ui/widgets/tap_surface.h"

#include <functional>

// One sale in a receipt list. In windows at least 800 wide it is a bordered card (number with its
// status and sale-type pills, coupon, table, seat and guests, customer, who and when, synced flag;
// the total and quantity on the right); narrower windows get the compact row. A tap runs the callback.
class SaleReceiptReportCardWidget : public TapSurface
{
    Q_OBJECT
public:
    SaleReceiptReportCardWidget(const SaleModel &sale, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }
    QString numberText() const { return m_number; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    void buildWide(const SaleModel &sale);
    void buildCompact(const SaleModel &sale);

    bool m_wide = true;
    QString m_number;
};

// The compact row of a receipt: the same callback, a thin line under it.
using ItemSaleReceiptSmallWidget = SaleReceiptReportCardWidget;
