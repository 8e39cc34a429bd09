#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
struct SaleModel;
class ReportDetailController;
class SaleReceiptReportCardWidget;

// The receipts tab of the report detail: without the receipts permission only the refusal text; else the
// four totals, the receipts with their status and sale-type dropdowns, the FOC receipts and the deleted
// ones. A receipt card opens that sale's detail. One row of tiles and card panels from a window 800 wide;
// two rows of tiles and flat panels below.
class SaleReceiptWorkingDayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleReceiptWorkingDayWidget(QWidget *parent = nullptr);

    // The cards of the panel with this title key ("sale_receipt", "foc_sale_receipt", "deleted_sale_receipt").
    QList<SaleReceiptReportCardWidget *> cards(const QString &panelKey) const;
    // The panels drawn, by title key.
    QStringList panelKeys() const;

    // Pushes the detail of the sale.
    static void openSale(const SaleModel &sale);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    QPointer<ReportDetailController> m_controller;
    QVBoxLayout *m_layout = nullptr;
    QString m_drawn;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};
