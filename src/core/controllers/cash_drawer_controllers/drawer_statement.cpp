#include "core/controllers/cash_drawer_controllers/drawer_statement.h"

#include "core/app/app.h"
#include "core/extensions/sql_literal.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

#include <algorithm>
#include <iterator>

namespace drawer_statement {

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

std::optional<CashDrawerAmountInfoModel> findMovement(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::vector<QString> &before)
{
    const QString sentId = sent.id.value_or(QString());
    const bool isNew = uuid::isEmpty(sentId);
    for (const CashDrawerAmountInfoModel &row : rows) {
        const QString id = row.id.value_or(QString());
        if (id.isEmpty() || uuid::isEmpty(id) || row.amount != sent.amount)
            continue;
        if (!isNew) {
            if (id.compare(sentId, Qt::CaseInsensitive) == 0)
                return row;
            continue;
        }
        const bool listedBefore = std::any_of(before.begin(), before.end(),
            [&id](const QString &known) { return known.compare(id, Qt::CaseInsensitive) == 0; });
        if (!listedBefore && row.transaction_type == sent.transaction_type_name && row.currency_id == sent.currency_id
            && row.created_by == sent.created_by && row.created_date == sent.created_date)
            return row;
    }
    return std::nullopt;
}

Rows countedRows(const Rows &rows)
{
    Rows counted;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(counted),
        [](const CashDrawerAmountInfoModel &row) { return row.transaction_type == QStringLiteral("Closed Amount"); });
    return counted;
}

} // namespace drawer_statement
