#pragma once

#include "core/models/sale_models/sale_model.h"
#include "ui/widgets/tap_surface.h"

#include <QStringList>
#include <functional>

class LabelStatusWidget;
class TextWidget;

// The compact form of a receipt card, for windows under 800: the numbers with the status and sale-type
// pills, who opened (and closed) it and when, and at the right the synced pill, the total after the
// coupon and the total quantity, over a thin line. A tap runs the callback.
class ItemSaleReceiptSmallWidget : public TapSurface
{
    Q_OBJECT
public:
    ItemSaleReceiptSmallWidget(const SaleModel &sale, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintBox(QPainter &p, const QRectF &box) override;
};

// One sale in a receipt list. From a window 800 wide: a bordered card with its numbers and the status and
// sale-type pills, the coupon, table, seat and guests, the customer, who made or closed it and when,
// whether it is synced, and at the right its total before the coupon with the total quantity. Narrower
// windows show ItemSaleReceiptSmallWidget instead. A tap anywhere on the card runs the callback.
class SaleReceiptReportCardWidget : public TapSurface
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 800;

    SaleReceiptReportCardWidget(const SaleModel &sale, std::function<void()> onTap, QWidget *parent = nullptr);

    const SaleModel &sale() const { return m_sale; }
    // Every text the form on show has, top to bottom, left column first.
    QStringList texts() const;
    bool isCompact() const { return m_compact; }

    // "# document (sale)" for a closed sale, "# sale" for an open one, nothing when the flag is absent.
    static QString numberText(const SaleModel &sale);
    // The texts of the widgets below `root` as a reader sees them.
    static QStringList textsOf(const QWidget *root);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void followWindow();
    void setCompact(bool compact);

    SaleModel m_sale;
    bool m_compact = false;
    QWidget *m_wide = nullptr;
    ItemSaleReceiptSmallWidget *m_small = nullptr;
};
