#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QString>

// A bill lowered below what it already holds (a closed receipt opened for editing, a line voided after a payment
// taken elsewhere) closes with the surplus given back as change: shown to the cashier before it closes, and recorded
// on the payments it held, so that its payments less their change come to its total.
namespace sale_surplus {

// What the bill holds beyond its total at the main currency's precision; 0 when that is nothing.
double of(const SaleModel &bill);

// The surplus recorded as change on the payments the bill held before this settle (saved ones, the latest first,
// each at most what it kept); the payments entered now carry their own change already.
void giveBackAsChange(SaleModel &bill);

// "The bill holds <amount> more than its total: give it back as change."
QString giveBackText(double surplus);

} // namespace sale_surplus
