#include "core/controllers/system_config_controllers/subnet_scanner.h"

#include "core/app/pending_value.h"
#include "core/app/platform_ports.h"

#include <QHostAddress>
#include <QPointer>
#include <algorithm>
#include <memory>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {

// What the parallel connects share: the hosts found so far and how many are still trying.
struct ScanState
{
    QStringList found;
    int remaining = 0;
    QPointer<PendingValue> done;
};

QCoro::Task<void> probeOne(INetworkProbe *probe, QString host, quint16 port, std::chrono::milliseconds timeout,
    std::shared_ptr<ScanState> state)
{
    auto attempt = probe->probe(QHostAddress(host), port, timeout);
    const bool open = co_await std::move(attempt);
    if (open)
        state->found.append(host);
    if (--state->remaining == 0 && state->done)
        state->done->resolve(true);
}

} // namespace

namespace subnet_scanner {

QString subnetOf(const QString &address)
{
    // Four dotted decimal parts, each 0..255; the short forms QHostAddress also takes ("10.5") are not
    // an address of the station.
    const QStringList parts = address.trimmed().split(u'.');
    if (parts.size() != 4)
        return {};
    QStringList numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok, 10);
        if (!ok || part.isEmpty() || part.size() > 3 || n < 0 || n > 255
            || std::any_of(part.begin(), part.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
            return {};
        numbers.append(QString::number(n));
    }
    return numbers.mid(0, 3).join(u'.');
}

QCoro::Task<QStringList> scan(INetworkProbe *probe, QString subnet, quint16 port, std::chrono::milliseconds timeout)
{
    if (!probe || subnetOf(subnet + QStringLiteral(".1")) != subnet)
        co_return QStringList();
    auto state = std::make_shared<ScanState>();
    auto done = std::make_unique<PendingValue>();
    state->done = done.get();
    state->remaining = 255;
    for (int host = 1; host <= 255; ++host) {
        const QString address = subnet + u'.' + QString::number(host);
        probeOne(probe, address, port, timeout, state);
    }
    auto finished = PendingValue::wait(done.get());
    co_await std::move(finished);
    co_return state->found;
}

} // namespace subnet_scanner

QT_WARNING_POP
