#pragma once

#include <QList>
#include <QObject>
#include <concepts>
#include <optional>
#include <utility>
#include <vector>

namespace observable_detail {
// Containers declare == for any element type; look through them to the element.
template<class T>
struct Comparable : std::bool_constant<std::equality_comparable<T>>
{
};
template<class T, class A>
struct Comparable<std::vector<T, A>> : Comparable<T>
{
};
template<class T>
struct Comparable<QList<T>> : Comparable<T>
{
};
template<class T>
struct Comparable<std::optional<T>> : Comparable<T>
{
};
} // namespace observable_detail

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
        if constexpr (observable_detail::Comparable<T>::value) {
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
