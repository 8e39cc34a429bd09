#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Runs a function once on the next turn of the event loop, however often it was asked for before
// then: a screen follows where a burst of changes ends (flags cleared and set again, a language
// switching its tables after the locale), not every step of it. Dropped with its context object.
class CoalescedCall
{
public:
    CoalescedCall(QObject *context, std::function<void()> run) : m_context(context), m_run(std::move(run)) { }
    CoalescedCall(const CoalescedCall &) = delete;
    CoalescedCall &operator=(const CoalescedCall &) = delete;

    void request()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, m_context, [this] {
            m_pending = false;
            m_run();
        });
    }

private:
    QObject *m_context;
    std::function<void()> m_run;
    bool m_pending = false;
};
