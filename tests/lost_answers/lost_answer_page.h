#pragma once

// The page of the lost-answer test, as each kind of record's page fills it in, and what they share.

#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/expense_controllers/expense_routes.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/sale_controllers/sale_open_item_controller.h"
#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "coupon_vouchers/coupon_voucher_fixture.h"
#include "expenses/expense_fixture.h"
#include "working_period/close_fixture.h"

#include <functional>
#include <memory>

namespace lost_answer_pages {

using namespace period_fixture;

inline int countRows(const BackOffice &bo, const QString &entity, const std::function<bool(const Json &)> &wanted)
{
    int n = 0;
    for (const Json &row : bo.store().collectionRows(entity))
        n += wanted(row) ? 1 : 0;
    return n;
}

inline bool has(const Json &row, const char *key, const Json &value)
{
    const auto it = row.find(key);
    return it != row.end() && *it == value;
}

inline bool said(const FakeUi &ui, const QString &key)
{
    for (const FakeUi::Snack &s : ui.snackbars) {
        if (s.message == translate(key))
            return true;
    }
    return false;
}

// The end of a check whose read failed (the back office answers 503): what that read answered and what is kept,
// never that the server could not be reached.
inline bool saidCouldNotRead(const FakeUi &ui, const QString &what = QString())
{
    return ui.saidCheckCouldNotRead(QStringLiteral("(503 "), what);
}

// A station of the test back office that keeps times and money as a real server does (to 1/300 s, to the cent),
// its clock at a moment with microseconds, which such a server does not keep.
inline std::unique_ptr<Station> realServerStation()
{
    auto station = std::make_unique<Station>();
    station->clock.set(DateTime::local(2026, 1, 15, 9, 30, 0, 123, 457));
    station->bo->setKeepsOwnPrecision(true);
    return station;
}

// One page that creates a record: how it is opened and filled in, its save press, how many of its records
// the server holds, and how the page looks after a save that went through.
class Page
{
public:
    explicit Page(Station &s) : station(s) { }
    virtual ~Page() = default;
    virtual QString savePath() const = 0;
    // The read by which the page checks a post whose outcome is not known, and the entities its post writes.
    virtual QString checkPath() const = 0;
    virtual QStringList entities() const = 0;
    // The back office's data the page starts from, set once; open() may run again over it (a restart).
    virtual bool prepare() { return true; }
    virtual bool open() = 0;
    virtual void press() = 0;
    // The cashier's next try after a save that did not go through (a closed dialog is opened again).
    virtual void retry() { press(); }
    // The cashier's next try while the save is not known: a form still open is corrected first.
    virtual void tryAgain() { retry(); }
    virtual int records() const = 0;
    virtual bool endedAsSaved() const = 0;

protected:
    BackOffice &bo() const { return *station.bo; }
    FakeUi &ui() const { return station.fakeUi(); }
    // The shift's close page with 120 dollars counted, its confirmations answered yes; nothing when it did not load.
    CloseCashierShiftController *openShiftClose()
    {
        // The close reports are recorded, not printed.
        locator().registerInstance<IReportPrintService>(std::make_shared<close_fixture::RecordingReportPrints>());
        if (!startInPeriod())
            return nullptr;
        auto *page = Registry::instance().put<CloseCashierShiftController>();
        if (!waitUntil([page] { return !page->isLoading(); }, 10000))
            return nullptr;
        page->onCurrencyValueChanged(0, QStringLiteral("120"));
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        return page;
    }
    bool startInPeriod()
    {
        if (!station.start() || !readOpenPeriod(station))
            return false;
        App::authUser = App::currentUser;
        App::authUserName = QStringLiteral("admin");
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = QStringLiteral("admin");
        App::expenseUser = App::currentUser;
        App::expenseUserName = QStringLiteral("admin");
        return true;
    }

    Station &station;
};

} // namespace lost_answer_pages
