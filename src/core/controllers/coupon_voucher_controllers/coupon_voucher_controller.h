#pragma once

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_list_controller.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QCoroTask>
#include <QString>
#include <vector>

// The coupon voucher page: its tabs, app bar and window menu, and the coupon tab's list of top-ups with
// totals, date filter, keyword search and scanning. The refund and deleted tabs share its busy flag and
// keyword.
class CouponVoucherController : public CouponVoucherListController
{
    Q_OBJECT
public:
    // Material Icons "sync", the synchronize entry of the window menu.

    CouponVoucherController();
    ~CouponVoucherController() override;

    Observable<bool> isLoading { false };
    Observable<bool> isShowSearch { false };
    Observable<QString> title { QStringLiteral("coupon") };
    Observable<QString> keyword;
    // The search field reports its focus here itself (whichever drawing of the bar it belongs to); scans are
    // ignored while it has it.
    FocusNode searchFocus;
    Observable<int> currentIndex { 0 };
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<int> totalDeletedCoupon { 0 };
    Observable<bool> isHideFilter { false };
    Observable<bool> isCouponLoaded { false };
    Observable<bool> isRefundLoaded { false };
    Observable<bool> isDeletedLoaded { false };

    void onInit() override;
    // The refund and deleted tabs go with the page.
    void onClose() override;
    QCoro::Task<void> onInitState();
    void loadPopupMenuItem();
    QCoro::Task<void> onCurrentIndexSelected(int index);

    // --- search, scan, open, print and window menu (coupon_voucher_controller_actions.cpp)
    void onShowSearchPressed();
    QCoro::Task<void> onSearchValueChange(QString text);
    void onSearchKeyboardShow();
    // The phone "filter" action: the picker of the tab shown, applied at once.
    void onDatePickerFilter();
    void onBarcodeScanned(const QString &code);
    QCoro::Task<void> _onBarcodeScannedFind(QString code);
    QCoro::Task<void> onTransactionPressed(CouponVoucherTransactionModel transaction);
    QCoro::Task<void> onAddCouponVoucherPressed(QString code);
    QCoro::Task<void> onPrintPressed(CouponVoucherTransactionModel transaction);
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);

protected:
    Observable<bool> &busy() override { return isLoading; }
    QString keywordText() const override { return keyword(); }
    bool isDeletedList() const override { return false; }
    void takeSummary(const Json &summary) override;

private:
    quint64 m_scanSeq = 0;
};
