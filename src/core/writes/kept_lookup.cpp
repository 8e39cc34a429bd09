/*
 * Builds the filter and page query texts with which a kept record is looked for on the server.
 */
#include "core/writes/kept_lookup.h"

#include "core/app/app.h"
#include "core/services/api_service/api.h"

namespace kept_lookup {

std::optional<QString> daysAround(const QString &field, const std::optional<DateTime> &made)
{
    if (!made || !made->isValid())
        return std::nullopt;
    // A bare day compares the day alone, whatever zone the server keeps its times in.
    const DateTime local = made->toLocal();
    // Both ends are included: a moment on the 1st of March gives the last day of February to the
    // 2nd of March.
    return field + QStringLiteral(" ge ") + App::systemDateFormat(local.addDays(-1)) + QStringLiteral(" and ") + field
        + QStringLiteral(" le ") + App::systemDateFormat(local.addDays(1));
}

QString madeBy(const std::optional<QString> &createdBy, const std::optional<DateTime> &made)
{
    QString filter = QStringLiteral("created_by eq ") + API::odataLiteral(createdBy.value_or(QString()));
    if (const std::optional<QString> days = daysAround(QStringLiteral("created_date"), made))
        filter += QStringLiteral(" and ") + *days;
    return filter;
}

QString pageQuery(const QString &head, const QString &filter, int skip)
{
    // Rows with the same creation time are ordered by id, so a skip count lands on the same place
    // at each read. The head must already end in "?" or "&".
    return head + QStringLiteral("$orderby=created_date,id&$top=") + QString::number(kPageRows)
        + QStringLiteral("&$skip=") + QString::number(skip) + QStringLiteral("&$filter=")
        + API::encodeQueryValue(filter);
}

} // namespace kept_lookup
