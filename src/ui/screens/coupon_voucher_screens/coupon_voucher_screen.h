#pragma once

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"
#include "ui/screens/home_screens/list_page_frame.h"

#include <QPointer>
#include <QWidget>

class BottomTabBarWidget;
class CustomerAppBarActionButtonWidget;
class QHBoxLayout;
class QMenu;

// The app bar of the coupon voucher page: back arrow and title, the search field, and the actions of the
// tab shown (search, add, filter, reload) with the window menu.
class CouponVoucherAppBarWidget : public ListPageAppBarWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherAppBarWidget(bool large, QWidget *parent = nullptr);
    // The action with this tooltip key ("search", "add", "filter", "reload_data", "more"); null when hidden.
    CustomerAppBarActionButtonWidget *action(const QString &key) const;
    QMenu *buildPopupMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    QWidget *draw(bool large) override;
    // The layout is chosen by the page, not by the window.
    bool wideNow() const override { return m_large; }

private:
    QPointer<CouponVoucherController> m_controller;
    bool m_large;
};

// One layout of the coupon voucher page: the app bar, the busy overlay over the filter column (large) and
// the body of the tab shown, and the bottom tab bar.
class CouponVoucherLargScreen : public ListPageFrame
{
    Q_OBJECT
public:
    explicit CouponVoucherLargScreen(bool large, QWidget *parent = nullptr);
    CouponVoucherController *controller() const { return m_controller; }
    CouponVoucherAppBarWidget *appBar() const { return m_appBar; }
    BottomTabBarWidget *tabs() const { return m_tabs; }
    QWidget *tabBody() const { return m_body; }
    QWidget *filterColumn() const { return m_filter; }

private:
    void rebuildBody();

    QPointer<CouponVoucherController> m_controller;
    bool m_large;
    CouponVoucherAppBarWidget *m_appBar = nullptr;
    QHBoxLayout *m_row = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_filter;
    BottomTabBarWidget *m_tabs = nullptr;
    CoalescedCall m_bodyCall { this, [this] { rebuildBody(); } };
};

// The coupon voucher route: large from 800 logical pixels, phone below. It registers the page's
// controller and, when it was the first to, removes it when it goes.
class CouponVoucherScreen : public DesktopResponsiveView
{
    Q_OBJECT
public:
    explicit CouponVoucherScreen(QWidget *parent = nullptr);
    CouponVoucherController *controller() const { return m_controller.get(); }
    CouponVoucherLargScreen *view() const { return qobject_cast<CouponVoucherLargScreen *>(currentView()); }

private:
    PageController<CouponVoucherController> m_controller { this, false };
};
