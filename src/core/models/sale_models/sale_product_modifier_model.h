#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A modifier chosen on a bill line. Deleted modifiers stay in the line's list and add nothing to it.
struct SaleProductModifierModel
{
    std::optional<QString> id;
    std::optional<QString> created_by;
    DateTime created_date = clock_source::now(); // required by the reader
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;
    std::optional<QString> product_modifier_id;
    std::optional<QString> modifier_name;
    double price = 0; // required by the reader
    double reqular_price = 0; // required by the reader; carried, never computed with
    std::optional<QString> sale_product_id;
    std::optional<QString> modifier_id;

    static SaleProductModifierModel fromJson(const Json &j);
    Json toJson() const;
    // The keys of toJson straight as text (json::TextWriter).
    void writeKeys(json::TextWriter &w) const;

private:
    // The one list of the keys, for both writers.
    template <class W> void writeFields(W &w) const;
};
