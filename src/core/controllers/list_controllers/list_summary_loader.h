#pragma once

#include "core/app/observable.h"
#include "core/models/json_codec.h"

#include <QCoroTask>
#include <QString>
#include <functional>

class QObject;

// The totals above a list: a stored procedure whose reply is one JSON object. Of calls that cross, only
// the last one's reply is taken; a failed call or a reply that is not a readable object keeps the totals
// shown.
class ListSummaryLoader
{
public:
    // `owner` is the controller holding this loader: once it is gone a reply is dropped.
    explicit ListSummaryLoader(QObject *owner) : m_owner(owner) { }

    // `take` gets the reply's object; a JSON error it raises keeps what it has not set yet.
    QCoro::Task<void> load(QString procedure, QString parameter, std::function<void(const Json &)> take);

    // A whole number under `key` becomes `figure`; a missing, null or other value leaves it.
    static void takeWhole(const Json &summary, const char *key, Observable<int> &figure);
    // Any number under `key` becomes `figure`; a missing, null or other value leaves it.
    static void takeNumber(const Json &summary, const char *key, Observable<double> &figure);

private:
    QObject *m_owner;
    quint64 m_lastCall = 0;
};
