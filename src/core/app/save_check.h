#pragma once

// A post whose outcome is not known (a time-out, a dropped connection, a 5xx: the server may have committed
// it) is never simply posted again. The page reads back whether its record is there before anything else
// of that record is posted: each record kind has one small check that answers "found" (the record as the
// server holds it), "not there", or that it could not read. The checks' answers and what the pages say while
// they run live here; unsettled_posts.h keeps such a post and runs its check.

#include "core/app/app.h"
#include "core/services/api_service/api.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace save_check {

template <class T> struct Answer
{
    bool read = false; // the server answered the check
    std::optional<T> found; // the record, when the server holds it

    static Answer unreadable() { return {}; }
    static Answer notThere() { return { true, std::nullopt }; }
    static Answer of(T record) { return { true, std::move(record) }; }
};

// "The save may have gone through. Checking with the server..." under the page's title.
void sayChecking(const QString &title);
// Takes the text of sayChecking off the screen, so that what follows the check shows.
QCoro::Task<void> clearChecking();
// The end of a check that found nothing: not there gives the save's own failure (it may be made again); a
// check that could not read says that nothing was sent again.
void sayNotFound(const QString &title, bool read, const QString &failureMessage);

template <class T> using Check = std::function<QCoro::Task<Answer<T>>()>;

// The rows of a query read of the server, each through T::fromJson; nothing when the read failed or a row
// cannot be read. The checks look for their record among them.
template <class T> QCoro::Task<std::optional<std::vector<T>>> queryRows(QString query)
{
    const ODATAGETResponse r = co_await API::ODATA_GET(App::localApi, query);
    if (!r.isSuccess || !r.value || !r.value->is_array())
        co_return std::nullopt;
    try {
        co_return json::toList<T>(*r.value, "rows");
    } catch (const JsonError &) {
        co_return std::nullopt;
    }
}

// The first row of a query read as a check's answer.
template <class T> QCoro::Task<Answer<T>> firstRow(QString query)
{
    const std::optional<std::vector<T>> rows = co_await queryRows<T>(std::move(query));
    if (!rows)
        co_return Answer<T>::unreadable();
    co_return rows->empty() ? Answer<T>::notThere() : Answer<T>::of(rows->front());
}

} // namespace save_check
