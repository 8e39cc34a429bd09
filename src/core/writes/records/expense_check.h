#pragma once

#include "core/models/expense_models/expense_model.h"
#include "core/writes/record_write.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// An expense's write: what is kept while its post is on its way, what its answer must carry, what is read before an
// edit or a delete, and the check of a post whose outcome is not known.
namespace expense_check {

inline constexpr char16_t kKind[] = u"expense";

// The write of `sent` (a new expense under its form's key, a saved one under its id) to "Expense/save": the period
// read first, and a saved expense read by its id and compared with `read`, the copy this station read. The server's
// copy, when it was read, is handed over in `fresh`.
record_write::Write<ExpenseModel> writeOf(const QString &title, const ExpenseModel &sent, const QString &formKey,
    const std::optional<ExpenseModel> &read, std::shared_ptr<std::optional<ExpenseModel>> fresh);

// The expense as the server holds it now, compared with the copy this station read: deleted (or gone), or changed
// in what a person edits or in its stamp, refuses the post. The server's copy goes into `fresh`.
QCoro::Task<SaleFreshness> readFresh(ExpenseModel read, std::shared_ptr<std::optional<ExpenseModel>> fresh);

// The check of a kept expense: a new one among its creator's expenses of the days around the moment it was made, by
// what this station set on it as it made it (its creator and creation time), never by its amount, note, station,
// drawer or shift, which another station's edit rewrites; one made alike that differs from it in what was typed is
// never taken for it without a word (kept_twins.h). A saved one by its id: a delete by its mark, an edit by the stamp
// it set or every field it changed.
QCoro::Task<server_read::Answer<ExpenseModel>> findKept(unsettled::Post post);
bool readsAsPost(const unsettled::Post &post);

// An expense's fields, each marked by who may rewrite it (record_fields.h).
const record_fields::Fields<ExpenseModel> &fields();

} // namespace expense_check
