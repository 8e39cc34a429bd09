#pragma once

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/layouts/desktop_responsive_view.h"

#include <QPointer>
#include <QWidget>

class BottomTabBarWidget;
class CustomerAppBarActionButtonWidget;
class LoadingOverlayWidget;
class QHBoxLayout;
class QMenu;
class TextFieldSearchWidget;

// The app bar of the coupon voucher page: back arrow and title, the search field, and the actions of the
// tab shown (search, add, filter, reload) with the window menu.
class CouponVoucherAppBarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherAppBarWidget(bool large, QWidget *parent = nullptr);
    TextFieldSearchWidget *searchField() const;
    // The action with this tooltip key ("search", "add", "filter", "reload_data", "more"); null when hidden.
    CustomerAppBarActionButtonWidget *action(const QString &key) const;
    QMenu *buildPopupMenu();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<CouponVoucherController> m_controller;
    bool m_large;
    QPointer<QWidget> m_content;
    CoalescedCall m_call { this, [this] { rebuild(); } };
};

// One layout of the coupon voucher page: the app bar, the busy overlay over the filter column (large) and
// the body of the tab shown, and the bottom tab bar.
class CouponVoucherLargScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherLargScreen(bool large, QWidget *parent = nullptr);
    CouponVoucherController *controller() const { return m_controller; }
    CouponVoucherAppBarWidget *appBar() const { return m_appBar; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BottomTabBarWidget *tabs() const { return m_tabs; }
    QWidget *tabBody() const { return m_body; }
    QWidget *filterColumn() const { return m_filter; }

private:
    void rebuildBody();

    QPointer<CouponVoucherController> m_controller;
    bool m_large;
    CouponVoucherAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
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
