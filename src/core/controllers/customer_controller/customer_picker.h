#pragma once

#include "core/models/customer_models/customer_model.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The customer picker: a full page pushed over the sale screen and over the receipt and parked-item
// filters. Arguments: "onCustomerPressed", a UiValueCallback given the tapped customer's JSON text (an
// empty value for none), and "onSavedCustomerChanged", the same for a customer saved in its add form.
// The page never closes itself on a tap: the opener pops it.
namespace customer_picker {
inline const QString route = QStringLiteral("SaleCustomerScreen");
inline const QString argOnCustomerPressed = QStringLiteral("onCustomerPressed");
inline const QString argOnSavedCustomerChanged = QStringLiteral("onSavedCustomerChanged");

using Picked = std::function<void(const std::optional<CustomerModel> &)>;

// The value the page hands over for a customer, and the customer back from it (none for an empty or
// unreadable value).
QVariant valueOf(const CustomerModel &customer);
std::optional<CustomerModel> customerOf(const QVariant &value);
// A callback argument that decodes the handed value for `picked`.
QVariant callback(Picked picked);
} // namespace customer_picker
