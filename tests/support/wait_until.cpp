#include "wait_until.h"

#include "core/services/api_service/api.h"
#include "core/services/api_service/api_exchange.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    // Wakes the loop when the time is up, and now and then for a condition that no event of this
    // thread announces (a file written by another process, work ending on another thread).
    QTimer wake;
    wake.start(std::clamp(timeoutMs, 1, 50));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
    }
    return condition();
}

bool isNetworkIdle()
{
    if (api_exchange::readsInFlight() > 0)
        return false;
    const auto replies = API::network().findChildren<QNetworkReply *>();
    return std::all_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); });
}

bool waitNetworkIdle(int timeoutMs)
{
    return waitUntil(isNetworkIdle, timeoutMs);
}
