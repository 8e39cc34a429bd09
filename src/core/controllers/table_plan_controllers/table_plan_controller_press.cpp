// The table press: the make-order gate, the guest cover keypad, the check-in of a time-charged
// table, the choice among a table's bills and the hand-over to the sale screen.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"

#include <QPointer>

namespace {

// Only the exact text "1" counts as on; any other value is off.
bool tableSettingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

QString jsonText(const TableModel &table)
{
    return json::dump(table.toJson());
}

// Seconds and fractions dropped.
DateTime toMinute(const DateTime &d)
{
    constexpr qint64 minute = 60LL * 1000 * 1000;
    const qint64 micros = d.microsSinceEpoch();
    // The double remainder keeps the result between 0 and one minute for times before the epoch
    // too: for -1 it is 59999999, giving -60000000, the start of that minute, where a plain
    // remainder would round up to 0.
    return DateTime::fromMicrosSinceEpoch(micros - ((micros % minute) + minute) % minute, d.isUtc());
}

// A bill without an id still adds an entry, an empty text, so the list is as long as the bills.
QStringList billIds(const std::vector<SaleModel> &bills)
{
    QStringList ids;
    for (const SaleModel &bill : bills)
        ids.append(bill.id.value_or(QString()));
    return ids;
}

} // namespace

// --- the make-order gate

void TablePlanController::makeOrderGate(int settingId, std::function<void()> onPassed)
{
    QPointer<TablePlanController> self(this);
    if (tableSettingOn(settingId)) {
        // With the PIN setting on, the rest of the press runs from this callback, possibly after
        // makeOrderGate has returned. The order user is then the one who entered the PIN, not the
        // one signed in.
        App::authorized(
            [self, onPassed] {
                if (!self)
                    return;
                App::makeOrderUser = App::authUser;
                App::makeOrderUserName = App::authUserName;
                onPassed();
            },
            QStringLiteral("make_order"));
        return;
    }
    if (!App::checkUserPermission(QStringLiteral("make_order")))
        return;
    // The order user is recorded before onPassed runs, because that may already create a bill or
    // open the sale screen.
    App::makeOrderUser = App::currentUser;
    App::makeOrderUserName = App::currentUser.username.value_or(QString());
    onPassed();
}

QCoro::Task<void> TablePlanController::onTablePressed(TableModel table, bool isDesktopLayout, int billCount)
{
    QPointer<TablePlanController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    // An order station has a PIN setting of its own for the table press.
    const int setting = App::isOrderStation() ? 109 : 15;
    makeOrderGate(setting, [self, table, isDesktopLayout, billCount] {
        if (self)
            self->_onTablePressed(table, isDesktopLayout, billCount);
    });
}

// Chooses the way on by the bill count: none leads to the keypad (setting 4 on) or straight to a
// new bill, one opens that bill, and several lead to the choice. The count was taken at the press,
// so with a PIN dialog in between the lists may have moved on.
void TablePlanController::_onTablePressed(const TableModel &table, bool isDesktopLayout, int billCount)
{
    // Both are set before any branch, as onTableCheckInPressed later reads isDesktop to pick the
    // screen.
    selectedTable = table;
    isDesktop = isDesktopLayout;
    if (billCount <= 0 && tableSettingOn(4)) {
        openGuestCoverKeypad(table);
        return;
    }
    // Drops the count keyed for an earlier table, which would otherwise go into this table's new
    // bill.
    guestCover = QStringLiteral("0");
    if (billCount <= 0) {
        // The table was free on the cashier's screen, whatever the plan has read since.
        onTableCheckInPressed(table, QStringList {});
        return;
    }
    if (billCount == 1) {
        const std::vector<SaleModel> &sales = saleList();
        const auto it
            = std::find_if(sales.begin(), sales.end(), [&](const SaleModel &s) { return s.table_id == table.id; });
        if (it == sales.end())
            return; // the bill left between the count and the tap
        tableToSaleScreen(it->id.value_or(uuid::kEmpty), table, !isDesktopLayout);
        return;
    }
    // This copy is what the cashier chooses from. onChooseSalePressed later takes its ids as the
    // bills seen, so it has to be filled before the choice opens.
    tableSaleList = getSaleList(table.id, false);
    if (isDesktopLayout) {
        openChooseSale(table);
    } else if (ui_port::isInstalled()) {
        QVariantMap args;
        args.insert(QStringLiteral("table"), jsonText(table));
        ui_port::get().navigate(table_plan_routes::chooseBill, args);
    }
}

// --- guest cover keypad

void TablePlanController::openGuestCoverKeypad(const TableModel &table)
{
    guestCover = QStringLiteral("0");
    // The keypad and the observable start from the same text; the dialog shows the observable, the
    // keypad applies the key rules.
    m_guestCoverKeypad.start(guestCover());
    if (!ui_port::isInstalled())
        return;
    QPointer<TablePlanController> self(this);
    using namespace guest_cover_dialog;
    QVariantMap args;
    args.insert(argTitle, translate(QStringLiteral("guest_cover")));
    args.insert(argText, guestCover());
    // The dialog asks for the text again through this function, which gives an empty text once the
    // plan is gone.
    args.insert(argTextSource,
        QVariant::fromValue(std::function<QString()>([self] { return self ? self->guestCover() : QString(); })));
    args.insert(argChanged, QVariant::fromValue(static_cast<QObject *>(&guestCover)));
    args.insert(argOnKey, QVariant::fromValue(UiValueCallback([self](const QVariant &digit) {
        if (self)
            self->onGuestCoverKeyPressed(digit.toString());
    })));
    args.insert(argOnClear, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onGuestCoverClearPressed();
    })));
    args.insert(argOnAccept, QVariant::fromValue(UiCallback([self, table] {
        if (self)
            self->onGuestCoverAcceptPressed(table);
    })));
    args.insert(argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onGuestCoverCancelPressed();
    })));
    ui_port::get().showDialog(name, args);
}

void TablePlanController::onGuestCoverKeyPressed(const QString &digit)
{
    // guestCover is the text that counts and is also set outside the keypad, for instance by
    // tableToSaleScreen, so the keypad is loaded from it before each key. A key it turns down
    // publishes nothing.
    m_guestCoverKeypad.setText(guestCover());
    if (m_guestCoverKeypad.key(digit))
        guestCover = m_guestCoverKeypad.text();
}

void TablePlanController::onGuestCoverClearPressed()
{
    m_guestCoverKeypad.clear();
    guestCover = m_guestCoverKeypad.text();
}

QCoro::Task<void> TablePlanController::onGuestCoverAcceptPressed(TableModel table)
{
    QPointer<TablePlanController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    // The keypad closes before the check-in starts, since that may put up a confirmation dialog of
    // its own.
    App::onCloseDialog();
    // The keypad opens only for a table that was free.
    onTableCheckInPressed(table, QStringList {});
}

// Creates no bill and leaves the keyed count in place; the next press of a free table sets it back
// to 0. No member is used after the await, so no guard is needed.
QCoro::Task<void> TablePlanController::onGuestCoverCancelPressed()
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    App::onCloseDialog();
}

// --- several bills on one table

void TablePlanController::openChooseSale(const TableModel &table)
{
    if (!ui_port::isInstalled())
        return;
    QPointer<TablePlanController> self(this);
    using namespace choose_sale_dialog;
    QVariantMap args;
    args.insert(argTitle,
        QString(translate(QStringLiteral("bill_list")) + QStringLiteral(" - ") + translate(QStringLiteral("table"))
            + QStringLiteral(" #") + table.table_name.value_or(QString())));
    args.insert(argTable, jsonText(table));
    args.insert(argOnSalePressed, QVariant::fromValue(UiValueCallback([self, table](const QVariant &id) {
        if (self)
            self->onChooseSalePressed(id.toString(), table);
    })));
    ui_port::get().showDialog(name, args);
}

QCoro::Task<void> TablePlanController::onChooseSalePressed(QString saleId, TableModel table)
{
    QPointer<TablePlanController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    App::onCloseDialog();
    // For a new bill the ids come from the list copied at the press, not from what the plan has
    // read since. A bill added elsewhere while the choice was open therefore counts as unseen.
    if (uuid::isEmpty(saleId))
        onTableCheckInPressed(table, billIds(tableSaleList()));
    else
        tableToSaleScreen(saleId, table, false);
}

// --- a new bill

void TablePlanController::onTableCheckInPressed(const TableModel &table, std::optional<QStringList> seenBills)
{
    // Both the feature and the table's own flag are needed for a check-in. Otherwise no bill is
    // saved here: the sale screen opens with the empty id, which stands for a new bill.
    if (App::systemHasFeature(QStringLiteral("CHIO")) && table.require_check_in.value_or(false)) {
        QPointer<TablePlanController> self(this);
        // The ids are fixed before the question is asked, so a bill that turns up while the dialog
        // is open is not taken as seen.
        const QStringList seen = seenBills.value_or(billIds(getSaleList(table.id, false)));
        App::confirmDialogBox(
            translate(QStringLiteral("do_you_want_to_check_in_system")),
            [self, table, seen] {
                if (self)
                    self->_onTableCheckIn(table, seen);
            },
            translate(QStringLiteral("confirm_check_in")));
        return;
    }
    tableToSaleScreen(uuid::kEmpty, table, !isDesktop());
}

QCoro::Task<bool> TablePlanController::_onTableCheckIn(TableModel table, std::optional<QStringList> seenBills)
{
    // One check-in per table at a time: a second press while the save is on its way adds no bill.
    const QString key = QString::number(table.id.value_or(0));
    if (m_checkInsInFlight.contains(key))
        co_return false;
    m_checkInsInFlight.append(key);
    QPointer<TablePlanController> self(this);
    const QStringList seen = seenBills.value_or(billIds(getSaleList(table.id, false)));
    const QString named = table.sale_type.value_or(QString());
    // A sale type named on the table goes before the plan's current dining option.
    const SaleTypeModel saleType = named.isEmpty() ? currentSaleType : App::getSaleType(named);
    const int guests = GuestCoverKeypad::parse(guestCover());
    ISaleService &service = locator().get<ISaleService>();
    auto create = service.onCreateSale(guests, saleType, table);
    SaleModel sale = co_await create;
    if (!self)
        co_return false;
    // The check-in time is the bill's creation time cut to the minute, so 12:34:56 becomes
    // 12:34:00. A bill without a creation date takes the current time.
    sale.check_in_date = toMinute(sale.created_date.value_or(clock_source::now()));
    sale.check_in_by = App::orderTakerName();
    const QString typeName = saleType.sale_type_name.value_or(QString());

    // A check-in of this table whose answer was lost earlier is settled first: found, it is this check-in. Just
    // before the post the working day and shift may have been closed, or the table checked in, on another
    // station since the plan last showed it.
    bill_write::Write w = bill_write::Write::of(translate(QStringLiteral("check_in")), sale_posts::kCheckIn,
        sale_posts::tableKey(table.id), QStringLiteral("Sale/Save?is_edit=false"));
    w.reads = bill_write::Reads::ontoTable(table, seen, currentOutlet());
    w.postsBody(service.submitSaleData(false, typeName, table, sale, typeName, table));
    Json known = Json::array();
    for (const QString &id : seen)
        known.push_back(json::write(id));
    // The same ids the reads compare against travel with the write as its context. All of this has
    // to be set before the write is moved into bill_write::write.
    w.context["known_ids"] = std::move(known);
    auto writing = bill_write::write(std::move(w));
    const bill_write::Outcome written = co_await writing;
    if (!self)
        co_return false;
    // The table is released whatever the outcome, and before the result is told, so that a failed
    // check-in can be tried again without waiting for the refresh in checkInEnded.
    m_checkInsInFlight.removeAll(key);
    auto ended = checkInEnded(written);
    co_return co_await ended;
}

QCoro::Task<bool> TablePlanController::checkInEnded(bill_write::Outcome written)
{
    using Kind = bill_write::Outcome::Kind;
    const QString title = translate(QStringLiteral("check_in"));
    // A check-in found to have been saved earlier counts as a success, like one saved now.
    if (written.isSaved() || written.kind == Kind::Earlier) {
        App::alert(title, title + QLatin1Char(' ') + translate(QStringLiteral("success")));
        co_return true;
    }
    // A refusal the cashier has already been told about is not shown a second time.
    if (written.kind == Kind::Refused && !written.told)
        App::error(translate(QStringLiteral("error")), translate(written.message));
    // Past this point only a stale result is left, and its verdict says why; the other unsaved
    // ends return false with no further message from here.
    if (written.kind != Kind::Stale)
        co_return false;
    const SaleFreshness &verdict = written.verdict;
    // A failed read says nothing about the table or the shift, so it is told as an error with its
    // own message and not as a warning about a change.
    if (verdict.kind == SaleFreshness::Kind::ReadFailed) {
        App::error(title, translate(verdict.message));
        co_return false;
    }
    App::warning(title, translate(verdict.message));
    if (verdict.kind == SaleFreshness::Kind::TableTaken) {
        auto refresh = readSaleList();
        co_await refresh;
    }
    co_return false;
}

// --- opening a bill

QVariantMap TablePlanController::saleScreenArguments(const QString &saleId, const TableModel &table, int guests) const
{
    // The table and the sale type travel as JSON text and the guest count as a decimal string, so
    // the receiving screen has to parse them.
    QVariantMap args;
    args.insert(QStringLiteral("saleId"), saleId);
    args.insert(QStringLiteral("table"), jsonText(table));
    args.insert(QStringLiteral("saleType"), json::dump(currentSaleType.toJson()));
    args.insert(QStringLiteral("guestCover"), QString::number(guests));
    return args;
}

// Settles the guest count, then opens the bill. With 4 keyed, a new bill on a table gets 4; an
// existing bill that holds 2 gets 2, and the plan's count becomes 2. An existing bill that is not
// in saleList keeps the starting count.
void TablePlanController::tableToSaleScreen(const QString &saleId, const TableModel &table, bool isPhoneScreen)
{
    const bool existing = !uuid::isEmpty(saleId);
    // A bill with no table (takeaway, delivery) starts at 0 guests: the count keyed at the last table press
    // belongs to that table, and stays for the plan's next one.
    int guests = table.id ? GuestCoverKeypad::parse(guestCover()) : 0;
    if (existing) {
        for (const SaleModel &s : saleList()) {
            // Id and table must both match. For a bill without a table both table ids are empty
            // and equal, so its stored count is still found but not published to the plan.
            if (s.id == saleId && s.table_id == table.id) {
                guests = s.guest_cover.value_or(0);
                if (table.id)
                    guestCover = QString::number(guests);
                break;
            }
        }
    }
    if (!ui_port::isInstalled())
        return;
    // The order-item page is only for an existing bill on a phone; a new bill opens the sale
    // screen on either layout.
    const QString route = isPhoneScreen && existing ? table_plan_routes::saleOrderItem : table_plan_routes::sale;
    ui_port::get().navigate(route, saleScreenArguments(existing ? saleId : uuid::kEmpty, table, guests));
}

// No sale means a new bill, and no table means an empty table record.
void TablePlanController::onSalePressed(
    bool isPhoneScreen, const std::optional<SaleModel> &sale, const std::optional<TableModel> &table)
{
    const QString id = sale ? sale->id.value_or(uuid::kEmpty) : uuid::kEmpty;
    tableToSaleScreen(id, table.value_or(TableModel {}), isPhoneScreen);
}

QCoro::Task<void> TablePlanController::onDeliverySalePressed(std::optional<SaleModel> sale, bool isPhoneScreen)
{
    QPointer<TablePlanController> self(this);
    // The task does not wait for the gate. With the PIN setting on, the bill opens from the
    // callback, perhaps after the task has ended.
    makeOrderGate(15, [self, sale, isPhoneScreen] {
        if (self)
            self->onSalePressed(isPhoneScreen, sale, std::nullopt);
    });
    co_return;
}

QCoro::Task<void> TablePlanController::onPendingOrderSaleAuthPressed(SaleModel sale, bool isPhoneScreen)
{
    // The signed-in user is recorded ahead of the gate and stays recorded when the gate is not
    // passed; a pass by PIN replaces it with the user who entered it.
    App::makeOrderUser = App::currentUser;
    App::makeOrderUserName = App::currentUser.username.value_or(QString());
    QPointer<TablePlanController> self(this);
    makeOrderGate(15, [self, sale, isPhoneScreen] {
        if (self)
            self->onPendingOrderSalePressed(isPhoneScreen, sale);
    });
    co_return;
}

void TablePlanController::onPendingOrderSalePressed(bool isPhoneScreen, const SaleModel &sale)
{
    // The bill's table may belong to any outlet.
    TableModel table;
    // A bill without a table skips the search. Otherwise its empty table id would equal that of
    // any table record without an id.
    bool found = !sale.table_id.has_value();
    for (const TableGroupModel &g : App::tableGroupList) {
        if (found)
            break;
        for (const TableModel &t : g.tables) {
            if (t.id == sale.table_id) {
                table = t;
                found = true;
                break;
            }
        }
    }
    // When no table matches, the record passed on is still the empty one, so the bill opens
    // without table data.
    onSalePressed(isPhoneScreen, sale, table);
}
