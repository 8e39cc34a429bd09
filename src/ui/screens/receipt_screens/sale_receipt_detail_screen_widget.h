#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class InvoiceCardWidget;
class QScrollArea;
class SaleReceiptDetailController;
class TextWidget;

// The wide invoice of the sale receipt detail: branch and invoice header, customer and invoice
// information (with links to the day's and the shift's report), the lines sorted by status, and, once
// the controller has loaded, the note, totals and payments; a closed or voided sale carries its status
// strip and ribbon. The card is 775 wide on a window wider than 815, the window less 42 from 690, else
// 650, and scrolls sideways in a narrower page.
class SaleReceiptDetailScreenWidget : public QWidget
{
    Q_OBJECT
public:
    SaleReceiptDetailScreenWidget(const QString &customerStatusText, const QColor &saleStatusColor,
        const QColor &customerStatusColor, const QString &saleStatusText, int windowWidth, QWidget *parent = nullptr);

    static int cardWidth(int windowWidth);

    SaleReceiptDetailController *controller() const { return m_controller; }
    InvoiceCardWidget *card() const { return m_card; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildCustomerAndInformation(QWidget *parent);
    QWidget *buildLines(QWidget *parent);
    QWidget *buildNoteAndTotals(QWidget *parent);

    QPointer<SaleReceiptDetailController> m_controller;
    QString m_customerStatusText;
    QColor m_saleStatusColor;
    QColor m_customerStatusColor;
    QString m_saleStatusText;
    InvoiceCardWidget *m_card = nullptr;
    QScrollArea *m_scroll = nullptr;
};

// The customer block shared by both invoices: "customer", the customer with its status chip, and the
// phone when there is one.
QWidget *invoiceCustomerBlock(const QString &statusText, const QColor &statusColor, QWidget *parent);
// The payment rows under the totals of either invoice.
void addInvoicePaymentRows(class QVBoxLayout *column, bool wide, int valueInset, QWidget *parent);
