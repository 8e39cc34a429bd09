#pragma once

#include "core/models/expense_models/expense_model.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>

// An expense posted with an outcome that is not known is kept until it is settled; the expense page settles it
// before it posts another.
namespace expense_check {

inline constexpr char16_t kKind[] = u"expense";

// A new expense is kept as the station's one new expense; a saved one under its id.
QString keyOf(const ExpenseModel &expense);
unsettled::Post postOf(const ExpenseModel &sent);

// The check of a kept expense: a new one among the shift's expenses by the item, amount, creator and creation
// time this station set; a saved one by its id, with the amount, note and deletion that were posted.
QCoro::Task<save_check::Answer<ExpenseModel>> findKept(unsettled::Post post);

} // namespace expense_check
