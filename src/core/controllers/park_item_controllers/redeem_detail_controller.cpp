// The redeem detail: its read and the choice between the park-item receipt and the sale receipt.

#include "core/controllers/park_item_controllers/redeem_detail_controller.h"

#include "core/app/app.h"
#include "core/controllers/receipt_controllers/reprint_choice.h"

#include <QPointer>

// The customer's status is selected as well because reloadCustomer derives the active label from
// it; without it every customer would show as active.
QCoro::Task<void> RedeemDetailController::onInitRedeem(QString saleId)
{
    return loadSale(std::move(saleId),
        QStringLiteral("sale_products($filter=is_redeem_park eq true),"
                       "customer($select=customer_name_en,customer_name_kh,phone_1,phone_2,status)"));
}

QCoro::Task<void> RedeemDetailController::_onPrintProcess(QString note)
{
    // The choices below may run after this page has closed, so they hold a guarded pointer and
    // their own copy of the note.
    QPointer<RedeemDetailController> self(this);
    // The sale is empty until a read succeeds, so it is tested before get_is_park() is called on
    // it.
    reprint_choice::parkItemOrReceipt(
        sale() && sale()->get_is_park(),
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

QCoro::Task<void> RedeemDetailController::_onPrintParkSlip(QString note)
{
    App::onCloseDialog();
    sendParkSlip(note);
    co_return;
}

QCoro::Task<void> RedeemDetailController::onPrintBillPressed(QString note)
{
    QPointer<RedeemDetailController> self(this);
    // The sale is passed as a function, so the receipt gets the sale held at the moment of the
    // call, or a default record once the controller is gone.
    auto print = reprint_choice::printReceipt(
        note, [self] { return self ? self->currentSale() : SaleModel {}; }, QPointer<QObject>(this));
    co_await print;
}
