#pragma once

#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/reads/drawer_statement.h"
#include "core/writes/record_write.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The writes of the cash drawer: a movement added or edited, a movement deleted, and the cash counted at a shift's
// close; what is read before each, what its answer must carry, and the checks of a post whose outcome is not known.
namespace drawer_check {

using drawer_statement::Rows;

inline constexpr char16_t kMovementKind[] = u"cash_drawer";
inline constexpr char16_t kDeleteKind[] = u"cash_drawer_delete";
inline constexpr char16_t kCountKind[] = u"counted_cash";

// A movement `sent` to "CashDrawerAmount/Save": a new one under its form's key, with the ids the statement listed
// before it (`before`); an edit under its id, read first and compared with the row as listed (`listed`), the
// server's row handed over in `fresh`.
record_write::Write<CashDrawerAmountInfoModel> movementWrite(const QString &title, const CashDrawerAmountModel &sent,
    const QString &formKey, const std::vector<QString> &before, const std::optional<CashDrawerAmountInfoModel> &listed,
    std::shared_ptr<std::optional<CashDrawerAmountInfoModel>> fresh);

// A movement deleted ("CashDrawerAmount/delete" of its whole record), read first and compared with the row as
// listed.
record_write::Write<CashDrawerAmountInfoModel> deleteWrite(
    const QString &title, const CashDrawerAmountInfoModel &record, const CashDrawerAmountInfoModel &listed);

// The movement on the statement of the current day and shift, compared with the row as this station listed it: no
// longer listed (deleted elsewhere, or its period closed elsewhere: told so) or changed in its amount, currency, note
// or deposit refuses the post.
QCoro::Task<SaleFreshness> readFresh(
    CashDrawerAmountInfoModel listed, std::shared_ptr<std::optional<CashDrawerAmountInfoModel>> fresh);

// A movement's fields, each marked by who may rewrite it (record_fields.h), over the statement's row.
const record_fields::Fields<CashDrawerAmountInfoModel> &movementFields();
// A movement as posted, as a row of the statement shows it.
CashDrawerAmountInfoModel rowOf(const CashDrawerAmountModel &movement);

// An edit saved with an outcome that is not known, on a statement read since: by its id and every field it changed
// against `read`, the row it was made from.
std::optional<CashDrawerAmountInfoModel> findEdit(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::optional<CashDrawerAmountInfoModel> &read);
// The kept new movement `post` among the movements of its day (deleted ones included): known by what this station
// set on it as it made it (its type, creator and creation time) and by an id its statement did not list before the
// save; never by its amount or note, which another station may have changed since. One made alike that differs from
// it in what was typed is never taken for it without a word (kept_twins.h).
server_read::Answer<CashDrawerAmountInfoModel> findNew(
    const unsettled::Post &post, const std::vector<CashDrawerAmountModel> &movements);
// A row of the statement made as `sent` was made (a new movement's identity).
bool isMadeAs(const CashDrawerAmountInfoModel &row, const CashDrawerAmountModel &sent);
bool readsAsMovement(const unsettled::Post &post);
// The check of a kept movement: a new one among its day's movements, an edit on the statement of its day and shift.
QCoro::Task<server_read::Answer<CashDrawerAmountInfoModel>> findKept(unsettled::Post post);
// The check of a kept delete: found (the movement as it was listed) once the statement no longer lists it.
QCoro::Task<server_read::Answer<CashDrawerAmountInfoModel>> findDeleted(unsettled::Post post);

// The counted rows of a shift's close to "CashDrawerAmount/Multiple" (with the rows of an earlier count of the shift
// marked as replaced), kept under `key` (the shift and the close's page). The shift is read first: closed elsewhere,
// nothing is counted (`shiftRead`).
record_write::Write<Rows> countWrite(const QString &title, const std::vector<CashDrawerAmountModel> &rows,
    const QString &key, const QString &amount, record_write::Read shiftRead);
// The check of a kept count: the shift's statement lists every row it counted, made at the moment this station made
// it, and none of the rows it replaced.
QCoro::Task<server_read::Answer<Rows>> findKeptCount(unsettled::Post post);
bool readsAsCount(const unsettled::Post &post);
// A row of counted cash (a shift's close, a day's opening), each field marked by who may rewrite it: a count is known
// by its type and currency, and what a person typed is its amount.
const record_fields::Fields<CashDrawerAmountModel> &countFields();
// Whether the rows of `type` ("Closed Amount", "Starting Amount") typed on a page differ from those posted: a recount.
bool recounted(const std::vector<CashDrawerAmountModel> &posted, const std::vector<CashDrawerAmountModel> &typed,
    const QString &type);
// `found`, the rows a count stored, with the amounts of `typed` carried onto its rows of `type`, row by row.
std::vector<CashDrawerAmountModel> recountOnto(
    std::vector<CashDrawerAmountModel> found, const std::vector<CashDrawerAmountModel> &typed, const QString &type);

// The rows of a count on a statement: the counted cash and its difference.
Rows countOf(const Rows &statement);
// A row of an earlier count, marked as replaced by `by` at `at`, to be posted with the count that replaces it.
CashDrawerAmountModel replacedRow(
    const CashDrawerAmountInfoModel &row, const QString &cashierShiftId, const QString &by, const DateTime &at);

} // namespace drawer_check
