#pragma once

#include <QObject>
#include <concepts>
#include <utility>

// The signal half of Observable<T>: templates cannot carry Q_OBJECT themselves.
class ObservableBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

// A controller field that its screens redraw from. Setting an equal value emits nothing; refresh()
// re-emits after an in-place edit of a container or record.
template<class T>
class Observable : public ObservableBase
{
public:
    explicit Observable(T value = T{})
        : m_value(std::move(value))
    {
    }

    const T &value() const { return m_value; }
    const T &operator()() const { return m_value; }
    operator const T &() const { return m_value; }

    void set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value)
                return;
        }
        m_value = std::move(value);
        Q_EMIT changed();
    }
    Observable &operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    // In-place change: edit the value, then the screens are told.
    template<class F>
    void update(F &&edit)
    {
        edit(m_value);
        Q_EMIT changed();
    }
    T &raw() { return m_value; } // edit without telling; call refresh() after
    void refresh() { Q_EMIT changed(); }

private:
    T m_value;
};
