#pragma once

#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_data_model.h"
#include "ui/widgets/tap_surface.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class UIPageCenterWidget;

using SaleCallback = std::function<void(const SaleModel &)>;

// One line of a bill's line summary: quantity, " x " and the product on the left, its total on the right.
class PendingOrderItemCard : public QWidget
{
    Q_OBJECT
public:
    explicit PendingOrderItemCard(const SaleProductDataModel &item, QWidget *parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// An order card 250 wide: the number, table and sale type on a grey head, the line summary, and the
// total quantity and grand total on a light red foot. A tap anywhere runs the callback.
class PendingOrderItemCardWidget : public TapSurface
{
    Q_OBJECT
public:
    PendingOrderItemCardWidget(const SaleModel &sale, std::function<void()> onTap, QWidget *parent = nullptr);

    QString numberText() const { return m_number; }
    QList<PendingOrderItemCard *> lines() const;

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    QString m_number;
    QWidget *m_head = nullptr;
    QWidget *m_foot = nullptr;
};

// The bills as receipt cards, ordered by their number as text.
class PendingOrderItemListWidget : public QWidget
{
    Q_OBJECT
public:
    PendingOrderItemListWidget(const std::vector<SaleModel> &sales, SaleCallback onPressed, QWidget *parent = nullptr);
    // The numbers in the order shown.
    QStringList order() const { return m_order; }

private:
    QStringList m_order;
};

// The bills as order cards in a masonry grid, the last bill first; floor((window width - 40) / 220)
// columns (at least one), 20 apart, centred.
class PendingOrderItemGridWidget : public QWidget
{
    Q_OBJECT
public:
    PendingOrderItemGridWidget(const std::vector<SaleModel> &sales, SaleCallback onPressed, QWidget *parent = nullptr);

    static int columnsFor(int windowWidth);
    int columns() const { return m_columns; }
    QStringList order() const;
    QList<PendingOrderItemCardWidget *> cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Places the cards; returns the height they take.
    int place(int width, bool move) const;

    QList<PendingOrderItemCardWidget *> m_cards;
    mutable int m_columns = 1;
};

// Every open bill of the outlet on a centred page (800 wide as a list, the window's width as a grid)
// with the bill count and total below; the empty-record notice when there is none.
class TablePlanPendingOrderWidget : public QWidget
{
    Q_OBJECT
public:
    TablePlanPendingOrderWidget(
        const std::vector<SaleModel> &sales, SaleCallback onPressed, bool isGrid, QWidget *parent = nullptr);

    bool isGrid() const { return m_grid; }
    PendingOrderItemGridWidget *grid() const { return m_gridWidget; }
    PendingOrderItemListWidget *list() const { return m_listWidget; }
    QString countText() const { return m_count; }
    QString totalText() const { return m_total; }

private:
    bool m_grid = false;
    PendingOrderItemGridWidget *m_gridWidget = nullptr;
    PendingOrderItemListWidget *m_listWidget = nullptr;
    QString m_count;
    QString m_total;
};
