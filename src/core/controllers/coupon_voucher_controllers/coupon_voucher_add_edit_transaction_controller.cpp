/*
 * Loads or creates a coupon voucher, lets its top-ups be added, changed and removed, and keeps the
 * total balance in step. A saved voucher is read twice, once whole and once limited to the list's
 * dates. Rows within the dates live in couponVoucher and the rest in m_otherTransactions.
 * everyTransaction() joins the two for the balance and the guards, so hidden rows count as well.
 * Changes to rows go through scheduleRedraw(), which recomputes the total once per turn of the
 * event loop. On closing, isChanged decides whether the voucher list is reloaded.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_dates.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/reads/coupon_voucher_read.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/writes/record_write.h"
#include "core/writes/records/voucher_check.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {
// A missing id and an empty id mean the same: new vouchers and top-ups carry uuid::kEmpty until
// the server stores them.
bool isUnsaved(const std::optional<QString> &id)
{
    return !id || uuid::isEmpty(*id);
}

// The expiry moment itself is already too late: a top-up expiring at 10:00 is expired when now is
// 10:00.
bool isUsedOrExpired(const CouponVoucherTransactionModel &t, const DateTime &now)
{
    // Without an expiry date a top-up counts as expired here.
    return t.is_used == true || !t.transaction_expiry_date || !(now < *t.transaction_expiry_date);
}

} // namespace

// An empty id becomes uuid::kEmpty, which leads onInitState() to create a voucher instead of
// reading one. Inside the initializer the name couponVoucherId means the parameter, not the
// member.
CouponVoucherAddEditTransactionController::CouponVoucherAddEditTransactionController(
    const QString &couponNumber, const QString &couponVoucherId)
    : couponVoucherId(couponVoucherId.isEmpty() ? uuid::kEmpty : couponVoucherId), initialCouponNumber(couponNumber)
{
}

CouponVoucherAddEditTransactionController::~CouponVoucherAddEditTransactionController() = default;

void CouponVoucherAddEditTransactionController::onInit()
{
    Controller::onInit();
    isLoading = true;
    isChanged = false;
    onInitState();
}

void CouponVoucherAddEditTransactionController::onClose()
{
    if (isChanged())
        refreshVoucherList();
    Controller::onClose();
}

void CouponVoucherAddEditTransactionController::refreshVoucherList()
{
    // The list page may not be registered, in which case there is nothing to refresh.
    if (auto *list = Registry::instance().find<CouponVoucherController>())
        list->couponVoucherOnRefresh();
}

bool CouponVoucherAddEditTransactionController::isSavedVoucher() const
{
    return !isUnsaved(couponVoucher().id);
}

// Runs as a coroutine that onInit does not await, so isLoading covers the time until the last
// line. After each wait the page may be gone, which is why self is tested before any member is
// used.
QCoro::Task<void> CouponVoucherAddEditTransactionController::onInitState()
{
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    const QString id = couponVoucherId();
    if (uuid::isEmpty(id)) {
        _createNewTransaction(true);
    } else {
        auto *list = Registry::instance().find<CouponVoucherController>();
        // The rows shown follow the dates chosen on the list page; without that page both ends
        // fall on the working date.
        const DateTime from = list ? list->fromDate() : coupon_voucher_dates::workingDate();
        const DateTime to = list ? list->toDate() : coupon_voucher_dates::workingDate();
        CouponVoucherRead whole;
        CouponVoucherRead shown;
        // A save of this voucher another page kept with its outcome unknown is read back and told first, so that the
        // page shows what the server holds.
        CouponVoucherModel voucher;
        // Only the id is filled in: this model serves to recognise kept posts that belong to the
        // voucher.
        voucher.id = id;
        auto settling = record_write::settleOthers<CouponVoucherModel>(
            QString::fromUtf16(voucher_check::kKind), m_formKey, translate(QStringLiteral("coupon")),
            voucher_check::findKept,
            [voucher](const unsettled::Post &post) { return voucher_check::isOfVoucher(post, voucher); },
            [self](const unsettled::Post &, const CouponVoucherModel &) {
                // A settled save changed what the list should show, so closing this page must
                // reload it.
                if (self)
                    self->isChanged = true;
            },
            voucher_check::readsAsPost);
        co_await settling;
        if (!self)
            co_return;
        // The id goes into the query unquoted, so only an id is read.
        if (API::isSafeId(id)) {
            const QString key = coupon_voucher_read::wholePath(id);
            // Every top-up of the voucher, whatever the list's dates: the balance written back, the top-up
            // ceiling and the delete guard must count them all.
            auto readingWhole = coupon_voucher_read::read(key);
            whole = co_await readingWhole;
            if (!self)
                co_return;
            // Carried over so that a failed first read still has its message for the warning
            // below; the second read replaces it along with the rest of shown.
            shown.message = whole.message;
            if (whole.voucher) {
                auto reading = coupon_voucher_read::read(key + QStringLiteral("($filter=working_date ge ")
                    + App::systemDateFormat(from) + QStringLiteral("  and working_date le ") + App::systemDateFormat(to)
                    + QStringLiteral(")"));
                shown = co_await reading;
                if (!self)
                    co_return;
            }
        }
        // shown.voucher can be set only after whole.voucher was found, so whole.voucher may be
        // dereferenced in this branch.
        if (shown.voucher) {
            m_loadedTransactions = whole.voucher->get_coupon_vouchers();
            // Must come before _getTotalBalance(), which counts m_otherTransactions too; the other
            // way round the total would miss the top-ups outside the dates.
            keepOtherTransactions(whole.voucher->get_coupon_vouchers(), shown.voucher->get_coupon_vouchers());
            couponVoucher = *shown.voucher;
            couponVoucher.raw().total_balance = _getTotalBalance();
            couponVoucher.refresh();
            title = translate(QStringLiteral("coupon")) + QStringLiteral(": ")
                + App::getValueCouponCodeFormat(shown.voucher->coupon_number);
        } else {
            // Blocks _createNewTransaction() and canAddNewTransaction(), so no top-up is put on a
            // voucher that was not read.
            m_loadFailed = true;
            App::warning(translate(QStringLiteral("coupon")), translate(shown.message));
        }
    }
    couponNumber = isSavedVoucher() ? couponVoucher().coupon_number.value_or(QString()) : initialCouponNumber;
    isLoading = false;
}

// Keeps the rows of all whose id is not among shown: with ids 1, 2, 3 in all and 2 in shown, it
// keeps 1 and 3. A row without an id matches nothing and is kept.
void CouponVoucherAddEditTransactionController::keepOtherTransactions(
    const std::vector<CouponVoucherTransactionModel> &all, const std::vector<CouponVoucherTransactionModel> &shown)
{
    m_otherTransactions.clear();
    for (const CouponVoucherTransactionModel &t : all) {
        const bool isShown = std::any_of(
            shown.begin(), shown.end(), [&t](const CouponVoucherTransactionModel &s) { return s.id && s.id == t.id; });
        if (!isShown)
            m_otherTransactions.push_back(t);
    }
}

// The pointers lead into couponVoucher and m_otherTransactions, so they hold only until either
// list changes. Use the result at once and don't store it.
std::vector<const CouponVoucherTransactionModel *> CouponVoucherAddEditTransactionController::everyTransaction() const
{
    std::vector<const CouponVoucherTransactionModel *> all;
    for (const CouponVoucherTransactionModel &t : couponVoucher().get_coupon_vouchers())
        all.push_back(&t);
    for (const CouponVoucherTransactionModel &t : m_otherTransactions)
        all.push_back(&t);
    return all;
}

// Leaves out the two groups that charge an account or a room. The rest is sorted by sort_order, a
// missing one counting as 0: orders 2, none, 1 come out as none, 1, 2. Equal orders keep their
// place in App::paymentTypeList.
std::vector<PaymentTypeModel> CouponVoucherAddEditTransactionController::getPaymentTypes()
{
    std::vector<PaymentTypeModel> types;
    for (const PaymentTypeModel &p : App::paymentTypeList) {
        const QString group = p.payment_type_group.value_or(QString());
        if (group != QStringLiteral("On Account") && group != QStringLiteral("Pay to Room"))
            types.push_back(p);
    }
    std::stable_sort(types.begin(), types.end(), [](const PaymentTypeModel &a, const PaymentTypeModel &b) {
        return a.sort_order.value_or(0) < b.sort_order.value_or(0);
    });
    return types;
}

// Adds a top-up to a copy of the voucher and then puts the copy back. With isNew and an unsaved
// voucher, the voucher itself is first rebuilt with defaults; otherwise its fields are kept.
void CouponVoucherAddEditTransactionController::_createNewTransaction(bool isNew)
{
    if (m_loadFailed)
        return;
    const std::vector<PaymentTypeModel> types = getPaymentTypes();
    CouponVoucherModel voucher = couponVoucher();
    if (isNew && isUnsaved(voucher.id)) {
        voucher = CouponVoucherModel {};
        voucher.id = uuid::kEmpty;
        voucher.unlimited = true;
        voucher.registered_business_branch_id = App::businessBranch.id;
        voucher.registered_business_branch_en = App::businessBranch.business_branch_name_en;
        voucher.registered_business_branch_kh = App::businessBranch.business_branch_name_kh;
        const auto &workingDate = App::currentCashierShift.working_date;
        voucher.registered_date = workingDate;
        // The day count is widened to 64 bits before it is turned into seconds: 30 days give
        // 2,592,000, while a 32-bit product would overflow from 24,856 days on.
        voucher.expiry_date = workingDate.value_or(clock_source::now())
                                  .addSecs(qint64(coupon_voucher_dates::settingDays(77, 1)) * 86400);
    }
    // A top-up must be paid by some payment type; without one none is added.
    if (types.empty()) {
        // The voucher is still published, so a new one has its defaults on the page even though no
        // top-up could be added.
        couponVoucher = voucher;
        App::warning(
            translate(QStringLiteral("payment_type")), translate(QStringLiteral("please_select_a_payment_type")));
        return;
    }
    CouponVoucherTransactionModel t;
    t.id = uuid::kEmpty;
    t.coupon_number = voucher.coupon_number;
    t.coupon_voucher_id = voucher.id;
    t.business_branch_id = App::businessBranch.id;
    t.business_branch_en = App::businessBranch.business_branch_name_en;
    t.business_branch_kh = App::businessBranch.business_branch_name_kh;
    // The top-up has its own expiry, counted from the clock, whereas the voucher's is counted from
    // the shift's working date when there is one.
    t.transaction_expiry_date = coupon_voucher_dates::transactionExpiry(clock_source::now());
    t.outlet_id = App::currentOutlet.id;
    t.outlet_name_en = App::currentOutlet.outlet_name_en;
    t.outlet_name_kh = App::currentOutlet.outlet_name_kh;
    t.station_id = App::currentStation.id;
    t.station_name_en = App::currentStation.station_name_en;
    t.station_name_kh = App::currentStation.station_name_kh;
    t.cash_drawer_id = App::currentCashierShift.cash_drawer_id;
    t.cash_drawer_name = App::currentCashierShift.cash_drawer_name;
    t.working_day_id = App::currentWorkingDay.id;
    t.working_day_number = App::currentWorkingDay.working_day_number;
    t.working_date = App::currentWorkingDay.working_date;
    t.cashier_shift_id = App::currentCashierShift.id;
    t.cashier_shift_number = App::currentCashierShift.cashier_shift_number;
    t.shift_name = App::currentCashierShift.shift_name;
    // The list is sorted, so this is the type with the lowest sort_order.
    const PaymentTypeModel &first = types.front();
    t.payment_type_id = first.id;
    t.payment_type_group = first.payment_type_group;
    t.payment_type_name_en = first.payment_type_name_en;
    t.payment_type_name_kh = first.payment_type_name_kh;
    const CurrencyModel main = App::mainCurrency();
    if (main.id.value_or(0) != 0) {
        t.currency_id = main.id;
        t.currency_name_en = main.currency_name_en;
        t.currency_name_kh = main.currency_name_kh;
        t.currency_format = main.currency_format;
        t.exchange_rate = main.exchange_rate;
        t.change_exchange_rate = main.exchange_rate_input;
        t.symbol = main.symbol;
        t.is_prefix_symbol = main.is_prefix_symbol;
    } else {
        t.currency_id = 1;
        t.currency_name_en = QStringLiteral("NONE");
        t.currency_name_kh = QStringLiteral("NONE");
        t.currency_format = QStringLiteral("#,###.####");
        t.exchange_rate = 1.0;
        t.change_exchange_rate = 1.0;
        t.symbol = QString();
        t.is_prefix_symbol = true;
    }
    voucher.get_coupon_vouchers().push_back(t);
    // Replaces the whole list, so row pointers handed out earlier no longer hold. The total is
    // computed after this line because _getTotalBalance() reads couponVoucher, not the local copy.
    couponVoucher = voucher;
    couponVoucher.raw().total_balance = _getTotalBalance();
    couponVoucher.refresh();
}

// Sums the current balance of top-ups that are neither deleted nor expired; one without an expiry
// date is left out too. Live rows of 10 and 3 beside an expired 5 and a deleted 20 give 13, even
// if the 3 is outside the shown dates. With no top-ups at all, the stored total is returned
// unchanged.
double CouponVoucherAddEditTransactionController::_getTotalBalance() const
{
    const std::vector<const CouponVoucherTransactionModel *> all = everyTransaction();
    if (all.empty())
        return couponVoucher().total_balance;
    const DateTime now = clock_source::now();
    double total = 0.0;
    for (const CouponVoucherTransactionModel *t : all) {
        if (t->is_deleted == true || !t->transaction_expiry_date || !(now < *t->transaction_expiry_date))
            continue;
        total += t->base_current_balance.value_or(0.0);
    }
    return total;
}

// Gives pointers for editing rows in place, valid until the list is replaced or shrinks. Newest
// come first, and a row without a created_date counts as made now, which puts it above rows dated
// in the past. Top-ups outside the shown dates are not included.
std::vector<CouponVoucherTransactionModel *> CouponVoucherAddEditTransactionController::couponVoucherTransactions()
{
    std::vector<CouponVoucherTransactionModel *> rows;
    for (CouponVoucherTransactionModel &t : couponVoucher.raw().get_coupon_vouchers()) {
        if (t.is_deleted != true)
            rows.push_back(&t);
    }
    const DateTime now = clock_source::now();
    std::stable_sort(rows.begin(), rows.end(),
        [&now](const auto *a, const auto *b) { return a->created_date.value_or(now) > b->created_date.value_or(now); });
    return rows;
}

int CouponVoucherAddEditTransactionController::activeTransactionCount() const
{
    return int(couponVoucher().active_coupon_vouchers().size());
}

bool CouponVoucherAddEditTransactionController::showBalance() const
{
    return App::checkUserPermission(QStringLiteral("show_coupon_balance"), std::nullopt, true);
}

bool CouponVoucherAddEditTransactionController::canAddNewTransaction() const
{
    // A top-up is stamped with the current cashier shift, so one must be open before any can be
    // added.
    return !m_loadFailed && !isUnsaved(App::currentCashierShift.id)
        && App::checkUserPermission(QStringLiteral("top_up_coupon_voucher"), std::nullopt, true);
}

bool CouponVoucherAddEditTransactionController::hasUsedOrExpired() const
{
    const DateTime now = clock_source::now();
    for (const CouponVoucherTransactionModel *t : everyTransaction()) {
        if (t->is_deleted != true && isUsedOrExpired(*t, now))
            return true;
    }
    return false;
}

// The number is fixed once the voucher is saved, or once a live top-up has been used or has
// expired.
bool CouponVoucherAddEditTransactionController::couponNumberReadOnly() const
{
    return hasUsedOrExpired() || isSavedVoucher();
}

// Allowed only while each live top-up is unused, unexpired and made in the current cashier shift.
// One top-up from an earlier shift is enough to refuse, also when it lies outside the shown dates.
bool CouponVoucherAddEditTransactionController::canDeleteCoupon() const
{
    if (!isSavedVoucher() || hasUsedOrExpired())
        return false;
    const QString shift = App::currentCashierShift.id.value_or(uuid::kEmpty);
    for (const CouponVoucherTransactionModel *t : everyTransaction()) {
        if (t->is_deleted != true && t->cashier_shift_id.value_or(uuid::kEmpty) != shift)
            return false;
    }
    return App::checkUserPermission(QStringLiteral("delete_coupon_voucher"), std::nullopt, true);
}

void CouponVoucherAddEditTransactionController::onCouponNumberChanged(const QString &text)
{
    couponNumber = text;
}

void CouponVoucherAddEditTransactionController::onCouponNumberKeyboardPressed()
{
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("coupon_number")),
        [self](const QString &text) {
            // The keyboard may answer after the page has closed, so the text is dropped when self
            // is gone.
            if (self)
                self->couponNumber = text;
        },
        couponNumber());
}

void CouponVoucherAddEditTransactionController::onAddNewTransactionPressed()
{
    _createNewTransaction();
    couponVoucher.refresh();
}

// Gathers changes into one recount: three edits in the same turn of the event loop cause a single
// refresh. Passing this as the timer's context cancels the call if the page is destroyed first.
void CouponVoucherAddEditTransactionController::scheduleRedraw()
{
    if (m_redrawScheduled)
        return;
    m_redrawScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so a change that the refresh itself sets off can schedule
        // another round.
        m_redrawScheduled = false;
        couponVoucher.raw().total_balance = _getTotalBalance();
        couponVoucher.refresh();
    });
}

void CouponVoucherAddEditTransactionController::onValueTransactionChanged(CouponVoucherTransactionModel &)
{
    scheduleRedraw();
}

// An unsaved row is erased from the list, while a saved one stays in it and is left out of the
// rows and the total by its is_deleted flag.
void CouponVoucherAddEditTransactionController::onDeleteTransactionPressed(CouponVoucherTransactionModel &transaction)
{
    auto &all = couponVoucher.raw().get_coupon_vouchers();
    // The transaction is gone from the list after this, so nothing reads it later.
    const bool unsaved = isUnsaved(transaction.id);
    if (unsaved) {
        const CouponVoucherTransactionModel *gone = &transaction;
        // Rows are compared by address because unsaved top-ups share the same empty id; comparing
        // ids would erase them all.
        all.erase(std::remove_if(all.begin(), all.end(), [gone](const auto &t) { return &t == gone; }), all.end());
    }
    couponVoucher.raw().total_balance = _getTotalBalance();
    // The rows point into the list that just shrank: they are told at once.
    if (unsaved)
        couponVoucher.refresh();
    scheduleRedraw();
}
