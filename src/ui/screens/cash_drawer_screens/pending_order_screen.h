#pragma once

#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"

#include <QPointer>
#include <QStackedLayout>
#include <QString>
#include <QWidget>

class BackAppBarWidget;
class SaleReceiptReportCardWidget;
class UIPageCenterWidget;
class QVBoxLayout;

// The open bills of the cash drawer, one receipt card each (or the empty notice), redrawn from the
// controller's once-a-second read while the page lives. A tap opens the bill in the sale screen. At 339
// logical pixels wide or less the page shows its app bar alone.
class PendingOrderScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PendingOrderScreenWidget(bool isPhoneScreen, QWidget *parent = nullptr);
    ~PendingOrderScreenWidget() override;

    bool isPhoneScreen() const { return m_isPhoneScreen; }
    PendingOrderController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    QWidget *body() const;
    QList<SaleReceiptReportCardWidget *> cards() const;
    bool isEmptyShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Draws the controller's bills when they differ from the ones drawn.
    void redraw();

    bool m_isPhoneScreen = false;
    QPointer<PendingOrderController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QString m_drawn;
    bool m_everDrawn = false;
};

// The route of the pending-order buttons: the large page from a width of 800, else the phone one. The
// controller is the live one; what this route brings up, it takes down.
class PendingOrderScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PendingOrderScreen(QWidget *parent = nullptr);
    ~PendingOrderScreen() override;

    PendingOrderScreenWidget *currentPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose();

    bool m_ownsController = false;
    QStackedLayout *m_stack = nullptr;
    QPointer<PendingOrderScreenWidget> m_large;
    QPointer<PendingOrderScreenWidget> m_small;
};
