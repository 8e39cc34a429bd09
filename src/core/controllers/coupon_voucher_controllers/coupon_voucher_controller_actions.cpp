// The coupon voucher page's search, scanning, opening and adding vouchers, printing and window menu.

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/list_controllers/search_keyboard.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"

#include <QPointer>

namespace {
// Turns what the user does on the coupon voucher page into refreshes, navigation, printing or a
// sync request. The keyword is kept here for the whole page, and the tab index decides which
// controller reads its list again. A scanned code is looked up on the local API and then goes on
// to onTransactionPressed() or onAddCouponVoucherPressed(). Methods that use the controller after
// a wait hold a QPointer to it, because the page may be closed meanwhile. The helper below takes a
// day or shift as open only when its id is present, not empty and not uuid::kEmpty.
bool isOpen(const std::optional<QString> &id)
{
    return id && !id->isEmpty() && *id != uuid::kEmpty;
}
} // namespace

void CouponVoucherController::onShowSearchPressed()
{
    isShowSearch = !isShowSearch();
    // Hiding the search also drops its text, so the list does not stay filtered by a keyword the
    // user can no longer see.
    if (!isShowSearch())
        onSearchValueChange(QString());
}

QCoro::Task<void> CouponVoucherController::onSearchValueChange(QString text)
{
    // Stored before any refresh, because the deleted list reads it back through keywordText()
    // while it builds its query.
    keyword = text;
    if (currentIndex() == 0) {
        // The other two tabs still hold rows read with the old keyword, so they are marked as not
        // loaded; only the tab in view is read now.
        isRefundLoaded = false;
        isDeletedLoaded = false;
        auto refresh = couponVoucherOnRefresh();
        co_await refresh;
    } else if (currentIndex() == 1) {
        isCouponLoaded = false;
        isDeletedLoaded = false;
        // The tab's controller may not be registered; then nothing is read, but the flags above
        // are cleared all the same.
        if (auto *refund = Registry::instance().find<CouponVoucherRefundController>()) {
            auto refresh = refund->couponVoucherOnRefresh();
            co_await refresh;
        }
    } else {
        // Every index other than 0 and 1 is handled as the deleted tab.
        isCouponLoaded = false;
        isRefundLoaded = false;
        if (auto *deleted = Registry::instance().find<CouponVoucherDeletedController>()) {
            auto refresh = deleted->couponVoucherOnRefresh();
            co_await refresh;
        }
    }
}

void CouponVoucherController::onSearchKeyboardShow()
{
    search_keyboard::show(this, keyword(), [this](const QString &text) { onSearchValueChange(text); });
}

void CouponVoucherController::onDatePickerFilter()
{
    // Index 1 opens no picker from here. Passing true applies the range as soon as the picker
    // closes.
    if (currentIndex() == 0) {
        showDatePicker(true);
    } else if (currentIndex() != 1) {
        if (auto *deleted = Registry::instance().find<CouponVoucherDeletedController>())
            deleted->showDatePicker(true);
    }
}

void CouponVoucherController::onBarcodeScanned(const QString &code)
{
    // A code is ignored while the page is busy, and also while the search field has the focus.
    if (isLoading() || searchFocus.hasFocus())
        return;
    _onBarcodeScannedFind(code);
    // An older search is cleared so it does not hide the scanned voucher. When the lookup finds
    // several rows, it sets the keyword again, this time to the scanned code.
    if (!keyword().isEmpty()) {
        keyword = QString();
        onSearchValueChange(QString());
    }
}

QCoro::Task<void> CouponVoucherController::_onBarcodeScannedFind(QString code)
{
    QPointer<CouponVoucherController> self(this);
    // Numbers the scans so that only the newest reply counts. If scan 2 starts while scan 1 waits,
    // the reply to scan 1 finds m_scanSeq at 2 and stops, leaving isLoading to scan 2.
    const quint64 seq = ++m_scanSeq;
    isLoading = true;
    // Newest first, so the front row is the latest transaction. The code is encoded because a
    // character such as & would otherwise start a new query parameter.
    const QString query = QStringLiteral("CouponVoucherTransaction?$orderby=created_date desc &only_code=true")
        + QStringLiteral("&keyword=") + API::encodeQueryValue(code) + QStringLiteral("&$filter=is_deleted eq false");
    auto reading = API::ODATA_GET(App::localApi, query);
    const ODATAGETResponse r = co_await reading;
    // A later scan has taken this one's place.
    if (!self || seq != m_scanSeq)
        co_return;
    if (r.isSuccess && r.value) {
        std::optional<std::vector<CouponVoucherTransactionModel>> rows;
        // A reply that cannot be read leaves `rows` without a value, which differs from an empty
        // list: an empty list opens the add page, an unreadable reply opens nothing.
        try {
            rows = json::toList<CouponVoucherTransactionModel>(*r.value, "CouponVoucherTransaction");
        } catch (const JsonError &) {
            rows.reset();
        }
        if (rows) {
            // With three matches the newest is opened and the list is filtered by the code, so the
            // other two can be found there. One match is just opened, and no match offers the code
            // for a new voucher.
            if (rows->size() >= 2) {
                onTransactionPressed(rows->front());
                keyword = code;
                onSearchValueChange(code);
            } else if (rows->size() == 1) {
                onTransactionPressed(rows->front());
            } else {
                onAddCouponVoucherPressed(code);
            }
        }
    }
    // The newest scan also gets here after a failed read, so the page does not stay busy.
    isLoading = false;
}

// The transaction is taken by value because the scan does not wait for this coroutine, and the
// rows it came from may be gone before the snack bar has closed.
QCoro::Task<void> CouponVoucherController::onTransactionPressed(CouponVoucherTransactionModel transaction)
{
    QPointer<CouponVoucherController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Opening an existing voucher needs the same permission as adding one. The port is tested
    // before ui_port::get() is used.
    if (!self || !App::checkUserPermission(QStringLiteral("add_coupon_voucher")) || !ui_port::isInstalled())
        co_return;
    QVariantMap args;
    args.insert(coupon_voucher_routes::argCouponVoucherId, transaction.coupon_voucher_id.value_or(QString()));
    args.insert(coupon_voucher_routes::argCouponNumber, transaction.coupon_number.value_or(QString()));
    ui_port::get().navigate(coupon_voucher_routes::addEditTransaction, args);
}

QCoro::Task<void> CouponVoucherController::onAddCouponVoucherPressed(QString code)
{
    QPointer<CouponVoucherController> self(this);
    // The working day is checked before the cashier shift, so when both are missing the user is
    // told about the day only.
    if (!isOpen(App::currentWorkingDay.id)) {
        App::warning(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue")));
        co_return;
    }
    if (!isOpen(App::currentCashierShift.id)) {
        App::warning(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        co_return;
    }
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self || !App::checkUserPermission(QStringLiteral("add_coupon_voucher")) || !ui_port::isInstalled())
        co_return;
    QVariantMap args;
    // The id stays empty because there is no voucher yet; only the code is handed over.
    args.insert(coupon_voucher_routes::argCouponVoucherId, QString());
    args.insert(coupon_voucher_routes::argCouponNumber, code);
    ui_port::get().navigate(coupon_voucher_routes::addEditTransaction, args);
}

QCoro::Task<void> CouponVoucherController::onPrintPressed(CouponVoucherTransactionModel transaction)
{
    QPointer<CouponVoucherController> self(this);
    isLoading = true;
    // The request is made before the wait and its result is taken up after it. With a print of
    // five seconds the page is busy for one second, and a failure is still reported at the end.
    auto printing = locator().get<ISaleService>().onPrintCouponVoucherReceipt(transaction);
    // The overlay keeps the page for one second whatever the request does.
    auto waiting = clock_source::current().sleep(std::chrono::seconds(1));
    co_await waiting;
    // Only the flag needs the controller; the report below goes on even when the page has been
    // closed.
    if (self)
        isLoading = false;
    // A receipt that never reached the watcher folder or the server is not passed over in silence.
    auto reporting = PrintRequest::reportFailure(std::move(printing));
    co_await reporting;
}

QCoro::Task<void> CouponVoucherController::onPopupSelected(PopupMenuItemModel item)
{
    QPointer<CouponVoucherController> self(this);
    const QString key = item.key.value_or(QString());
    // Other keys, including a missing one that was read as empty text, go to the shared window
    // menu.
    if (key == QStringLiteral("synchronize")) {
        isLoading = true;
        auto posting = API::POST(App::localApi, QStringLiteral("SendSyncRequest"));
        const POSTResponse r = co_await posting;
        if (!self)
            co_return;
        if (r.isSuccess)
            App::alert(translate(QStringLiteral("sync_data")), translate(QStringLiteral("sync_request_success")));
        else
            App::error(translate(QStringLiteral("sync_data")), translate(QStringLiteral("sync_data_error")));
        // The list is read again whether the sync request succeeded or not, and the page stays
        // busy until that is done.
        auto refresh = couponVoucherOnRefresh();
        co_await refresh;
        if (self)
            isLoading = false;
    } else {
        window_menu::onPopupSelected(item);
    }
}
