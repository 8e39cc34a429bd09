#pragma once

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_order_item_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QWidget>

class BarcodeListener;
class LoadingOverlayWidget;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;
class SaleAppBarActionButtonWidget;
class SaleDurationWidget;
class SaleInformationWidged;
class SaleOrderItemLayoutWidget;
class SaleSummaryDataWidget;
class TapSurface;
class TextWidget;

// The phone's bill page: the bill's title and actions (new bill, switch, hold, print or cancel print, quick
// payment, more options) over the order-new-item strip with the bill discount, the check-in time with the
// check-out button, the heading, the lines with their option buttons, the totals and the pay bar (payment,
// and submit in table mode). It registers the sale controller when it is the first page of the sale (a saved
// bill opened from a phone: the controller reads the route arguments) and borrows the live one otherwise.
// While it is shown, a barcode scanner's burst of keys becomes one code search.
class SaleOrderItemScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleOrderItemScreen(QWidget *parent = nullptr);
    ~SaleOrderItemScreen() override;

    SaleController *controller() const { return m_controller; }
    TapSurface *closeButton() const { return m_close; }
    // The title's lines ("New " or "#" and the number, then the sale type); empty while busy.
    QStringList titleTexts() const;
    const QList<TextWidget *> &titleWidgets() const { return m_titleTexts; }
    // The app-bar buttons shown, in order (not the more-options button).
    QList<SaleAppBarActionButtonWidget *> actionButtons() const { return m_actionButtons; }
    QStringList actionKeys() const;
    SaleAppBarActionButtonWidget *actionButton(const QString &labelKey) const;
    SaleAppBarActionButtonWidget *moreButton() const { return m_moreButton; }
    QMenu *openMoreOptions();

    TapSurface *orderNewItemStrip() const { return m_orderNewItem; }
    QString orderNewItemText() const;
    TapSurface *discountButton() const { return m_discount; }
    SaleDurationWidget *duration() const { return m_duration; }
    TapSurface *checkOutButton() const { return m_checkOut; }
    QString checkOutText() const;
    SaleInformationWidged *information() const { return m_information; }
    SaleOrderItemLayoutWidget *lines() const { return m_lines; }
    SaleSummaryDataWidget *summary() const { return m_summary; }
    QWidget *payBar() const { return m_payBar; }
    TapSurface *paymentArea() const { return m_payment; }
    TapSurface *submitArea() const { return m_submit; }
    QStringList paymentTexts() const;
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BarcodeListener *barcodeListener() const { return m_barcode; }

Q_SIGNALS:
    // A scanned code, handed on while the controller's scanning is on.
    void codeScanned(const QString &code);

private:
    void rebuildAppBar();
    void rebuildBody();
    void addOrderNewItemRow(QVBoxLayout *col);
    void addCheckInRow(QVBoxLayout *col);
    void addPayBar(QVBoxLayout *col);
    void onClosePressed();
    void onBarcodeScanned(const QString &code);

    PageController<SaleController> m_controller;
    PageController<SaleOrderItemController> m_orderItems;
    BarcodeListener *m_barcode = nullptr;
    QHBoxLayout *m_barRow = nullptr;
    TapSurface *m_close = nullptr;
    QList<TextWidget *> m_titleTexts;
    QList<SaleAppBarActionButtonWidget *> m_actionButtons;
    SaleAppBarActionButtonWidget *m_moreButton = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_body = nullptr;
    TapSurface *m_orderNewItem = nullptr;
    TextWidget *m_orderNewItemText = nullptr;
    TapSurface *m_discount = nullptr;
    SaleDurationWidget *m_duration = nullptr;
    TapSurface *m_checkOut = nullptr;
    TextWidget *m_checkOutText = nullptr;
    SaleInformationWidged *m_information = nullptr;
    SaleOrderItemLayoutWidget *m_lines = nullptr;
    SaleSummaryDataWidget *m_summary = nullptr;
    QWidget *m_payBar = nullptr;
    TapSurface *m_payment = nullptr;
    QList<TextWidget *> m_paymentTexts;
    TapSurface *m_submit = nullptr;
    int m_lastSelected = -1;
    CoalescedCall m_appBarCall { this, [this] { rebuildAppBar(); } };
    CoalescedCall m_bodyCall { this, [this] { rebuildBody(); } };
};
