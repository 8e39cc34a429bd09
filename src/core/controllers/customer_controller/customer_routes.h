#pragma once

#include "core/models/customer_models/customer_model.h"

#include <QMetaType>
#include <QString>
#include <functional>

// Hands a saved customer to whoever opened the form (the sale's customer picker).
using CustomerCallback = std::function<void(const CustomerModel &)>;
Q_DECLARE_METATYPE(CustomerCallback)

// Names of the customer pages, dialogs and sheets, and the arguments they read.
namespace customer_routes {
// The list. No arguments.
inline const QString customerScreen = QStringLiteral("CustomerScreen");
// The detail page of one customer: "customerId" and "nextRoute".
inline const QString customerDetail = QStringLiteral("CustomerDetailScreenWidget");
// The detail page that replaces the list after a new customer's save; it shows the controller's customer.
inline const QString customerDetailAfterSave = QStringLiteral("CustomerDetailScreen");
// The form: "isFromSale" (bool), "onCustomerSave" (CustomerCallback), and for the controller's start
// "customerId" and "nextRoute".
inline const QString addCustomer = QStringLiteral("AddCustomerScreenWidget");
// The phone layout's group filter sheet.
inline const QString bottomSheet = QStringLiteral("CustomerBottomSheetWidget");

inline const QString argCustomerId = QStringLiteral("customerId");
inline const QString argNextRoute = QStringLiteral("nextRoute");
inline const QString argImageFilePath = QStringLiteral("imageFilePath");
inline const QString argIsFromSale = QStringLiteral("isFromSale");
inline const QString argOnCustomerSave = QStringLiteral("onCustomerSave");
} // namespace customer_routes
