#pragma once

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_order_item_controller.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QWidget>

class BarcodeListener;
class SaleLargeScreen;
class SaleSmallScreen;

// The order-taking page: registers the sale controller (its start reads the route arguments) and shows the
// desktop layout from a window 800 wide, the phone layout below, choosing again on every resize with the
// same controller. While it lives, a barcode scanner's burst of keys becomes one code search.
class SaleScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleScreen(QWidget *parent = nullptr);
    ~SaleScreen() override;

    SaleController *controller() const { return m_controller; }
    // The desktop layout, when it is the one shown.
    SaleLargeScreen *largeScreen() const;
    // The phone layout (its menu page), when it is the one shown.
    SaleSmallScreen *smallScreen() const;
    QWidget *view() const { return m_view; }
    BarcodeListener *barcodeListener() const { return m_barcode; }

Q_SIGNALS:
    // A scanned code, handed on while the controller's scanning is on.
    void codeScanned(const QString &code);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose();
    void onBarcodeScanned(const QString &code);

    PageController<SaleController> m_controller;
    PageController<SaleOrderItemController> m_orderItems;
    QPointer<QWidget> m_view;
    bool m_large = false;
    BarcodeListener *m_barcode = nullptr;
};
