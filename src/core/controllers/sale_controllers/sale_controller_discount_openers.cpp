// The guarded openers of the discount dialog (large layout) and sheet (phone layout), the form's
// framing and its reason step.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/discount_controllers/discount_controller.h"
#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "core/languages/language.h"

namespace {

// Opens the discount form for the whole bill or for one line, then carries the chosen discount
// through a reason step to onDiscountConfirm. Each opener passes a guarded gate first, whose
// callback calls _onDiscount for the dialog or _smallScreenDiscount for the sheet. An absent line
// index means the whole bill all along this path. The form reports into m_discountForm.choice;
// accepting copies that choice out, closing drops it. m_discountForm.inSheet records which surface
// is up, so that _onDiscountModalClosed closes the right one.
const GuardedActionSpec &specOf(std::optional<int> saleProductIndex)
{
    return guarded_actions::spec(saleProductIndex ? GuardedAction::LineDiscount : GuardedAction::BillDiscount);
}

// The form reports the shared record it keeps changing, or nothing.
UiValueCallback choiceKeeper(QPointer<SaleController> self, std::shared_ptr<SaleDiscountSelectedModel> *slot)
{
    // The slot points into the controller itself, so the QPointer is tested before the write. A
    // value of another type stores an empty choice.
    return [self, slot](const QVariant &v) {
        if (self)
            *slot = v.canConvert<DiscountSelection>() ? v.value<DiscountSelection>() : DiscountSelection {};
    };
}

} // namespace

void SaleController::onBillDiscountPressed()
{
    const GuardedActionSpec &spec = guarded_actions::spec(GuardedAction::BillDiscount);
    guardedActingUser(spec);
    // The gate may answer after the controller is gone, so its callback holds a QPointer instead
    // of a bare this.
    QPointer<SaleController> self(this);
    guardedGate(spec, [self](bool) {
        if (self)
            self->_onDiscount(std::nullopt);
    });
}

QCoro::Task<void> SaleController::onDiscountItemPressed()
{
    QPointer<SaleController> self(this);
    const GuardedActionSpec &spec = guarded_actions::spec(GuardedAction::LineDiscount);
    co_await guardedOpening(spec);
    // Both are tested after the wait: the controller may have gone, or the selection changed,
    // while the coroutine was suspended.
    if (!self || m_selectedIndex < 0)
        co_return;
    guardedActingUser(spec);
    // Fixed before the gate, so a selection that changes meanwhile does not move the discount to
    // another line.
    const int index = m_selectedIndex;
    guardedGate(spec, [self, index](bool) {
        if (self)
            self->_onDiscount(index);
    });
}

QCoro::Task<void> SaleController::onSmallScreenBillDiscountPressed()
{
    QPointer<SaleController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;
    // A printed bill is refused before the gate, and the bottom sheet that is open stays open.
    if (isInvoicePrinted()) {
        App::warning(
            translate(QStringLiteral("discount_on_bill")), translate(QStringLiteral("please_cancel_print_bill")));
        co_return;
    }
    App::onCloseBottomSheet();
    const GuardedActionSpec &spec = guarded_actions::spec(GuardedAction::BillDiscount);
    guardedActingUser(spec);
    guardedGate(spec, [self](bool) {
        if (self)
            self->_smallScreenDiscount(std::nullopt);
    });
}

QCoro::Task<void> SaleController::onSmallScreenDiscountItemPressed()
{
    QPointer<SaleController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;
    App::onCloseBottomSheet();
    if (m_selectedIndex < 0)
        co_return;
    const GuardedActionSpec &spec = guarded_actions::spec(GuardedAction::LineDiscount);
    guardedActingUser(spec);
    const int index = m_selectedIndex;
    guardedGate(spec, [self, index](bool) {
        if (self)
            self->_smallScreenDiscount(index);
    });
}

void SaleController::_onDiscount(std::optional<int> saleProductIndex)
{
    if (!ui_port::isInstalled())
        return;
    const std::vector<SaleProductModel> &lines = sale().get_sale_products();
    // The lines may have changed while the gate was open, so the index is checked again: with
    // three lines, 0 to 2 pass and 3 returns.
    if (saleProductIndex && (*saleProductIndex < 0 || *saleProductIndex >= int(lines.size())))
        return;
    QPointer<SaleController> self(this);
    // Cleared so that accepting an untouched form does not apply the choice of an earlier one.
    m_discountForm.choice.reset();
    m_discountForm.inSheet = false;
    QVariantMap args;
    QString title = translate(QStringLiteral("discount_on_bill"));
    if (saleProductIndex) {
        const SaleProductModel &line = lines[*saleProductIndex];
        title = translate(QStringLiteral("discount_on_item")) + QStringLiteral(" (")
            + line.product_name_en.value_or(QString()) + QStringLiteral(")");
        args.insert(sale_discount_dialog::argSaleProduct, json::dump(line.toJson()));
    }
    args.insert(sale_discount_dialog::argTitle, title);
    args.insert(sale_discount_dialog::argOnChanged, QVariant::fromValue(choiceKeeper(self, &m_discountForm.choice)));
    args.insert(sale_discount_dialog::argOnAccept, QVariant::fromValue(UiCallback([self, saleProductIndex] {
        if (!self)
            return;
        // Copied by value at accept, because closing the form resets the shared choice. If the
        // form reported nothing, the choice stays absent and onDiscountConfirm takes its value as
        // 0.
        std::optional<SaleDiscountSelectedModel> choice;
        if (self->m_discountForm.choice)
            choice = *self->m_discountForm.choice;
        self->_onDiscountConfirmNote(choice, saleProductIndex);
    })));
    args.insert(sale_discount_dialog::argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->_onDiscountModalClosed();
    })));
    ui_port::get().showDialog(sale_discount_dialog::name, args);
}

QCoro::Task<void> SaleController::_smallScreenDiscount(std::optional<int> saleProductIndex)
{
    if (!ui_port::isInstalled())
        co_return;
    const std::vector<SaleProductModel> &lines = sale().get_sale_products();
    if (saleProductIndex && (*saleProductIndex < 0 || *saleProductIndex >= int(lines.size())))
        co_return;
    QPointer<SaleController> self(this);
    m_discountForm.choice.reset();
    m_discountForm.inSheet = true;
    // Numbers this opening, so that a sheet that ends late does not clear the flag of its
    // successor: if the first has 1 and a second raises the counter to 2, the first finds 1 != 2
    // and leaves inSheet alone.
    const quint64 opening = ++m_discountForm.sheetOpening;
    QVariantMap args;
    if (saleProductIndex)
        args.insert(sale_discount_sheet::argSaleProduct, json::dump(lines[*saleProductIndex].toJson()));
    args.insert(sale_discount_sheet::argOnChanged, QVariant::fromValue(choiceKeeper(self, &m_discountForm.choice)));
    args.insert(sale_discount_sheet::argOnAccept, QVariant::fromValue(UiCallback([self, saleProductIndex] {
        if (!self)
            return;
        // The lambda captures nothing and takes its values as parameters: parameters live in the
        // coroutine's frame, while captures would die with the lambda object at the first
        // suspension.
        auto accept = [](QPointer<SaleController> self, std::optional<int> index) -> QCoro::Task<void> {
            co_await App::onCloseSnackBar();
            if (!self)
                co_return;
            std::optional<SaleDiscountSelectedModel> choice;
            if (self->m_discountForm.choice)
                choice = *self->m_discountForm.choice;
            self->_onDiscountConfirmNote(choice, index);
        };
        accept(self, saleProductIndex);
    })));
    co_await ui_port::get().showBottomSheet(sale_discount_sheet::name, args);
    // Dragged down or closed by the accept: the sheet is gone either way.
    if (self && opening == m_discountForm.sheetOpening)
        m_discountForm.inSheet = false;
}

// Also reached from onDiscountConfirm once a discount is applied. A refused value returns there
// before closing, so the form and its choice remain for another try.
void SaleController::_onDiscountModalClosed()
{
    Registry::instance().remove<DiscountController>();
    m_discountForm.choice.reset();
    if (m_discountForm.inSheet) {
        m_discountForm.inSheet = false;
        App::onCloseBottomSheet();
        return;
    }
    App::onCloseDialog();
}

// The line index picks both the guarded action whose reason is asked and the target of the
// discount. The true passed on makes onDiscountConfirm close the form when it succeeds.
void SaleController::_onDiscountConfirmNote(
    std::optional<SaleDiscountSelectedModel> choice, std::optional<int> saleProductIndex)
{
    QPointer<SaleController> self(this);
    guardedReason(specOf(saleProductIndex), [self, choice, saleProductIndex](std::optional<QString> reason) {
        if (self)
            self->onDiscountConfirm(choice, reason, true, saleProductIndex);
    });
}
