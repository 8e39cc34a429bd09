#pragma once

#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class LoadingOverlayWidget;
class QVBoxLayout;
class TextWidget;

// One layout of a parked-item or redeem detail: the app bar with the title over the sale's numbers and the
// print button, and under the loading overlay a white column at most 800 wide holding the wide invoice
// from a window of 650, else the narrow one. Making it starts the controller's read of the sale.
class ParkSaleDetailView : public QWidget
{
    Q_OBJECT
public:
    ParkSaleDetailController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    QWidget *body() const { return m_body; }
    QString subtitle() const;
    QWidget *printButton() const { return m_print; }

protected:
    ParkSaleDetailView(ParkSaleDetailController *controller, bool isRedeem, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    QPointer<ParkSaleDetailController> m_controller;
    bool m_isRedeem;
    BackAppBarWidget *m_appBar = nullptr;
    TextWidget *m_subtitle = nullptr;
    QWidget *m_print = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QPointer<QWidget> m_body;
    QString m_drawnShape;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

class ParkItemDetailLargeScreen : public ParkSaleDetailView
{
    Q_OBJECT
public:
    explicit ParkItemDetailLargeScreen(const QString &saleId, QWidget *parent = nullptr);
};

class ParkItemDetailSmallScreen : public ParkSaleDetailView
{
    Q_OBJECT
public:
    explicit ParkItemDetailSmallScreen(const QString &saleId, QWidget *parent = nullptr);
};

class RedeemDetailLargeScreen : public ParkSaleDetailView
{
    Q_OBJECT
public:
    explicit RedeemDetailLargeScreen(const QString &saleId, QWidget *parent = nullptr);
};

class RedeemDetailSmallScreen : public ParkSaleDetailView
{
    Q_OBJECT
public:
    explicit RedeemDetailSmallScreen(const QString &saleId, QWidget *parent = nullptr);
};

// The routes: the large layout on a desktop or tablet screen (600 and more), else the small one. What a
// page brings up, it takes down.
class ParkItemDetailScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit ParkItemDetailScreen(const QString &saleId, QWidget *parent = nullptr);
    ~ParkItemDetailScreen() override;
    ParkSaleDetailView *view() const;

private:
    bool m_ownsController = false;
};

class RedeemDetailScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit RedeemDetailScreen(const QString &saleId, QWidget *parent = nullptr);
    ~RedeemDetailScreen() override;
    ParkSaleDetailView *view() const;

private:
    bool m_ownsController = false;
};
