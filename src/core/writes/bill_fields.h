#pragma once

// The fields of a bill and of its lines that a save decides on, each marked by who may write it once the bill is
// made. One list serves everything that looks at them: what identifies a bill or a line this station made (only
// what no save rewrites), what the check of a kept post compares, and what the sale screen carries onto the
// server's copy when the cashier changed it after a post whose answer was lost. A field left out here is the
// server's (its stamps and numbers) or computed from the lines.

#include "core/models/sale_models/sale_model.h"

#include <span>

namespace bill_fields {

// Who may write a field.
enum class By {
    // This station as it makes the bill or the line; no save rewrites it, so it tells the record apart.
    Creation,
    // The cashier on any station's sale screen, before any save of the bill.
    Edit,
    // The press that saves (submit, hold, print, pay, delete) sets it on what it posts, never on the screen.
    Press,
};

struct Header
{
    const char *name;
    By by;
    bool (*same)(const SaleModel &a, const SaleModel &b);
    // Sets the field on `to` as `from` holds it, with what goes with it (a customer's name with its id).
    void (*take)(SaleModel &to, const SaleModel &from);
};

struct Line
{
    const char *name;
    By by;
    bool (*same)(const SaleProductModel &a, const SaleProductModel &b);
    void (*take)(SaleProductModel &to, const SaleProductModel &from);
    // The void is read before the rest: a voided line is never brought back, and its other fields no longer count.
    bool voids = false;
};

std::span<const Header> header();
std::span<const Line> lines();

// Every field of `by` alike on both.
bool sameAll(By by, const SaleModel &a, const SaleModel &b);
bool sameAll(By by, const SaleProductModel &a, const SaleProductModel &b);

} // namespace bill_fields
