#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/models/setting_models/payment_type_model.h"

#include <QString>
#include <optional>

// One payment of a bill, in the payment's own currency: divided by exchange_rate it gives main-currency
// units. The reader leaves every missing key absent, payment_type included.
struct SalePaymentModel
{
    std::optional<QString> id;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;
    std::optional<QString> sale_id;
    std::optional<QString> reference_number;
    std::optional<DateTime> payment_date;
    std::optional<QString> outlet_id;
    std::optional<double> payment_amount = 0.0;
    std::optional<QString> payment_note = QStringLiteral("");
    std::optional<bool> is_create_payment_in_sale_order = true;
    std::optional<bool> is_payment_from_pos = true;
    std::optional<bool> is_credit = false;
    std::optional<int> order = 0;
    std::optional<int> currency_id;
    std::optional<double> exchange_rate = 0.0;
    std::optional<double> change_exchange_rate = 0.0;
    std::optional<double> payment_fee = 0.0;
    std::optional<double> payment_fee_amount = 0.0;
    std::optional<double> change_amount = 0.0;
    std::optional<QString> currency_name_en = QStringLiteral("");
    std::optional<QString> currency_name_kh = QStringLiteral("");
    std::optional<int> payment_type_id;
    std::optional<QString> payment_type_name_en = QStringLiteral("");
    std::optional<QString> payment_type_name_kh = QStringLiteral("");
    std::optional<QString> payment_type_group = QStringLiteral("");
    std::optional<QString> currency_format;
    std::optional<PaymentTypeModel> payment_type = PaymentTypeModel {};

    static SalePaymentModel fromJson(const Json &j);
    Json toJson() const;
    // The keys of toJson straight as text (json::TextWriter).
    void writeKeys(json::TextWriter &w) const;

private:
    // The one list of the keys, for both writers.
    template <class W> void writeFields(W &w) const;
};
