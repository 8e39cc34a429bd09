// Deleting a saved bill: the gate, the confirmation, the reason, then the save as deleted (status 5).

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_guarded_action.h"
#include "core/languages/language.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_coupon.h"
#include "core/writes/bill_after_save.h"

using namespace sale_support;

// Starts the chain gate, confirmation, reason, save. Each step hands over through a callback that
// first checks the controller still exists. A bill never saved is ignored.
void SaleController::onDeleteSalePressed()
{
    if (!isSaleSaved())
        return;
    const GuardedActionSpec &spec = guarded_actions::spec(GuardedAction::DeleteBill);
    guardedActingUser(spec);
    QPointer<SaleController> self(this);
    guardedGate(spec, [self](bool byPin) {
        if (!self)
            return;
        // The authorising user's PIN stands for the confirmation.
        if (byPin)
            self->_onDeleteBillNote();
        else
            self->_onDeleteBillConfirm();
    });
}

void SaleController::_onDeleteBillConfirm()
{
    QPointer<SaleController> self(this);
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_sure_to_delete_this_sale")),
        [self] {
            if (self)
                self->_onDeleteBillNote();
        },
        translate(QStringLiteral("delete_bill")));
}

// Both ways through the gate meet here. A missing reason goes on as an empty note, so it does not
// stop the deletion.
void SaleController::_onDeleteBillNote()
{
    QPointer<SaleController> self(this);
    guardedReason(guarded_actions::spec(GuardedAction::DeleteBill), [self](std::optional<QString> reason) {
        if (self)
            self->_onDeleteBillProcess(reason.value_or(QString()));
    });
}

QCoro::Task<void> SaleController::_onDeleteBillProcess(QString note)
{
    QPointer<SaleController> self(this);
    // Lives in the coroutine across the waits below, so a second call made while a deletion is
    // running does not own the flag and returns without saving again.
    const SingleFlight flight(this, &SaleController::m_deleteInFlight);
    if (!flight.owns())
        co_return;
    // The deletion is written to a copy, so the open bill does not carry the deleted status if the
    // save fails.
    SaleModel copy = copyOf(sale());
    copy.status_id = 5;
    copy.is_deleted = true;
    copy.deleted_by = App::actingUserName();
    copy.deleted_date = clock_source::now().toLocal();
    copy.deleted_note = note;
    // The closing drawer, shift, working day and station are those current at the moment of
    // deletion, not those the bill was opened with.
    copy.closed_cash_drawer_id = App::currentStation.cash_drawer_id;
    copy.cash_drawer_name = App::currentStation.cash_drawer_name;
    copy.closed_cashier_shift_id = App::currentCashierShift.id;
    copy.closed_working_day_id = App::currentWorkingDay.id;
    copy.closed_station_id = App::currentStation.id;
    // A deleted bill keeps no voucher use.
    sale_coupon::dropCoupon(copy);
    // The note travels twice: on the bill as deleted_note and in the context handed to the save.
    Json reason = Json::object();
    reason["note"] = json::write(note);
    auto save = onSaveSale(
        copy, translate(QStringLiteral("delete_bill")), false, after_save::context(after_save::kDelete, reason));
    const SaleModel saved = co_await save;
    // After a failed save nothing is printed and the screen stays open on the unchanged bill.
    if (!self || !isSaved(saved))
        co_return;

    std::vector<QCoro::Task<PrintOutcome>> prints = after_save::deleted(saved, note);

    auto closing = App::onCloseSnackBar();
    co_await closing;
    back();
    // The print tasks are moved into the report, which needs nothing from the controller once
    // back() has been called.
    auto reporting = PrintRequest::reportOutcome(std::move(prints), translate(QStringLiteral("delete_bill")),
        translate(QStringLiteral("delete_bill")) + u' ' + translate(QStringLiteral("success")) + u'.');
    co_await reporting;
}
