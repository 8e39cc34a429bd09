#include "core/services/sale_service/sale_surplus.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"

#include <algorithm>
#include <cmath>

namespace sale_surplus {

double of(const SaleModel &bill)
{
    const double surplus = bill.heldSurplus();
    return money_precision::isPositiveInMain(surplus) ? surplus : 0.0;
}

void giveBackAsChange(SaleModel &bill)
{
    double left = of(bill);
    if (!(left > 0) || !bill.sale_payments)
        return;
    std::vector<SalePaymentModel> &payments = *bill.sale_payments;
    for (auto p = payments.rbegin(); p != payments.rend() && left > 0; ++p) {
        // Counted as the paid amount counts them: a payment known not to be deleted, at a rate that converts.
        const double rate = p->exchange_rate.value_or(1.0);
        if (p->is_deleted != false || uuid::isEmpty(p->id.value_or(QString())) || !std::isfinite(rate) || rate <= 0)
            continue;
        const double change = p->change_amount.value_or(0.0);
        const double kept = (p->payment_amount.value_or(0.0) - change) / rate;
        const double carried = std::min(left, std::max(0.0, kept));
        p->change_amount = change + carried * rate;
        left -= carried;
    }
}

QString giveBackText(double surplus)
{
    return translate(QStringLiteral("bill_holds_more_than_its_total"),
        { { QStringLiteral("amount"), App::mainCurrencyFormat(surplus) } });
}

} // namespace sale_surplus
