// The bill's header: its table, sale type, number of guests and note. Each change stays in memory
// and travels with the next save of the whole bill.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/table_plan_controllers/guest_cover_keypad.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"

#include <memory>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

using namespace sale_support;

namespace {

constexpr int saleNoteCategory = 1;

// The guest cover keypad's working text, alive while its dialog is open.
struct GuestCoverEntry
{
    GuestCoverKeypad keypad;
    Observable<QString> text;
};

} // namespace

// --- table

void SaleController::onChangeTablePressed()
{
    if (!ui_port::isInstalled())
        return;
    QPointer<SaleController> self(this);
    QVariantMap args;
    args.insert(sale_select_table_dialog::argTitle, translate(QStringLiteral("change_table")));
    args.insert(sale_select_table_dialog::argTable, json::dump(oldTable().toJson()));
    args.insert(sale_select_table_dialog::argSaleType, json::dump(saleType().toJson()));
    args.insert(sale_select_table_dialog::argIsChangeLockTable, true);
    args.insert(sale_select_table_dialog::argIsMergeLockTable, false);
    args.insert(sale_select_table_dialog::argOnSelected, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
        if (!self)
            return;
        try {
            const QVariantMap picked = v.toMap();
            const QString text = picked.value(sale_select_table_dialog::selectedTable).toString();
            const QString sales = picked.value(sale_select_table_dialog::selectedSales).toString();
            QStringList seen;
            for (const SaleModel &bill : json::listFromText<SaleModel>(sales.isEmpty() ? QStringLiteral("[]") : sales))
                seen.append(bill.id.value_or(QString()));
            const TableModel table = TableModel::fromJson(json::parse(text));
            self->movedTableSeen = seen;
            App::onCloseDialog();
            self->_onChangeTableSelected(table);
        } catch (const JsonError &) {
            // a chooser that hands over no readable table changes nothing
        }
    })));
    ui_port::get().showDialog(sale_select_table_dialog::name, args);
}

QCoro::Task<void> SaleController::_onChangeTableSelected(TableModel picked)
{
    QPointer<SaleController> self(this);
    if (picked.id == oldTable().id)
        movedTableSeen.reset();
    table = picked;
    if (picked.id)
        priceRuleId = picked.price_rule_id.value_or(App::priceRuleId);
    defaultPriceRuleId = priceRuleId();
    priceRuleId = getMenuPriceRule(currentMenuId);
    sale.raw().table_id = picked.id;
    sale.raw().table_name = picked.table_name;
    sale.raw().table_group_name = picked.table_group_name;
    isLoading = true;
    auto count = loadTotalBill();
    co_await count;
    if (!self)
        co_return;
    isLoading = false;
    sale.refresh();
    sendSaleToDisplay();
}

void SaleController::forgetTableChange()
{
    // A bill put onto a table by a change of its sale type has no table to go back to: its saves stay refused
    // until the cashier chooses another table.
    if (oldTable().id == table().id)
        return;
    movedTableSeen.reset();
    _onChangeTableSelected(oldTable());
}

// --- sale type

void SaleController::onSaleTypePressed()
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(sale_change_sale_type_dialog::argTitle, translate(QStringLiteral("change_sale_type_option")));
    ui_port::get().showDialog(sale_change_sale_type_dialog::name, args);
}

// --- guests

QCoro::Task<void> SaleController::onChangeGuestCoverPressed()
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    if (isInvoicePrinted()) {
        App::warning(translate(QStringLiteral("guest_cover")), translate(QStringLiteral("please_cancel_print_bill")));
        co_return;
    }
    if (!ui_port::isInstalled())
        co_return;
    auto entry = std::make_shared<GuestCoverEntry>();
    entry->keypad.start(guestCover());
    entry->text = guestCover();

    using namespace guest_cover_dialog;
    QVariantMap args;
    args.insert(argTitle, translate(QStringLiteral("guest_cover")));
    args.insert(argText, entry->text());
    args.insert(argTextSource, QVariant::fromValue(std::function<QString()>([entry] { return entry->text(); })));
    args.insert(argChanged, QVariant::fromValue(static_cast<QObject *>(&entry->text)));
    args.insert(argOnKey, QVariant::fromValue(UiValueCallback([entry](const QVariant &digit) {
        // At most four digits, so the text always reads back as a count.
        if (entry->keypad.key(digit.toString()))
            entry->text = entry->keypad.text();
    })));
    args.insert(argOnClear, QVariant::fromValue(UiCallback([entry] {
        entry->keypad.clear();
        entry->text = entry->keypad.text();
    })));
    args.insert(argOnCancel, QVariant::fromValue(UiCallback([] { App::onCloseDialog(); })));
    args.insert(argOnAccept, QVariant::fromValue(UiCallback([self, entry] {
        App::onCloseDialog();
        if (!self || entry->text() == self->guestCover())
            return;
        self->guestCover = entry->text();
        self->sale.raw().guest_cover = GuestCoverKeypad::parse(entry->text());
        self->historyService.guestCoverSaveHistory(self->sale.raw());
        self->_loadSaleMoreOption();
        self->sale.refresh();
        self->sendSaleToDisplay();
    })));
    ui_port::get().showDialog(name, args);
}

// --- note

void SaleController::_onSaleNotePressed()
{
    QPointer<SaleController> self(this);
    note_screen::open(
        saleNoteCategory, sale().sale_note.value_or(QString()),
        [self](const QString &text) {
            [](QPointer<SaleController> self, QString text) -> QCoro::Task<void> {
                auto closing = App::onCloseSnackBar();
                co_await closing;
                if (ui_port::isInstalled() && ui_port::get().currentRoute() == note_screen::route)
                    ui_port::get().back();
                Registry::instance().remove<NoteController>();
                if (!self)
                    co_return;
                self->sale.raw().sale_note = text;
                self->sale.refresh();
                self->sendSaleToDisplay();
            }(self, text);
        },
        0, true);
}

void SaleController::onRemoveSaleNotePressed()
{
    sale.raw().sale_note = QStringLiteral("");
    sale.refresh();
    sendSaleToDisplay();
}

QT_WARNING_POP
