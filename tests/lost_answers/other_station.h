#pragma once

// Another station of the same site, sharing this station's cash drawer, working through the terminal's own pages:
// whatever its save stamps (its station, drawer, day and shift, who changed it and when) is stamped as it would be.
// Its pages are controllers of their own, made for the one change and gone after it; this station's pages keep their
// forms meanwhile.

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/writes/records/customer_check.h"
#include "core/writes/unsettled_posts.h"
#include "fake_clock.h"
#include "lost_answer_page.h"

#include <QCoroTask>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

namespace lost_answer_pages {

inline const QString kOtherStation = QStringLiteral("5a7a7102-0000-4000-8000-0000000000b2");
inline const QString kOtherDrawer = QStringLiteral("cd000002-0000-4000-8000-0000000000b2");

// Runs `work` as the other station: App names that station and its user while it runs, then this station again. This
// station's kept posts stay in its own store meanwhile: they are not the other station's to read back.
inline void asOtherStation(const std::function<void()> &work)
{
    std::vector<unsettled::Post> kept;
    for (const char *kind : { "cash_drawer", "cash_drawer_delete", "cashier_shift", "close_cashier_shift",
             "close_working_day", "counted_cash", "coupon_voucher", "coupon_voucher_delete", "coupon_voucher_refund",
             "customer", "customer_delete", "customer_edit", "expense", "note", "note_delete", "working_day" }) {
        for (unsettled::Post &post : unsettled::all(QString::fromLatin1(kind))) {
            unsettled::drop(post);
            kept.push_back(std::move(post));
        }
    }
    const StationModel mine = App::currentStation;
    const UserModel authUser = App::authUser;
    const QString authUserName = App::authUserName;
    const UserModel expenseUser = App::expenseUser;
    const QString expenseUserName = App::expenseUserName;
    const UserModel drawerUser = App::cashDrawerUser;
    const QString drawerUserName = App::cashDrawerUserName;
    StationModel other = mine;
    other.id = kOtherStation;
    other.station_name_en = QStringLiteral("Bar");
    other.station_name_kh = QStringLiteral("Bar");
    App::currentStation = other;
    // The pages that read the configured station (a period's start or close) stamp the other one too.
    AppController *app = Registry::instance().find<AppController>();
    const std::optional<StationModel> configured = app ? std::optional<StationModel>(app->station()) : std::nullopt;
    if (app)
        app->station = other;
    work();
    // What its page sends after the save (its history, its list read again) reaches the server while it is still the
    // other station: the test may be holding a read of this station's meanwhile, so nothing waits on the whole station.
    QTest::qWait(400);
    App::currentStation = mine;
    if (app && configured)
        app->station = *configured;
    App::authUser = authUser;
    App::authUserName = authUserName;
    App::expenseUser = expenseUser;
    App::expenseUserName = expenseUserName;
    App::cashDrawerUser = drawerUser;
    App::cashDrawerUserName = drawerUserName;
    for (const unsettled::Post &post : kept)
        unsettled::keep(post);
}

// The other station's cashier comes to a record a while after it was made: what that station saves is stamped then.
inline void aWhileLater()
{
    if (auto *fake = dynamic_cast<FakeClock *>(&clock_source::current()))
        fake->advance(std::chrono::seconds(20));
}

// Runs `act` on the row `id` of the other station's own page `P`, once its list is read: what `act` answers, false
// when the page does not list the row.
template <class P, class Row>
bool onOtherStationsRow(const QString &id, const std::function<std::vector<Row>(const P &)> &rows,
    const std::function<bool(P &, const Row &)> &act)
{
    bool done = false;
    aWhileLater();
    asOtherStation([&] {
        P page;
        page.onInit();
        if (!waitUntil([&page] { return !page.isLoading(); }, 8000))
            return;
        for (const Row &row : rows(page)) {
            if (row.id.value_or(QString()).compare(id, Qt::CaseInsensitive) == 0) {
                done = act(page, row);
                return;
            }
        }
    });
    return done;
}

inline std::vector<ExpenseModel> expensesOf(const ExpenseController &page)
{
    return page.expenseList();
}

inline std::vector<CashDrawerAmountInfoModel> movementsOf(const CashDrawerController &page)
{
    return page.cashDrawerAmountInfos();
}

// The other station opens the expense `id` from its own list, types on the form (`type`) and saves it: true when its
// save went through.
inline bool editExpenseElsewhere(const QString &id, const std::function<void(ExpenseController &)> &type)
{
    return onOtherStationsRow<ExpenseController, ExpenseModel>(
        id, expensesOf, [&type](ExpenseController &page, const ExpenseModel &e) {
            // Opened from its detail: the other station's pages stay off this station's route stack.
            page.onEditPresed(e, true);
            type(page);
            return QCoro::waitFor(page.onSaveExpense());
        });
}

// The other station deletes the expense `id` from its own list, saying yes to its confirmation on `ui`: true when its
// delete went through.
inline bool deleteExpenseElsewhere(FakeUi &ui, const QString &id)
{
    return onOtherStationsRow<ExpenseController, ExpenseModel>(
        id, expensesOf, [&ui](ExpenseController &page, const ExpenseModel &e) {
            page.onDeletePressed(e);
            if (ui.confirms.isEmpty() || !ui.confirms.last().actions)
                return false;
            for (const DialogAction &a : *ui.confirms.last().actions) {
                if (a.label == translate(QStringLiteral("yes")))
                    a.onPressed();
            }
            return waitUntil([&page] { return !page.isPosting(); }, 8000);
        });
}

// The other station opens the drawer's movement `id` from its own statement, types on its dialog (`type`) and saves
// it: true when its save went through.
inline bool editMovementElsewhere(const QString &id, const std::function<void(CashDrawerController &)> &type)
{
    return onOtherStationsRow<CashDrawerController, CashDrawerAmountInfoModel>(
        id, movementsOf, [&type](CashDrawerController &page, const CashDrawerAmountInfoModel &row) {
            page.onEditPressed(row);
            type(page);
            return QCoro::waitFor(page.onAcceptPressed());
        });
}

// The other station deletes the drawer's movement `id` from its own statement: true when its delete went through.
inline bool deleteMovementElsewhere(const QString &id)
{
    return onOtherStationsRow<CashDrawerController, CashDrawerAmountInfoModel>(
        id, movementsOf, [](CashDrawerController &page, const CashDrawerAmountInfoModel &row) {
            return QCoro::waitFor(page._onApiDelete(row, QString()));
        });
}

// The other station opens the voucher `voucherId` (of `code`) on its own voucher page, types `amount` on the top-up
// `which` picks and saves the voucher: true when its save went through.
inline bool editTopUpElsewhere(const QString &code, const QString &voucherId,
    const std::function<bool(const CouponVoucherTransactionModel &)> &which, const QString &amount)
{
    bool saved = false;
    asOtherStation([&] {
        CouponVoucherAddEditTransactionController page(code, voucherId);
        page.onInit();
        if (!waitUntil([&page] { return !page.isLoading(); }, 8000))
            return;
        for (CouponVoucherTransactionModel *t : page.couponVoucherTransactions()) {
            if (!which(*t))
                continue;
            CouponVoucherTransactionItemState row(t, page.activeTransactionCount(),
                CouponVoucherAddEditTransactionController::getPaymentTypes(), {},
                [&page](CouponVoucherTransactionModel &tr) { page.onValueTransactionChanged(tr); });
            row.initState();
            row._onAmountValueChanged(amount);
            QTest::qWait(0);
            QCoro::waitFor(page.onSavePressed());
            saved = page.isChanged() && !page.isPosting();
            return;
        }
    });
    return saved;
}

// Runs `act` on the other station's own customer page of the customer `id`, once it is loaded: what `act` answers,
// false when the page did not load.
inline bool onOtherStationsCustomer(const QString &id, const std::function<bool(CustomerDetailController &)> &act)
{
    bool done = false;
    aWhileLater();
    asOtherStation([&] {
        QVariantMap args;
        args.insert(customer_routes::argCustomerId, id);
        args.insert(customer_routes::argNextRoute, QString());
        CustomerDetailController page(args);
        page.onInit();
        if (waitUntil([&page] { return page.currentCustomer().has_value() && !page.isLoading(); }, 8000))
            done = act(page);
    });
    return done;
}

// The other station edits the customer `id` on its own customer page (`type`, on its edit form) and saves it: true
// when its save went through.
inline bool editCustomerElsewhere(const QString &id, const std::function<void(CustomerDetailController &)> &type)
{
    return onOtherStationsCustomer(id, [&type](CustomerDetailController &page) {
        QCoro::waitFor(page._onLoadEditCustomer());
        type(page);
        const CustomerModel typed = page.editCustomer();
        QCoro::waitFor(page.onSaveCustomerPressed());
        return !page.isSaving() && page.currentCustomer()
            && record_fields::sameIn(
                *page.currentCustomer(), typed, customer_check::fields(), record_fields::Writer::Typed);
    });
}

// The other station deletes the customer `id` from its own customer page: true once its delete has ended (the test
// reads what the server holds).
inline bool deleteCustomerElsewhere(const QString &id)
{
    return onOtherStationsCustomer(id, [](CustomerDetailController &page) {
        QCoro::waitFor(page._onDeleteProcess(QString()));
        return !page.isDeleting();
    });
}

// The other station, on a drawer of its own, refunds `amount` from the voucher of `code` on its own refund page: true
// when its dialog took the amount and closed.
inline bool refundElsewhere(Station &station, const QString &code, const QString &amount)
{
    const CashierShiftModel shift = App::currentCashierShift;
    App::currentCashierShift.cash_drawer_id = kOtherDrawer;
    bool refunded = false;
    asOtherStation([&] {
        CouponVoucherRefundController page;
        page.onInit();
        QCoro::waitFor(page.onScannerRead(code));
        if (!station.fakeUi().isDialogOpen())
            return;
        page.onValueChanged(amount);
        QCoro::waitFor(page.onAcceptPressed());
        (void)station.settle();
        refunded = !station.fakeUi().isDialogOpen();
    });
    App::currentCashierShift = shift;
    return refunded;
}

} // namespace lost_answer_pages
