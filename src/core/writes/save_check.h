#pragma once

// A post whose outcome is not known (a time-out, a dropped connection, a 5xx: the server may have committed
// it) is never simply posted again. The page reads back whether its record is there before anything else
// of that record is posted: each record kind has one small check that answers "found" (the record as the
// server holds it), "not there", or that it could not read, with what its read answered. The checks' answers
// and what the pages say while they run live here; unsettled_posts.h keeps such a post and runs its check.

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
    // When the check could not read: what its read answered, as the cashier is told it ("503 Internal Server
    // Error", an answer that is not the record, ...). Empty when the check does not say.
    QString failure;

    static Answer unreadable(QString failure = QString())
    {
        Answer a;
        a.failure = std::move(failure);
        return a;
    }
    static Answer notThere() { return { true, std::nullopt, QString() }; }
    static Answer of(T record) { return { true, std::move(record), QString() }; }
};

// What a failed read answered: its status and the translated message of that status (or of the server).
QString failureOf(int statusCode, const QString &message);
// What a check says of a read whose answer came but is not what was asked for.
QString unreadableReply();
// What a check says when the id it would read by is not one (never sent).
QString notAnId();
// What the cashier is told when a check read the server and the post is not there: after a fault the server
// answered (5xx, its message translated in `reply`) it did not keep the save; after no answer, or an answer that was
// not the record, the save did not reach the server. Either way it may be pressed again.
QString notThere(int statusCode, const QString &reply);

// "The save may have gone through. Checking with the server..." under the page's title.
void sayChecking(const QString &title);
// Takes the text of sayChecking off the screen, so that what follows the check shows.
QCoro::Task<void> clearChecking();
// The end of a check that found nothing: not there gives the save's own failure (it may be made again); a
// check that could not read says that nothing was sent again.
void sayNotFound(const QString &title, bool read, const QString &failureMessage);
// The end of a check whose read failed: what that read answered (`failure`), that `what` may have gone
// through, and that nothing was sent again. Without a failure it is sayNotFound's.
void sayNotRead(const QString &title, const QString &failure, const QString &what);

template <class T> using Check = std::function<QCoro::Task<Answer<T>>()>;

// The rows of a query read, each through T::fromJson; nothing, with what the read answered, when the read
// failed or a row cannot be read.
template <class T> struct Rows
{
    std::optional<std::vector<T>> rows;
    QString failure;
};

template <class T> QCoro::Task<Rows<T>> readRows(QString query)
{
    const ODATAGETResponse r = co_await API::ODATA_GET(App::localApi, query);
    if (!r.isSuccess)
        co_return Rows<T> { std::nullopt, failureOf(r.statusCode, r.message) };
    if (!r.value || !r.value->is_array())
        co_return Rows<T> { std::nullopt, unreadableReply() };
    try {
        co_return Rows<T> { json::toList<T>(*r.value, "rows"), QString() };
    } catch (const JsonError &) {
        co_return Rows<T> { std::nullopt, unreadableReply() };
    }
}

// The rows alone; nothing when the read failed or a row cannot be read.
template <class T> QCoro::Task<std::optional<std::vector<T>>> queryRows(QString query)
{
    Rows<T> read = co_await readRows<T>(std::move(query));
    co_return std::move(read.rows);
}

// The first row of a query read as a check's answer.
template <class T> QCoro::Task<Answer<T>> firstRow(QString query)
{
    Rows<T> read = co_await readRows<T>(std::move(query));
    if (!read.rows)
        co_return Answer<T>::unreadable(std::move(read.failure));
    co_return read.rows->empty() ? Answer<T>::notThere() : Answer<T>::of(read.rows->front());
}

// One record read by its path (its id in it): "not found" is not there, as a record deleted elsewhere answers.
template <class T> QCoro::Task<Answer<T>> recordAt(QString path)
{
    const GETResponse r = co_await API::GET(App::localApi, std::move(path));
    if (r.statusCode == 404)
        co_return Answer<T>::notThere();
    if (!r.isSuccess)
        co_return Answer<T>::unreadable(failureOf(r.statusCode, r.message));
    try {
        co_return Answer<T>::of(T::fromJson(json::parse(r.content)));
    } catch (const JsonError &) {
        co_return Answer<T>::unreadable(unreadableReply());
    }
}

} // namespace save_check
