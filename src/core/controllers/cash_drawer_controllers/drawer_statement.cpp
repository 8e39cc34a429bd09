/*
 * Reads the cash-drawer statement of one working day and cashier shift, and uses its rows to tell
 * whether an earlier post took effect. One read shows an unparsable reply to the user; the other
 * carries the failure in its answer, and the checks for deletes, movements and counts are built on
 * that one. Each check keeps "could not be read" apart from "not there", so a failed read is never
 * taken as proof that nothing was saved. The ids stored with a movement's post are what its later
 * check uses to tell a new row from older ones.
 */
#include "core/controllers/cash_drawer_controllers/drawer_statement.h"

#include "core/app/app.h"
#include "core/extensions/sql_literal.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>
#include <iterator>

namespace drawer_statement {

// An empty list means the statement was read and has no rows; nullopt means there was no reply or
// it could not be parsed. Only the parse failure raises a message here.
QCoro::Task<std::optional<Rows>> read(QString workingDayId, QString cashierShiftId)
{
    const QString parameter
        = sql_literal::quoted(workingDayId) + QStringLiteral(", ") + sql_literal::quoted(cashierShiftId);
    const std::optional<QString> text
        = co_await API::STORE_PROCEDURE(QStringLiteral("sp_get_cash_drawer_amount_info"), parameter);
    if (!text)
        co_return std::nullopt;
    try {
        co_return json::listFromText<CashDrawerAmountInfoModel>(*text);
    } catch (const JsonError &) {
        App::error(translate(QStringLiteral("error")), translate(QStringLiteral("error")));
        co_return std::nullopt;
    }
}

// The ids are taken by value, so they live in the coroutine's frame and stay valid across the
// co_await.
QCoro::Task<save_check::Answer<Rows>> readForCheck(QString workingDayId, QString cashierShiftId)
{
    using Answer = save_check::Answer<Rows>;
    // As the statement's read, but the check keeps what failed instead of showing it.
    const QString body = API::procedureBody(QStringLiteral("sp_get_cash_drawer_amount_info"),
        sql_literal::quoted(workingDayId) + QStringLiteral(", ") + sql_literal::quoted(cashierShiftId));
    const POSTResponse r = co_await API::POST(App::localApi, QStringLiteral("GetData"), body);
    if (!r.isSuccess)
        co_return Answer::unreadable(save_check::failureOf(r.statusCode, r.message));
    try {
        co_return Answer::of(json::listFromText<CashDrawerAmountInfoModel>(r.content));
    } catch (const JsonError &) {
        co_return Answer::unreadable(save_check::unreadableReply());
    }
}

// Here absence is the success: the movement is handed back when its id is no longer listed, and a
// row still listed gives notThere, meaning the delete was not found done.
QCoro::Task<save_check::Answer<CashDrawerAmountInfoModel>> findDeleted(CashDrawerAmountInfoModel movement)
{
    using Answer = save_check::Answer<CashDrawerAmountInfoModel>;
    auto reading
        = readForCheck(App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    const save_check::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    const QString id = movement.id.value_or(QString());
    const bool listed
        = std::any_of(statement.found->begin(), statement.found->end(), [&id](const CashDrawerAmountInfoModel &row) {
              return row.id.value_or(QString()).compare(id, Qt::CaseInsensitive) == 0;
          });
    co_return listed ? Answer::notThere() : Answer::of(movement);
}

// An edit is recognised by its id, a new movement by its details, since it was posted with an
// empty id. In both cases the amount must match too: an edit from 20 to 25 is not found while its
// row still shows 20.
std::optional<CashDrawerAmountInfoModel> findMovement(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::vector<QString> &before)
{
    const QString sentId = sent.id.value_or(QString());
    const bool isNew = uuid::isEmpty(sentId);
    for (const CashDrawerAmountInfoModel &row : rows) {
        const QString id = row.id.value_or(QString());
        if (id.isEmpty() || uuid::isEmpty(id) || !row.amount || !sent.amount
            || !post_match::sameAmount(*row.amount, *sent.amount, sent.format))
            continue;
        if (!isNew) {
            if (id.compare(sentId, Qt::CaseInsensitive) == 0)
                return row;
            continue;
        }
        // Two equal cash-ins can differ only by id. If the first was already listed before the
        // post, its id is in the earlier list and its row is passed over, so it cannot stand for
        // the second.
        const bool listedBefore = std::any_of(before.begin(), before.end(),
            [&id](const QString &known) { return known.compare(id, Qt::CaseInsensitive) == 0; });
        if (!listedBefore && row.transaction_type == sent.transaction_type_name && row.currency_id == sent.currency_id
            && row.created_by == sent.created_by && post_match::sameMoment(row.created_date, sent.created_date))
            return row;
    }
    return std::nullopt;
}

unsettled::Post movementPost(const CashDrawerAmountModel &sent, const std::vector<QString> &before)
{
    Json listed = Json::array();
    for (const QString &id : before)
        listed.push_back(json::write(id));
    Json context = Json::object();
    // findKept looks this list up by the same key, so the two must change together.
    context["before"] = listed;
    unsettled::Post post { QString::fromUtf16(kMovementKind), movementKey(sent.cash_drawer_id.value_or(QString())),
        json::dump(sent.toJson()), context };
    // "Cash In" is told as the key "cash_in" is.
    post.label = sent.transaction_type_name.value_or(QString()).toLower().replace(u' ', u'_');
    post.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    return unsettled::identified(std::move(post));
}

QString movementKey(const QString &cashDrawerId)
{
    // Lower-cased so that one drawer id written in different letter case gives one key.
    return cashDrawerId.toLower();
}

QCoro::Task<save_check::Answer<CashDrawerAmountInfoModel>> findKept(unsettled::Post post)
{
    using Answer = save_check::Answer<CashDrawerAmountInfoModel>;
    const std::optional<CashDrawerAmountModel> sent = unsettled::bodyAs<CashDrawerAmountModel>(post);
    if (!sent)
        co_return Answer::notThere();
    std::vector<QString> before;
    // A missing or malformed list leaves no earlier ids, so no row is ruled out as already listed.
    if (const auto it = post.context.find("before"); it != post.context.end() && it->is_array()) {
        for (const Json &id : *it) {
            if (id.is_string())
                before.push_back(json::str(id.get<std::string>()));
        }
    }
    // The period comes from the posted body, not from the current shift, so a post kept from an
    // earlier shift is looked for in its own statement.
    auto reading = readForCheck(sent->working_day_id.value_or(QString()), sent->cashier_shift_id.value_or(QString()));
    const save_check::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    const std::optional<CashDrawerAmountInfoModel> found = findMovement(*statement.found, *sent, before);
    co_return found ? Answer::of(*found) : Answer::notThere();
}

QCoro::Task<save_check::Answer<Rows>> findKeptCount(unsettled::Post post)
{
    using Answer = save_check::Answer<Rows>;
    std::vector<CashDrawerAmountModel> sent;
    try {
        sent = json::listFromText<CashDrawerAmountModel>(post.body);
    } catch (const JsonError &) {
        co_return Answer::notThere();
    }
    if (sent.empty())
        co_return Answer::notThere();
    // The first record's day and shift stand for the whole list, which is why an empty list is
    // turned away above.
    auto reading = readForCheck(
        sent.front().working_day_id.value_or(QString()), sent.front().cashier_shift_id.value_or(QString()));
    const save_check::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    const Rows counted = countedRows(*statement.found);
    co_return counted.empty() ? Answer::notThere() : Answer::of(counted);
}

Rows countedRows(const Rows &rows)
{
    Rows counted;
    // The match is exact, letter case included.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(counted),
        [](const CashDrawerAmountInfoModel &row) { return row.transaction_type == QStringLiteral("Closed Amount"); });
    return counted;
}

} // namespace drawer_statement
