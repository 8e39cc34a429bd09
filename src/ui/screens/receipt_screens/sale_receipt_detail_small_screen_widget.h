#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QPointer>
#include <QWidget>

class InvoiceCardWidget;
class QScrollArea;
class SaleReceiptDetailController;

// One line of the narrow invoice: name (struck through in red when deleted), quantity times price with
// its discount, modifiers, free pill, park and note lines, and the amount at the right.
class SaleProductItemSmallScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleProductItemSmallScreenWidget(const SaleProductModel &line, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The narrow invoice: the wide one's content in a single column, the balance as it comes (negative
// included), and the totals drawn whatever the controller is doing.
class SaleReceiptDetailSmallScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleReceiptDetailSmallScreenWidget(QWidget *parent = nullptr);

    SaleReceiptDetailController *controller() const { return m_controller; }
    InvoiceCardWidget *card() const { return m_card; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QPointer<SaleReceiptDetailController> m_controller;
    InvoiceCardWidget *m_card = nullptr;
    QScrollArea *m_scroll = nullptr;
};
