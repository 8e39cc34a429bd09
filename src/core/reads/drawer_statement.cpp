/*
 * Reads a drawer's statement through a stored procedure and a day's movements through a query.
 * read shows its failures to the user, while the two ForCheck reads show nothing and hand the
 * failure back in an Answer. countedRows works on rows already read and asks the server nothing.
 */
#include "core/reads/drawer_statement.h"

#include "core/app/app.h"
#include "core/extensions/sql_literal.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"

#include <algorithm>
#include <iterator>

namespace drawer_statement {

QCoro::Task<std::optional<Rows>> read(QString workingDayId, QString cashierShiftId)
{
    // The procedure takes its arguments as one text, the day first and then the shift, each quoted
    // on its own with the comma between them.
    const QString parameter
        = sql_literal::quoted(workingDayId) + QStringLiteral(", ") + sql_literal::quoted(cashierShiftId);
    const std::optional<QString> text
        = co_await API::STORE_PROCEDURE(QStringLiteral("sp_get_cash_drawer_amount_info"), parameter);
    if (!text)
        co_return std::nullopt;
    try {
        co_return json::listFromText<CashDrawerAmountInfoModel>(*text);
    } catch (const JsonError &) {
        // STORE_PROCEDURE shows an error only for a failed status. This reply came with a success,
        // so the error has to be shown here.
        App::error(translate(QStringLiteral("error")), translate(QStringLiteral("error")));
        co_return std::nullopt;
    }
}

QCoro::Task<server_read::Answer<Rows>> readForCheck(QString workingDayId, QString cashierShiftId)
{
    using Answer = server_read::Answer<Rows>;
    // As the statement's read, but the check keeps what failed instead of showing it.
    const QString body = API::procedureBody(QStringLiteral("sp_get_cash_drawer_amount_info"),
        sql_literal::quoted(workingDayId) + QStringLiteral(", ") + sql_literal::quoted(cashierShiftId));
    // Posted directly, since STORE_PROCEDURE would show the error and drop the status and message
    // that failureOf needs.
    const POSTResponse r = co_await API::POST(App::localApi, QStringLiteral("GetData"), body);
    if (!r.isSuccess)
        co_return Answer::unreadable(server_read::failureOf(r.statusCode, r.message));
    try {
        co_return Answer::of(json::listFromText<CashDrawerAmountInfoModel>(r.content));
    } catch (const JsonError &) {
        co_return Answer::unreadable(server_read::unreadableReply());
    }
}

QCoro::Task<server_read::Answer<std::vector<CashDrawerAmountModel>>> readDayMovementsForCheck(QString workingDayId)
{
    using Answer = server_read::Answer<std::vector<CashDrawerAmountModel>>;
    // The id goes into the filter unquoted: anything but an id is refused rather than sent.
    if (!API::isSafeId(workingDayId))
        co_return Answer::unreadable(server_read::notAnId());
    // Only the filter's value is encoded: for id 42 it is sent as id%20eq%2042, while the query's
    // own & and $ stay as they are.
    const QString query = QStringLiteral("workingday?$expand=cash_drawer_amounts&$top=1&$filter=")
        + API::encodeQueryValue(QStringLiteral("id eq ") + workingDayId);
    auto reading = server_read::firstRow<WorkingDayModel>(query);
    const server_read::Answer<WorkingDayModel> day = co_await reading;
    if (!day.read)
        co_return Answer::unreadable(day.failure);
    // No such day is still a completed read: the answer holds an empty list, and its read flag
    // tells it from a failure.
    if (!day.found)
        co_return Answer::of({});
    co_return Answer::of(day.found->cash_drawer_amounts.value_or(std::vector<CashDrawerAmountModel> {}));
}

Rows countedRows(const Rows &rows)
{
    Rows counted;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(counted),
        [](const CashDrawerAmountInfoModel &row) { return row.transaction_type == QStringLiteral("Closed Amount"); });
    return counted;
}

} // namespace drawer_statement
