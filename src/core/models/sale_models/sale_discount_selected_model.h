#pragma once

#include <QString>
#include <optional>

// A discount chosen in a discount form, or made by a promotion or a membership card; it has no JSON
// form. Any field may be missing.
struct SaleDiscountSelectedModel
{
    std::optional<QString> code;
    std::optional<QString> type; // "Percent" or "Amount"
    std::optional<double> value;
    std::optional<QString> productGroupIds; // comma-separated ids, "" for none
    std::optional<bool> isAllGroups;
};
