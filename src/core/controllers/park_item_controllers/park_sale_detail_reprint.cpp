// The reprint guard of the parked-item and redeem details: the acting user, the PIN or permission gate
// and the reason.

#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"
#include "core/controllers/receipt_controllers/reprint_choice.h"

#include <QPointer>

QCoro::Task<void> ParkSaleDetailController::onPrintPressed()
{
    // Before a sale has loaded (or after a failed load) there is nothing to reprint.
    if (!hasLoadedSale())
        co_return;
    QPointer<ParkSaleDetailController> self(this);
    isLoading = true;
    reprint_choice::guard([self] {
        if (self)
            self->_onPrintConfirmNote();
    });
    isLoading = false;
}

QCoro::Task<void> ParkSaleDetailController::_onPrintConfirmNote()
{
    QPointer<ParkSaleDetailController> self(this);
    auto reason = reprint_choice::askReason([self](QString note) {
        if (self)
            self->printWithNote(std::move(note));
    });
    co_await reason;
}
