// The sale receipt detail's window menu, its reprint and its edit.

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/receipt_controllers/reprint_choice.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/extensions/amount_parsing.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"

#include <QPointer>

namespace {

constexpr int kEditNoteCategory = 7;

// Only the exact text "1" turns a setting on; an empty or different value counts as off.
bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

} // namespace

// Visibility is tested against the current menu as well as the item passed in. An "edit" item that
// arrives marked visible is still ignored when popupMenuItems now hides "edit", and an unset flag
// counts as hidden. Keys not handled here go to the shared window menu.
void SaleReceiptDetailController::onPopupSelected(const PopupMenuItemModel &item, const MyResponsiveScreen &screen)
{
    for (const PopupMenuItemModel &entry : popupMenuItems()) {
        if (entry.key == item.key && !entry.isVisable.value_or(false))
            return;
    }
    if (!item.isVisable.value_or(false))
        return;
    const QString key = item.key.value_or(QString());
    if (key == QStringLiteral("edit"))
        onEditPressed(screen);
    else if (key == QStringLiteral("print"))
        onPrintPressed();
    else if (key == QStringLiteral("guest_cover"))
        onGuestCoverPressed();
    else
        window_menu::onPopupSelected(item);
}

// --- reprint

QCoro::Task<void> SaleReceiptDetailController::onPrintPressed()
{
    QPointer<SaleReceiptDetailController> self(this);
    isLoading = true;
    // With a PIN the callback can run after this coroutine has finished, hence the guarded
    // pointer. isLoading therefore covers the start of the guard, not the printing.
    reprint_choice::guard([self] {
        if (self)
            self->_onPrintConfirmNote();
    });
    isLoading = false;
    co_return;
}

QCoro::Task<void> SaleReceiptDetailController::_onPrintConfirmNote()
{
    QPointer<SaleReceiptDetailController> self(this);
    // When no reason is required the callback runs at once with an empty note, so both cases
    // continue in _onPrintProcess.
    auto reason = reprint_choice::askReason([self](QString note) {
        if (self)
            self->_onPrintProcess(std::move(note));
    });
    co_await reason;
}

QCoro::Task<void> SaleReceiptDetailController::_onPrintProcess(QString note)
{
    QPointer<SaleReceiptDetailController> self(this);
    reprint_choice::parkItemOrReceipt(
        sale().get_is_park(),
        [self, note] {
            if (self)
                self->_onPrintParkSlip(note);
        },
        [self, note] {
            if (self)
                self->onPrintBillPressed(note);
        });
    co_return;
}

QCoro::Task<void> SaleReceiptDetailController::onPrintBillPressed(QString note)
{
    QPointer<SaleReceiptDetailController> self(this);
    // The sale is passed as a function, so the one held when the print goes out is used, not the
    // one shown when the dialog opened. The empty sale is only a fallback; printReceipt and its
    // dialog actions stop when the owner is gone.
    auto print = reprint_choice::printReceipt(
        note, [self] { return self ? self->sale() : SaleModel {}; }, QPointer<QObject>(this));
    co_await print;
}

QCoro::Task<void> SaleReceiptDetailController::_onPrintParkSlip(QString note)
{
    // parkItemOrReceipt leaves its dialog open for this action, so it has to be closed here.
    App::onCloseDialog();
    // A request that does not reach the watcher shows "print_error".
    PrintRequest::reportFailure(locator().get<ISaleService>().onParkSlipPrint(note, sale(), true));
    co_return;
}

// --- edit

QCoro::Task<void> SaleReceiptDetailController::onEditPressed(MyResponsiveScreen screen)
{
    QPointer<SaleReceiptDetailController> self(this);
    isLoading = true;
    // The report user becomes the order user first, because the permission check below is made
    // against makeOrderUser.
    App::makeOrderUser = App::reportUser;
    App::makeOrderUserName = App::reportUserName;
    if (sale().is_closed == false) {
        // An open sale is edited as it is: no PIN, permission or reason.
        auto edit = _onEditBill(QString(), screen);
        co_await edit;
    } else if (settingIsOn(22)) {
        App::authorized(
            [self, screen] {
                // Whoever passed the PIN check replaces the report user as the order user, before
                // the edit continues.
                App::makeOrderUser = App::authUser;
                App::makeOrderUserName = App::authUserName;
                if (self)
                    self->_onEditBillNote(screen);
            },
            QStringLiteral("edit_reciept"));
    } else if (App::checkUserPermission(QStringLiteral("edit_reciept"), App::makeOrderUser)) {
        _onEditBillNote(screen);
    }
    // The open-sale path has awaited by now, so the controller may be gone. The note step of the
    // other paths is not awaited, and loading can end while its picker is still open.
    if (self)
        isLoading = false;
}

QCoro::Task<void> SaleReceiptDetailController::_onEditBillNote(MyResponsiveScreen screen)
{
    QPointer<SaleReceiptDetailController> self(this);
    if (!settingIsOn(23)) {
        auto edit = _onEditBill(QString(), screen);
        co_await edit;
        co_return;
    }
    auto picker = note_screen::open(
        kEditNoteCategory, QString(),
        [self, screen](const QString &note) {
            // The lambda captures nothing and takes its values as parameters: a coroutine's frame
            // copies parameters, while captures would vanish with the lambda object at the first
            // suspension.
            auto go = [](QPointer<SaleReceiptDetailController> self, QString note,
                          MyResponsiveScreen screen) -> QCoro::Task<void> {
                auto closing = App::onCloseSnackBar();
                co_await closing;
                // The picker must be popped before _onEditBill navigates; popping afterwards would
                // remove the sale screen just opened.
                if (ui_port::isInstalled())
                    ui_port::get().back();
                if (self)
                    self->_onEditBill(note, screen);
            };
            go(self, note, screen);
        },
        0, false);
    co_await picker;
}

// Opens the sale for editing, then records the edit in the history. It works on a copy of the
// sale, so the entry describes the sale as it was when the edit began, even if the controller's
// sale changes meanwhile. The note is empty when no reason was asked for.
QCoro::Task<void> SaleReceiptDetailController::_onEditBill(QString note, MyResponsiveScreen screen)
{
    const SaleModel s = sale();
    // This bare table, with no id and only a discount type, is what the sale screen receives when
    // the sale has no table or its table is in none of the station's groups.
    TableModel table;
    table.discount_type = QStringLiteral("Percent");
    if (s.table_id) {
        bool found = false;
        for (const TableGroupModel &group : App::tableGroupList) {
            for (const TableModel &t : group.tables) {
                if (t.id == s.table_id) {
                    table = t;
                    found = true;
                    break;
                }
            }
            // The inner break leaves only the group's tables; this one stops the search through
            // the groups.
            if (found)
                break;
        }
    }
    // A sale type the station no longer has goes to the sale screen under the sale's own name.
    SaleTypeModel saleType;
    saleType.sale_type_name = s.sale_type;
    for (const SaleTypeModel &t : App::saleTypeList) {
        if (t.sale_type_name == s.sale_type) {
            saleType = t;
            break;
        }
    }
    const QString saleId = s.id.value_or(QString());
    // A window that is not desktop opens the order item screen directly, but only for a sale with
    // a real id. A desktop window, or an empty id, leads to the sale screen.
    const bool phoneCart = !screen.getDesktop() && !uuid::isEmpty(saleId);

    if (ui_port::isInstalled()) {
        QVariantMap args;
        args.insert(sale_routes::argSaleId, saleId);
        // Table and sale type travel as JSON text and the guest count as a string, so the
        // receiving screen has to parse them. A missing guest count is sent as "0".
        args.insert(sale_routes::argTable, json::dump(table.toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleType.toJson()));
        args.insert(sale_routes::argGuestCover, QString::number(s.guest_cover.value_or(0)));
        args.insert(sale_routes::argIsEdit, true);
        args.insert(sale_routes::argIsFromSaleReceipt, true);
        ui_port::get().navigate(phoneCart ? sale_routes::saleOrderItemScreen : sale_routes::saleScreen, args);
    }

    // The history is written when the edit opens, before any change is saved, and also when no UI
    // is installed and nothing was navigated to.
    const QString user = App::actingUserName();
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was edited bill#: ") + s.order_number()
        + QStringLiteral(" with amount: ") + amount_parsing::decimalText(s.get_total_amount()) + QStringLiteral(" on ")
        + App::dateTimeFormat(clock_source::now()) + QLatin1Char('.');
    App::SaveHistoryOptions o;
    o.documentNumber = s.order_number();
    o.saleId = s.id;
    o.workingDayId = s.working_day_id.value_or(QString());
    o.cashierShiftId = s.cashier_shift_id.value_or(QString());
    o.tableName = s.table_name;
    o.amount = s.get_total_amount();
    o.url = QStringLiteral("sale/") + saleId;
    o.currencyFormat = App::getMainCurrencyFormat();
    o.shiftName = s.shift_name;
    o.note = note;
    App::saveHistory(user, sentence, QStringLiteral("Edit Bill"), clock_source::now(), std::move(o));
    co_return;
}
