// The redeem detail: its read and the choice between the park-item receipt and the sale receipt.

#include "core/controllers/park_item_controllers/redeem_detail_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

#include <QPointer>

QCoro::Task<void> RedeemDetailController::onInitRedeem(QString saleId)
{
    return loadSale(std::move(saleId),
        QStringLiteral("sale_products($filter=is_redeem_park eq true),"
                       "customer($select=customer_name_en,customer_name_kh,phone_1,phone_2,status)"));
}

QCoro::Task<void> RedeemDetailController::_onPrintProcess(QString note)
{
    QPointer<RedeemDetailController> self(this);
    if (sale() && sale()->get_is_park() && App::settingValue(82) == QStringLiteral("1")) {
        QList<DialogAction> actions;
        actions.append({ translate(QStringLiteral("park_item")), DialogAction::Role::Info, [self, note] {
                            if (self)
                                self->_onPrintParkSlip(note);
                        } });
        actions.append({ translate(QStringLiteral("receipt")), DialogAction::Role::Success, [self, note] {
                            App::onCloseDialog();
                            if (self)
                                self->onPrintBillPressed(note);
                        } });
        actions.append(
            { translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
        App::confirmDialogBox(translate(QStringLiteral("do_you_want_to_print_park_item_or_receipt")), {},
            translate(QStringLiteral("reprint")), actions);
        co_return;
    }
    onPrintBillPressed(note);
}

QCoro::Task<void> RedeemDetailController::_onPrintParkSlip(QString note)
{
    App::onCloseDialog();
    sendParkSlip(note);
    co_return;
}

QCoro::Task<void> RedeemDetailController::onPrintBillPressed(QString note)
{
    QPointer<RedeemDetailController> self(this);
    const std::vector<ReceiptModel> receipts = App::getReceiptList();
    if (receipts.empty())
        co_return;
    if (receipts.size() == 1) {
        ISaleService &service = locator().get<ISaleService>();
        auto print = service.onRePrintReceipt(note, receipts.front().receipt_name.value_or(QString()), currentSale());
        co_await print;
        co_return;
    }
    QList<DialogAction> actions;
    for (const ReceiptModel &receipt : receipts) {
        actions.append({ receipt.description.value_or(QString()), DialogAction::Role::Primary, [self, note, receipt] {
                            if (self)
                                self->onReceiptPicked(note, receipt);
                        } });
    }
    actions.append({ translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
    App::confirmDialogBox(QString(), {}, translate(QStringLiteral("receipt_list")), actions);
}

QCoro::Task<void> RedeemDetailController::onReceiptPicked(QString note, ReceiptModel receipt)
{
    QPointer<RedeemDetailController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    App::onCloseDialog();
    if (!self)
        co_return;
    ISaleService &service = locator().get<ISaleService>();
    auto print = service.onRePrintReceipt(note, receipt.receipt_name.value_or(QString()), currentSale());
    co_await print;
}
