// The steps every guarded action on the bill shares, and the table of what each action asks.

#include "core/controllers/sale_controllers/sale_guarded_action.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"

#include <array>
#include <memory>

using sale_support::settingIsOn;

namespace guarded_actions {

namespace {

using Preset = GuardedActionSpec::Preset;
using Close = GuardedActionSpec::PickerClose;

GuardedActionSpec row(GuardedAction action, bool closesSheet, bool waitsSnackbar, const char *numberTitle,
    Preset preset, bool actionClosesNumberDialog, std::optional<int> authSetting, const char *permission,
    std::optional<int> reasonSetting, int noteCategory, Close pickerClose, const char *historyTitle, bool couponCheck,
    bool actingUserFromOrderRecord = false, bool takesZero = false)
{
    GuardedActionSpec s;
    s.action = action;
    s.closesSheet = closesSheet;
    s.waitsSnackbar = waitsSnackbar;
    s.numberTitle = QString::fromLatin1(numberTitle);
    s.preset = preset;
    s.actionClosesNumberDialog = actionClosesNumberDialog;
    s.authSetting = authSetting;
    s.permission = QString::fromLatin1(permission);
    s.reasonSetting = reasonSetting;
    s.noteCategory = noteCategory;
    s.pickerClose = pickerClose;
    s.historyTitle = QString::fromLatin1(historyTitle);
    s.couponCheck = couponCheck;
    s.actingUserFromOrderRecord = actingUserFromOrderRecord;
    s.takesZero = takesZero;
    return s;
}

// In the order of GuardedAction. The discount rows open the discount form instead of the number pad,
// and their layouts open differently (the phone layout waits for snackbars itself); the redeem row
// opens the redeem list; re-order closes the sheet after its dialog.
const std::array<GuardedActionSpec, 14> &table()
{
    constexpr auto none = std::nullopt;
    static const std::array<GuardedActionSpec, 14> rows {
        row(GuardedAction::Void, true, true, "enter_delete_quantity", Preset::Decimal, false, 38, "void_item", 39, 5,
            Close::AfterChange, "Void submited item", true, false, true),
        row(GuardedAction::ChangeQuantity, true, true, "qty", Preset::Decimal, false, 73, "change_quantity", 74, 5,
            Close::AfterChange, "Change Quantity Item", true),
        row(GuardedAction::ChangePrice, true, false, "change_price", Preset::Decimal, false, 67, "change_price", 68, 2,
            Close::BeforeChange, "Change Item Price", true, false, true),
        row(GuardedAction::Free, true, false, "quantity_free", Preset::NumberFormat, true, 40, "free_item", 41, 3,
            Close::BeforeChange, "Assign Free Item", true),
        row(GuardedAction::RemoveFree, true, false, "", Preset::None, false, 40, "free_item", 41, 3,
            Close::BeforeChange, "Remove Free Item", false),
        row(GuardedAction::BillDiscount, false, false, "", Preset::None, false, 30, "discount_on_bill", 31, 12,
            Close::BeforeChange, "Bill Discount", true),
        row(GuardedAction::LineDiscount, true, false, "", Preset::None, false, 33, "discount_item", 34, 12,
            Close::BeforeChange, "Item Discount", true),
        row(GuardedAction::TaxSetting, false, false, "", Preset::None, false, 42, "tax_setting", 43, 9, Close::ByAction,
            "Change TAX", true, true),
        row(GuardedAction::Park, true, false, "quantity_park", Preset::NumberFormat, true, 83, "park_item", none, 0,
            Close::BeforeChange, "Park Item", true),
        row(GuardedAction::RemovePark, true, true, "quantity_park", Preset::NumberFormat, true, 83, "park_item", none,
            0, Close::BeforeChange, "Remove Park Item", false),
        row(GuardedAction::ReOrder, true, false, "re_order", Preset::One, false, none, "", none, 0, Close::BeforeChange,
            "", true),
        row(GuardedAction::Redeem, true, true, "", Preset::None, false, none, "", none, 0, Close::BeforeChange,
            "Redeem Item", false),
        // The bill's own actions: their saves write their entries.
        row(GuardedAction::CancelPrint, false, false, "", Preset::None, false, 20, "cancel_print_bill", 21, 8,
            Close::BeforeChange, "", false, true),
        row(GuardedAction::DeleteBill, false, false, "", Preset::None, false, 27, "delete_bill", 28, 6,
            Close::BeforeChange, "", false),
    };
    return rows;
}

} // namespace

const GuardedActionSpec &spec(GuardedAction action)
{
    for (const GuardedActionSpec &s : table()) {
        if (s.action == action)
            return s;
    }
    Q_UNREACHABLE();
}

QString presetText(const GuardedActionSpec &spec, double value)
{
    switch (spec.preset) {
    case Preset::Decimal:
        return amount_parsing::decimalText(value);
    case Preset::NumberFormat:
        return App::numberFormat(value);
    case Preset::One:
        return QStringLiteral("1");
    case Preset::None:
        break;
    }
    return QString();
}

} // namespace guarded_actions

QCoro::Task<void> SaleController::guardedOpening(const GuardedActionSpec &spec)
{
    if (spec.closesSheet)
        App::onCloseBottomSheet();
    if (spec.waitsSnackbar) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
    }
}

void SaleController::guardedNumberDialog(
    const GuardedActionSpec &spec, double presetValue, std::function<void(double)> onAccept)
{
    QPointer<SaleController> self(this);
    const bool closesItself = spec.actionClosesNumberDialog;
    const bool takesZero = spec.takesZero;
    showNumberInputDialog(
        translate(spec.numberTitle), guarded_actions::presetText(spec, presetValue),
        [self, onAccept = std::move(onAccept), closesItself, takesZero](double value) {
            if (!self || !onAccept)
                return;
            // The pad closes itself above 0 only.
            if (!closesItself && value <= 0) {
                if (!takesZero)
                    return;
                App::onCloseDialog();
            }
            onAccept(value);
        },
        closesItself);
}

void SaleController::guardedActingUser(const GuardedActionSpec &spec)
{
    sale_support::setOrderUserActing(spec.actingUserFromOrderRecord);
}

void SaleController::guardedGate(const GuardedActionSpec &spec, std::function<void(bool byPin)> then)
{
    if (!spec.authSetting) {
        then(false);
        return;
    }
    QPointer<SaleController> self(this);
    if (settingIsOn(*spec.authSetting)) {
        // The dialog makes the authorising user the acting user before it runs this.
        App::authorized(
            [self, then] {
                if (self)
                    then(true);
            },
            spec.permission);
        return;
    }
    if (!App::checkUserPermission(spec.permission, App::makeOrderUser))
        return;
    then(false);
}

void SaleController::guardedReason(
    const GuardedActionSpec &spec, std::function<void(std::optional<QString> reason)> change)
{
    if (!spec.reasonSetting || !settingIsOn(*spec.reasonSetting)) {
        change(std::nullopt);
        return;
    }
    QPointer<SaleController> self(this);
    const GuardedActionSpec::PickerClose close = spec.pickerClose;
    auto chosen = std::make_shared<bool>(false);
    note_screen::open(
        spec.noteCategory, QString(),
        [self, change, close, chosen](const QString &reason) {
            // The picker hands back one reason; a second accept before it has gone changes nothing.
            if (*chosen)
                return;
            *chosen = true;
            if (close == GuardedActionSpec::PickerClose::BeforeChange)
                closeGuardedReasonPicker();
            if (self)
                change(reason);
            if (close == GuardedActionSpec::PickerClose::AfterChange)
                closeGuardedReasonPicker();
        },
        0, true);
}

void SaleController::closeGuardedReasonPicker()
{
    // Only the picker is popped: once it has been left, the screen under it stays.
    if (ui_port::isInstalled() && ui_port::get().currentRoute() == note_screen::route)
        ui_port::get().back();
}

void SaleController::runGuardedSteps(
    const GuardedActionSpec &spec, std::function<void(std::optional<QString> reason)> change)
{
    guardedActingUser(spec);
    QPointer<SaleController> self(this);
    const GuardedActionSpec *row = &spec;
    guardedGate(spec, [self, row, change](bool) {
        if (self)
            self->guardedReason(*row, change);
    });
}

void SaleController::addGuardedLineHistory(
    const QString &title, const QString &sentence, const QString &note, double amount, const SaleProductModel &line)
{
    SaleModel &bill = sale.raw();
    App::HistoryRecordArgs a;
    a.title = title;
    a.description = sentence;
    a.note = note;
    a.transactionDate = bill.working_date;
    a.documentNumber = bill.order_number();
    a.url = QStringLiteral("sale/") + bill.id.value_or(QString());
    a.amount = amount;
    a.oldAmount = 0.0;
    a.createdBy = App::actingUserName();
    a.customerId = bill.customer_id;
    a.saleId = bill.id;
    a.tableName = bill.table_name;
    a.saleProductId = line.id;
    a.productId = line.product_id;
    a.workingDayId = App::currentWorkingDay.id;
    a.cashierShiftId = App::currentCashierShift.id;
    a.shiftName = bill.shift_name;
    a.currencyFormat = App::getMainCurrencyFormat();
    a.saleProducts = line.product_information();
    HistoryModel entry = App::createHistoryRecord(a);
    bill.get_histories().push_back(std::move(entry));
}

void SaleController::redrawGuardedChange()
{
    sale.refresh();
    refreshSelectedSaleProduct();
    sendSaleToDisplay();
}
