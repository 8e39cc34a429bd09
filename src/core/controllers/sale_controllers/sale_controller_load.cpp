// Opening the bill of saleId, counting the open bills of the table and switching between them.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

// Puts a bill into the controller and moves between the open bills of a table. An empty saleId
// makes onLoadSale create a bill, any other id is read through the sale service, and a failed read
// leaves the bill in place and raises isLoadFailed. Switching runs from the dialog of
// onSwitchBillPressed to onSwitchBillPicked, which asks first when lines are unsent, and on to
// switchTo. saleId has to be set before onLoadSale, which takes the bill to open from it.
QCoro::Task<bool> SaleController::onLoadSale()
{
    QPointer<SaleController> self(this);
    if (uuid::isEmpty(saleId())) {
        // A blank guest cover counts as 0 here, whereas _createdNewSale passes it on as no value.
        auto create = saleService.onCreateSale(parsedGuestCover(true), saleType(), table());
        SaleModel bill = co_await create;
        if (!self)
            co_return false;
        putNewSale(std::move(bill));
    } else {
        // Stays empty when the plan or its home controller is not there; the read goes ahead
        // without a shift.
        std::optional<CashierShiftModel> shift;
        if (tablePlanController && tablePlanController->homeController)
            shift = tablePlanController->homeController->cashierShift();
        auto read = saleService.onLoadSaleResult(shift, isEdit(), saleId());
        LoadSaleResult result = co_await read;
        if (!self)
            co_return false;
        if (!result.isSuccess) {
            // A saved bill that cannot be read never becomes an empty new bill in its place.
            isLoadFailed = true;
            App::error(translate(QStringLiteral("error")), translate(result.message));
            co_return false;
        }
        SaleModel bill = std::move(result.sale);
        if (App::systemHasFeature(QStringLiteral("KOT"))) {
            // Done before the bill is moved into place below, and under the session id of this
            // controller, as for newly added lines.
            saleService.requeuePrintableLines(
                bill, saleType().sale_type_name.value_or(QString()), table().table_name.value_or(QString()), sessionId);
        }
        replaceSale(std::move(bill));
    }
    isLoadFailed = false;
    _loadSaleMoreOption();
    co_return true;
}

QCoro::Task<void> SaleController::loadTotalBill()
{
    QPointer<SaleController> self(this);
    auto read = saleService.onGetSaleList(App::currentOutlet, true, saleType(), table());
    const std::vector<SaleModel> sales = co_await read;
    if (!self)
        co_return;
    totalBill = int(sales.size());
    // Cleared only after the await, so the old ids stay readable during the read and change
    // together with the count.
    tableBillsSeen.clear();
    for (const SaleModel &bill : sales)
        tableBillsSeen.append(bill.id.value_or(QString()));
}

bool SaleController::isSwitchBillVisibled() const
{
    // A saved bill is itself among those counted, so it takes a second one to switch to. An
    // unsaved bill is not, so one open bill is enough.
    return totalBill() >= 2 || (!isSaleSaved() && totalBill() >= 1);
}

QCoro::Task<void> SaleController::onSwitchBillPressed(bool isPhoneScreen)
{
    QPointer<SaleController> self(this);
    // Read afresh and not taken from the last count, so the dialog offers the bills as they are
    // now.
    auto read = saleService.onGetSaleList(App::currentOutlet, true, saleType(), table());
    const std::vector<SaleModel> sales = co_await read;
    if (!self || !ui_port::isInstalled())
        co_return;
    QVariantMap args;
    args.insert(sale_switch_bill_dialog::argTitle, translate(QStringLiteral("switch_bills")));
    // Bills cross to the dialog as JSON text, and the picked one comes back the same way.
    args.insert(sale_switch_bill_dialog::argSales, json::listToText(sales));
    args.insert(sale_switch_bill_dialog::argSale, json::dump(sale().toJson()));
    args.insert(sale_switch_bill_dialog::argOnSalePressed,
        QVariant::fromValue(UiValueCallback([self, isPhoneScreen](const QVariant &picked) {
            if (!self)
                return;
            try {
                self->onSwitchBillPicked(SaleModel::fromJson(json::parse(picked.toString())), isPhoneScreen);
            } catch (const JsonError &) {
                // A pick that cannot be read closes the dialog and leaves the open bill alone.
                App::onCloseDialog();
            }
        })));
    ui_port::get().showDialog(sale_switch_bill_dialog::name, args);
}

QCoro::Task<void> SaleController::onSwitchBillPicked(SaleModel picked, bool isPhoneScreen)
{
    QPointer<SaleController> self(this);
    App::onCloseDialog();
    // A missing id reads as the empty one, so two bills without an id count as the same bill.
    const QString pickedId = picked.id.value_or(uuid::kEmpty);
    const QString openId = sale().id.value_or(uuid::kEmpty);
    if (pickedId == openId) {
        isLoading = true;
        isLoading = false;
        co_return;
    }
    if (hasItemNotYetSent(sale())) {
        // Lines not yet sent would be left behind: only a confirmed switch goes on.
        App::confirmDialogBox(
            translate(QStringLiteral("there_are_some_item_not_yet_submit_order")),
            [self, pickedId, picked, isPhoneScreen] {
                if (self)
                    self->switchTo(pickedId, picked, isPhoneScreen);
            },
            translate(QStringLiteral("confirm")));
        // Nothing is switched yet; the answer starts switchTo with its own copies of the picked
        // bill and its id.
        co_return;
    }
    auto go = switchTo(pickedId, picked, isPhoneScreen);
    co_await go;
}

QCoro::Task<void> SaleController::switchTo(QString pickedId, SaleModel picked, bool isPhoneScreen)
{
    QPointer<SaleController> self(this);
    isLoading = true;
    // Kept for the way back, as saleId is overwritten before it is known whether the picked bill
    // can be read.
    const QString previousId = saleId();
    saleId = pickedId;
    if (isPhoneScreen && ui_port::isInstalled()) {
        // The phone page gets an empty table and a guest cover of 0 along with the id; the bill
        // itself is read by the onLoadSale below.
        QVariantMap args;
        args.insert(sale_routes::argSaleId, pickedId);
        args.insert(sale_routes::argTable, json::dump(TableModel {}.toJson()));
        args.insert(
            sale_routes::argSaleType, json::dump(App::getSaleType(picked.sale_type.value_or(QString())).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("0"));
        ui_port::get().navigate(sale_routes::saleOrderItemScreen, args);
    }
    auto load = onLoadSale();
    const bool loaded = co_await load;
    if (!self)
        co_return;
    if (!loaded) {
        // The bill on screen stays the one to work on.
        saleId = previousId;
        // onLoadSale raised the flag for the picked bill. Left up, it would make onAddSaleProduct
        // refuse items on the bill still shown.
        isLoadFailed = false;
    }
    isLoading = false;
}

QCoro::Task<void> SaleController::_createdNewSale()
{
    QPointer<SaleController> self(this);
    // From here on the controller stands on an unsaved bill; the table and sale type in use are
    // kept and become the old ones.
    saleId = uuid::kEmpty;
    oldTable = table();
    oldSaleType = saleType();
    isEdit = false;
    auto create = saleService.onCreateSale(parsedGuestCover(false), saleType(), table());
    SaleModel bill = co_await create;
    if (!self)
        co_return;
    putNewSale(std::move(bill));
    isLoadFailed = false;
    auto count = loadTotalBill();
    // Awaited here, unlike at the opening, so the count is up to date before the further options
    // are loaded.
    co_await count;
    if (!self)
        co_return;
    _loadSaleMoreOption();
}
