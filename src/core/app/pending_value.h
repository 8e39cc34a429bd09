#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

// A value that arrives later, e.g. the result a dialog closes with. Awaiting it suspends until
// resolve(); resolving twice keeps the first value. Deleted before it resolves (its dialog or screen went
// away another way), it ends the wait with an empty value, the answer of a dialog closed without one.
class PendingValue : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isResolved() const { return m_resolved; }
    const QVariant &value() const { return m_value; }

    void resolve(const QVariant &value)
    {
        if (m_resolved)
            return;
        m_resolved = true;
        m_value = value;
        Q_EMIT resolved(value);
    }

    // Owners may delete the pending value as soon as it has resolved: the wait hears it through a relay of
    // its own, because the resumption is queued on the object awaited and a deleted object drops it.
    static QCoro::Task<QVariant> wait(QPointer<PendingValue> pending)
    {
        if (!pending)
            co_return QVariant();
        if (pending->isResolved())
            co_return pending->value();
        PendingValue relay;
        QObject::connect(pending.data(), &PendingValue::resolved, &relay, &PendingValue::resolve);
        // Otherwise the waiter, and every coroutine awaiting it, would stay suspended for good.
        QObject::connect(pending.data(), &QObject::destroyed, &relay, [&relay] { relay.resolve(QVariant()); });
        const QVariant v = co_await qCoro(&relay, &PendingValue::resolved);
        co_return v;
    }

Q_SIGNALS:
    void resolved(const QVariant &value);

private:
    bool m_resolved = false;
    QVariant m_value;
};
