#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class InvoiceCardWidget;
class ParkSaleDetailController;
class QScrollArea;

// The wide invoice of a parked or redeemed sale: the branch and invoice header, the customer and the
// invoice information with the report links, the lines (six columns; three for redeem), the note, the
// audit lines, and the status strip and ribbon while the sale is not open. The card is 775 wide on a
// window wider than 815, the window less 42 from 690, else 650, and scrolls sideways in a narrower page.
class ParkItemDetailScreenWidget : public QWidget
{
    Q_OBJECT
public:
    ParkItemDetailScreenWidget(ParkSaleDetailController *controller, const SaleModel &sale,
        const QString &customerStatusText, const QColor &statusColor, const QColor &customerStatusColor,
        const QString &statusText, int windowWidth, QWidget *parent = nullptr);

    InvoiceCardWidget *card() const { return m_card; }

protected:
    ParkItemDetailScreenWidget(ParkSaleDetailController *controller, const SaleModel &sale,
        const QString &customerStatusText, const QColor &statusColor, const QColor &customerStatusColor,
        const QString &statusText, int windowWidth, bool isRedeem, QWidget *parent);

private:
    QWidget *buildLines(const SaleModel &sale, bool isRedeem, QWidget *parent);
    InvoiceCardWidget *m_card = nullptr;
};

class RedeemDetailScreenWidget : public ParkItemDetailScreenWidget
{
    Q_OBJECT
public:
    RedeemDetailScreenWidget(ParkSaleDetailController *controller, const SaleModel &sale,
        const QString &customerStatusText, const QColor &statusColor, const QColor &customerStatusColor,
        const QString &statusText, int windowWidth, QWidget *parent = nullptr);
};

// The narrow invoice: the same card in one column, one line item per line.
class ParkItemDetailSmallScreenWidget : public QWidget
{
    Q_OBJECT
public:
    ParkItemDetailSmallScreenWidget(
        ParkSaleDetailController *controller, const SaleModel &sale, QWidget *parent = nullptr);
    InvoiceCardWidget *card() const { return m_card; }

protected:
    ParkItemDetailSmallScreenWidget(
        ParkSaleDetailController *controller, const SaleModel &sale, bool isRedeem, QWidget *parent);

private:
    InvoiceCardWidget *m_card = nullptr;
};

class RedeemDetailSmallScreenWidget : public ParkItemDetailSmallScreenWidget
{
    Q_OBJECT
public:
    RedeemDetailSmallScreenWidget(
        ParkSaleDetailController *controller, const SaleModel &sale, QWidget *parent = nullptr);
};

// One redeemed line of the narrow redeem invoice: the name with its portion, the quantity, the free label,
// the park lines and the notes; no price, amount, modifiers or discount.
class RedeemProductItemSmallScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RedeemProductItemSmallScreenWidget(const SaleProductModel &line, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
