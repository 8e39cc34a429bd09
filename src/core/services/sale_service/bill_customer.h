#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QString>
#include <optional>

// What a bill needs of its customer. A parked line is kept for a customer, and a payment on a house account (a credit
// payment type) is a charge that customer owes: nobody paid it in cash. So a bill holding either closes only with its
// customer, and the customer a bill's charges are owed by is never taken off it or swapped. Every road that closes a
// bill asks closeRefusal first; every road that changes a bill's customer asks changeRefusal.
namespace bill_customer {

// The bill names a customer (the all-zero id names none).
bool hasCustomer(const SaleModel &bill);

// A payment not deleted, of a credit type, that charges more than nothing.
bool isHouseCharge(const SalePaymentModel &payment);
bool holdsHouseCharge(const SaleModel &bill);

struct Refusal
{
    QString title;
    QString message;
};

// Why the bill cannot be paid and closed as it stands: a parked line, or a house-account charge, and no customer.
// Nothing when it may close.
std::optional<Refusal> closeRefusal(const SaleModel &bill);
// Its house-account part alone, for a bill read with its payments where its parked lines were judged on the list's
// copy (which carries no payments).
std::optional<Refusal> chargeRefusal(const SaleModel &bill);

// Why the bill's customer cannot become `next` (none, or another customer): the charges it holds are owed by the
// customer it has. A bill without a customer may take one.
std::optional<Refusal> changeRefusal(const SaleModel &bill, const std::optional<QString> &next);

// Each shows its refusal as a warning and answers whether there was one.
bool refusesClose(const SaleModel &bill);
bool refusesCharge(const SaleModel &bill);
bool refusesChange(const SaleModel &bill, const std::optional<QString> &next);

} // namespace bill_customer
