#pragma once

#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/layouts/responsive_layout.h"
#include "ui/screens/receipt_screens/sale_detail_history_widgets.h"

#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class BottomTabBarWidget;
class LoadingOverlayWidget;
class QVBoxLayout;
class TextWidget;

// The body of the detail's tab: tab 0 the wide invoice from a width of 650, else the narrow one; tab 1
// the sale's history; any other tab nothing.
QWidget *getSaleReceiptWidget(SaleReceiptDetailController *controller, int width = 0, int windowWidth = 0);

// One view of the sale receipt detail: an app bar with the title and the sale's numbers and the window
// menu, the tab's body in a page at most 800 wide under the loading overlay, and the tab bar. Its
// construction starts the controller's load of the sale.
class SaleReceiptDetailViewBase : public QWidget
{
    Q_OBJECT
public:
    SaleReceiptDetailController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BottomTabBarWidget *tabBar() const { return m_tabs; }
    QWidget *body() const { return m_body; }
    QString subtitle() const;

protected:
    SaleReceiptDetailViewBase(const SaleModel &sale, bool large, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    void redrawTitle();
    int bodyWidth() const;

    QPointer<SaleReceiptDetailController> m_controller;
    SaleModel m_sale;
    bool m_large = true;
    BackAppBarWidget *m_appBar = nullptr;
    TextWidget *m_subtitle = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QPointer<QWidget> m_body;
    BottomTabBarWidget *m_tabs = nullptr;
    QString m_drawnShape;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

class SaleReceiptReportDetailLargeScreen : public SaleReceiptDetailViewBase
{
    Q_OBJECT
public:
    explicit SaleReceiptReportDetailLargeScreen(const SaleModel &sale, QWidget *parent = nullptr);
};

class SaleReceiptReportDetailSmallScreen : public SaleReceiptDetailViewBase
{
    Q_OBJECT
public:
    explicit SaleReceiptReportDetailSmallScreen(const SaleModel &sale, QWidget *parent = nullptr);
};

// The route: the large view from 600 wide, the small one below. What this route brings up, it takes down.
class SaleReceiptReportDetailScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit SaleReceiptReportDetailScreen(const SaleModel &sale, QWidget *parent = nullptr);
    ~SaleReceiptReportDetailScreen() override;

    SaleReceiptDetailViewBase *view() const;

private:
    bool m_ownsController = false;
};
