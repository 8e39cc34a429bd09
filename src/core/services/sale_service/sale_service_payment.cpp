// The quick-pay payment: the bill's amount due as shown, in cash of the main currency. A payment the bill already holds
// (a receipt reopened for editing, a merge that carried its source's payment) is not paid again.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/app/payment_basis.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"

SalePaymentModel SaleService::onAddSalePaymentQuickPay(const SaleModel &sale)
{
    const std::optional<PaymentTypeModel> type = App::mainPaymentType();
    if (!type)
        return SalePaymentModel {}; // no id: the caller refuses it
    const std::optional<CurrencyModel> currency = App::getCurrency(type->currency_id);

    SalePaymentModel payment;
    payment.id = uuid::kEmpty;
    payment.payment_type = *type;
    payment.sale_id = sale.id;
    payment.outlet_id = App::currentOutlet.id;
    payment.payment_date = sale.working_date ? sale.working_date : std::optional<DateTime>(clock_source::now());
    payment.exchange_rate = currency && currency->exchange_rate ? *currency->exchange_rate : 1.0;
    // The amount due as the bill shows it (3.16 of 3.155), in whole units of the cash's currency: paid, nothing shows
    // as remaining.
    payment.payment_amount = payment_basis::figuresOf(sale, {}).remainingAt(
        *payment.exchange_rate, currency ? currency->currency_format : std::nullopt);
    payment.change_exchange_rate = currency && currency->change_exchange_rate ? *currency->change_exchange_rate : 1.0;
    payment.currency_id = type->currency_id.value_or(0);
    if (currency) {
        payment.currency_name_en = currency->currency_name_en;
        payment.currency_name_kh = currency->currency_name_kh;
        payment.currency_format = currency->currency_format;
    }
    payment.payment_type_name_en = type->payment_type_name_en;
    payment.payment_type_name_kh = type->payment_type_name_kh;
    payment.payment_type_id = type->id;
    payment.is_credit = type->is_credit;
    payment.payment_note = type->note;
    payment.created_by = App::actingUserName();
    payment.created_date = clock_source::now();
    payment.payment_type_group = type->payment_type_group;
    return payment;
}
