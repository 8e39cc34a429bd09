#pragma once

// The answer of a read that checks what the server holds: found (the record as the server holds it), not there, or
// not read, with what the read answered. The writes read back their posts with it, and the reads here answer in it.

#include "core/app/app.h"
#include "core/services/api_service/api.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace server_read {

template <class T> struct Answer
{
    bool read = false; // the server answered the check
    std::optional<T> found; // the record, when the server holds it
    // When the check could not read: what its read answered, as the cashier is told it ("503 Internal Server
    // Error", an answer that is not the record, ...). Empty when the check does not say.
    QString failure;
    // Read, but what the server holds cannot tell whether the post went through (another record made as it was, that
    // differs from it in what was typed): like a read that failed, the post stays kept, and the cashier is told so.
    bool cannotTell = false;

    static Answer unreadable(QString failure = QString())
    {
        Answer a;
        a.failure = std::move(failure);
        return a;
    }
    static Answer notThere() { return { true, std::nullopt, QString(), false }; }
    static Answer of(T record) { return { true, std::move(record), QString(), false }; }
    static Answer undecided()
    {
        Answer a;
        a.cannotTell = true;
        return a;
    }
};

// What a failed read answered: its status and the translated message of that status (or of the server).
QString failureOf(int statusCode, const QString &message);
// What a check says of a read whose answer came but is not what was asked for.
QString unreadableReply();
// What a check says when the id it would read by is not one (never sent).
QString notAnId();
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

} // namespace server_read
