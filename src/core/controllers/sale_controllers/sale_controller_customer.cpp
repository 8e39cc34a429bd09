// The bill's customer, membership card and coupon voucher: picking and removing the customer, the
// card and coupon dialogs, a coupon code from the product search, and removing the coupon.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/controllers/customer_controller/customer_detail_controller.h"
#include "core/controllers/customer_controller/customer_picker.h"
#include "core/controllers/sale_controllers/membership_card_routes.h"
#include "core/controllers/sale_controllers/sale_bill_dialog_routes.h"
#include "core/languages/language.h"
#include "core/reads/coupon_voucher_rules.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/bill_customer.h"
#include "core/services/sale_service/sale_coupon.h"

namespace {

// Looks for "MSC" anywhere in the discount code, case-sensitively. A bill without a discount code
// reads as an empty one and so does not count as a membership discount.
bool isMembershipDiscount(const SaleModel &bill)
{
    return bill.discount_code.value_or(QString()).contains(QStringLiteral("MSC"));
}

} // namespace

// Writes the picked customer onto the bill, or clears it when none is given. dropsOtherCard tells
// a real pick (true) from an edit of a saved customer (false); the edit leaves the card's discount
// code and note in place. A refused change returns before anything on the bill is touched, and the
// caller is not told.
void SaleController::applyCustomer(const std::optional<CustomerModel> &customer, bool dropsOtherCard)
{
    SaleModel &bill = sale.raw();
    // Read before bill.customer is overwritten below, because the card check compares the old id
    // with the new one. Two missing ids compare as equal, so going from no customer to no customer
    // drops nothing.
    const std::optional<QString> current = bill.customer ? bill.customer->id : std::nullopt;
    const std::optional<QString> picked = customer ? customer->id : std::nullopt;
    // A charge entered on the payment page, while that page is open, is owed by this customer too.
    if (bill_customer::refusesChange(copyWithPayments(), picked))
        return;
    // A membership card names its holder: another customer drops the card's discount code and note.
    if (dropsOtherCard && picked != current && isMembershipDiscount(bill)) {
        bill.discount_note = QString();
        bill.discount_code = QString();
    }
    // The customer object and its flat copies (id, code, name, phone) are set together, so they
    // cannot name different people. With no customer all of them become empty, the phone number
    // included, unlike in onRemoveCustomerPressed.
    bill.customer = customer;
    bill.customer_id = picked;
    bill.customer_code = customer ? customer->customer_code : std::nullopt;
    bill.customer_name = customer ? std::optional<QString>(customer->getCustomerName()) : std::nullopt;
    bill.phone_number = customer ? std::optional<QString>(customer->phone()) : std::nullopt;
    sale.refresh();
    sendSaleToDisplay();
}

void SaleController::onSearchCustomerPressed()
{
    // The live one: a pick removes it from the registry, and the picker finds or creates it anew.
    customerController = Registry::instance().hold<CustomerController>(this);
    // The refresh comes before the check for an installed UI, so the list is reloaded even when no
    // picker can be opened.
    if (customerController)
        customerController->customerOnRefresh();
    if (!ui_port::isInstalled())
        return;
    QPointer<SaleController> self(this);
    QVariantMap args;
    // The picker calls this later, when the controller may be gone, so it holds a guarded pointer
    // and tests it first.
    args.insert(customer_picker::argOnCustomerPressed,
        customer_picker::callback([self](const std::optional<CustomerModel> &customer) {
            if (!self)
                return;
            self->applyCustomer(customer, true);
            // Goes back only while the picker is still the current route; otherwise this would
            // close some other page.
            if (ui_port::isInstalled() && ui_port::get().currentRoute() == customer_picker::route)
                ui_port::get().back();
            Registry::instance().remove<CustomerController>();
            Registry::instance().remove<CustomerDetailController>();
        }));
    // A change to a saved customer updates the bill's copy but neither closes the picker nor
    // removes its controllers, so the user can go on picking.
    args.insert(customer_picker::argOnSavedCustomerChanged,
        customer_picker::callback([self](const std::optional<CustomerModel> &customer) {
            if (self)
                self->applyCustomer(customer, false);
        }));
    ui_port::get().navigate(customer_picker::route, args);
}

void SaleController::onRemoveCustomerPressed()
{
    SaleModel &bill = sale.raw();
    // An empty id stands for "no customer" in the same rule that applyCustomer asks; a refusal
    // leaves the bill as it was.
    if (bill_customer::refusesChange(copyWithPayments(), std::nullopt))
        return;
    if (bill.discount_note.value_or(QStringLiteral("-")) != QString() && isMembershipDiscount(bill)) {
        bill.discount_code = QString();
        bill.discount_note = QString();
    }
    // The phone number stays: it may have been typed for the bill itself.
    bill.customer = std::nullopt;
    bill.customer_id = std::nullopt;
    bill.customer_code = std::nullopt;
    bill.customer_name = std::nullopt;
    sale.refresh();
    sendSaleToDisplay();
}

void SaleController::onMembershipCardPressed()
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(QStringLiteral("title"), QString());
    ui_port::get().showDialog(membership_card_routes::cardDialog, args);
}

QCoro::Task<void> SaleController::onApplyCouponVoucherPressed()
{
    QPointer<SaleController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;
    // Tested after the wait, so it sees the bill as it is when the dialog would open. A printed
    // bill takes no coupon until the print is cancelled.
    if (isInvoicePrinted()) {
        App::warning(
            translate(QStringLiteral("apply_coupon_voucher")), translate(QStringLiteral("please_cancel_print_bill")));
        co_return;
    }
    if (!ui_port::isInstalled())
        co_return;
    QVariantMap args;
    args.insert(sale_coupon_voucher_dialog::argTitle, QString());
    ui_port::get().showDialog(sale_coupon_voucher_dialog::name, args);
}

// Returns true when the code is not a usable voucher code, which lets the product search report it
// as not found. False means the matter is settled here: applied, refused, expired or overtaken by
// a later code. Without the coupon feature, or with a total that is not above zero, it returns
// true before any request is sent.
QCoro::Task<bool> SaleController::onApplyCouponVoucher(QString code)
{
    QPointer<SaleController> self(this);
    if (!App::systemHasFeature(QStringLiteral("CPV")) || !(sale().temp_total_amount() > 0))
        co_return true;
    // Numbers each lookup. If code A takes 1 and code B then takes 2, A's reply finds 2 in the
    // member, does not match, and ends silently whichever reply arrives first.
    const quint64 seq = ++m_couponLookupSeq;
    auto reading = API::GET(App::localApi, coupon_voucher_rules::lookupPath(code));
    const GETResponse r = co_await reading;
    // A later code has taken this one's place: nothing more is said about this one.
    if (!self || seq != m_couponLookupSeq)
        co_return false;
    // A failed request and a reply without a voucher both end up empty here and are treated alike,
    // as no coupon.
    const std::optional<CouponVoucherModel> voucher
        = r.isSuccess ? coupon_voucher_rules::voucherOf(r.content) : std::nullopt;
    if (!voucher)
        co_return true;
    if (coupon_voucher_rules::isExpired(*voucher)) {
        App::error(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("coupon_was_expired")) + QStringLiteral(" (") + App::getValueCouponCodeFormat(code)
                + QStringLiteral(")"));
        co_return false;
    }
    // Taken only after the reply, so the credit is worked out on the bill as it stands now, not as
    // it was when the code was sent.
    SaleModel &bill = sale.raw();
    const double credit = coupon_voucher_rules::availableCredit(voucher, bill);
    // The returned text is the reason for a refusal; an empty result means the voucher was
    // applied. Either way the code was a voucher, so the method still returns false.
    if (const std::optional<QString> refusal = sale_coupon::applyVoucher(bill, *voucher, credit))
        App::warning(translate(QStringLiteral("coupon")), *refusal);
    else
        sale.refresh();
    co_return false;
}

QCoro::Task<void> SaleController::onRemoveCouponPressed()
{
    QPointer<SaleController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;
    if (isInvoicePrinted()) {
        App::warning(translate(QStringLiteral("remove_coupon")), translate(QStringLiteral("please_cancel_print_bill")));
        co_return;
    }
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_sure_to_delete")),
        [self] {
            // The answer can come long after the dialog opened, so the controller is checked again
            // and the bill is fetched inside the callback instead of being captured.
            if (!self)
                return;
            SaleModel &bill = self->sale.raw();
            // Only the amount and the number go; the voucher's id stays on the bill.
            bill.coupon_voucher_amount = 0.0;
            bill.coupon_number = std::nullopt;
            self->sale.refresh();
            self->sendSaleToDisplay();
        },
        translate(QStringLiteral("remove_coupon")));
}
