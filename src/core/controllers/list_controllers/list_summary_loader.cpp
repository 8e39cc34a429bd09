/*
 * Runs a stored procedure, parses its reply and hands the object to the caller's function, which
 * can pick single figures with the two take helpers.
 */
#include "core/controllers/list_controllers/list_summary_loader.h"

#include "core/services/api_service/api.h"

#include <QPointer>

QCoro::Task<void> ListSummaryLoader::load(QString procedure, QString parameter, std::function<void(const Json &)> take)
{
    QPointer<QObject> owner(m_owner);
    const quint64 seq = ++m_lastCall;
    auto call = API::STORE_PROCEDURE(procedure, parameter);
    const std::optional<QString> text = co_await call;
    // The owner is tested first, because m_lastCall lives in this loader and is gone with it. If
    // call 2 starts while call 1 is out, reply 1 finds 1 != 2 and is dropped.
    if (!owner || seq != m_lastCall || !text)
        co_return;
    try {
        const Json summary = json::parse(*text);
        if (summary.is_object())
            take(summary);
    } catch (const JsonError &) {
        // An unreadable reply keeps the totals, like a failed call.
    } catch (const Json::exception &) {
    }
}

void ListSummaryLoader::takeWhole(const Json &summary, const char *key, Observable<int> &figure)
{
    const auto it = summary.find(key);
    // A number written with a fraction, such as 12.0, is not an integer to the parser and leaves
    // the figure.
    if (it != summary.end() && it->is_number_integer())
        figure = it->get<int>();
}

void ListSummaryLoader::takeNumber(const Json &summary, const char *key, Observable<double> &figure)
{
    const auto it = summary.find(key);
    if (it != summary.end() && it->is_number())
        figure = it->get<double>();
}
