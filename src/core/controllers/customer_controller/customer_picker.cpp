/*
 * Carries customers through untyped page arguments: a customer is written as JSON text inside a
 * QVariant, and callback() decodes that text before passing the customer, or none, to the typed
 * handler.
 */
#include "core/controllers/customer_controller/customer_picker.h"

#include "core/app/ui_port.h"
#include "core/models/json_codec.h"

namespace customer_picker {

QVariant valueOf(const CustomerModel &customer)
{
    return json::dump(customer.toJson());
}

std::optional<CustomerModel> customerOf(const QVariant &value)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    try {
        const Json j = json::parse(text);
        // JSON such as [] or 5 parses without an error but holds no customer.
        if (!j.is_object())
            return std::nullopt;
        return CustomerModel::fromJson(j);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

QVariant callback(Picked picked)
{
    return QVariant::fromValue(UiValueCallback([picked = std::move(picked)](const QVariant &value) {
        if (picked)
            picked(customerOf(value));
    }));
}

} // namespace customer_picker
