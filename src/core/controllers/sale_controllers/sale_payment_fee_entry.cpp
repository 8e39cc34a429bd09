/*
 * Collects the keyed fee as text and reads it as a number only in accept(), which leaves the entry
 * unchanged.
 */
#include "core/controllers/sale_controllers/sale_payment_fee_entry.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/languages/language.h"

void SalePaymentFeeEntry::onValueChanged(const QString &key)
{
    // From the starting "0", keys 1 and 5 give "1", then "15", not "015".
    if (isFirstInput) {
        feeText = QString();
        isFirstInput = false;
    }
    feeText += key;
}

void SalePaymentFeeEntry::onClearValuePressed()
{
    feeText = QStringLiteral("0");
    isFirstInput = true;
}

std::optional<SalePaymentFeeEntry::Accepted> SalePaymentFeeEntry::accept() const
{
    // "1.2.3" and other text that is not a number read 0 and are refused with it.
    const double value = SalePaymentController::readAmount(feeText);
    // The negated test also refuses NaN, which value <= 0 would let through.
    if (!(value > 0)) {
        App::warning(translate(QStringLiteral("payment_fee")),
            translate(QStringLiteral("the_value_entry_must_be_more_than_zero")));
        return std::nullopt;
    }
    // Exactly 100 percent passes; a fixed amount has no upper limit here.
    if (isPercent && value > 100) {
        App::warning(translate(QStringLiteral("payment_fee")),
            translate(QStringLiteral("fee_percentage_can_not_be_more_than_100")));
        return std::nullopt;
    }
    return Accepted { isPercent, value };
}
