#pragma once

#include "core/models/sale_models/sale_model.h"
#include "core/models/uuid.h"

#include <QString>
#include <optional>

// What the split's save and the settling of its kept posts both read off a bill.
namespace split_bill {

// The status of a bill emptied by a split.
inline constexpr int kDeletedAsSplit = 7;

inline QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

inline bool isSavedBill(const SaleModel &bill)
{
    return !uuid::isEmpty(text(bill.id));
}

} // namespace split_bill
