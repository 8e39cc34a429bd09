#pragma once

#include <memory>
#include <optional>
#include <utility>

// A record that many lists hold at once, such as a product placed on several menus: copies share one
// immutable value, so a large menu keeps one product record per product instead of one per list and
// placement. Reading is through the const accessors; writing goes through edit(), which first gives this
// holder a value of its own when the value is shared, so a change never reaches another holder.
// It may be empty, and then reads like an empty std::optional.
template <class T> class SharedRecord
{
public:
    SharedRecord() = default;
    SharedRecord(std::nullopt_t) { }
    SharedRecord(T value)
        : m_value(std::make_shared<T>(std::move(value)))
    {
    }
    SharedRecord(std::optional<T> value)
    {
        if (value)
            m_value = std::make_shared<T>(std::move(*value));
    }

    bool has_value() const { return bool(m_value); }
    explicit operator bool() const { return has_value(); }

    const T &operator*() const { return *m_value; }
    const T *operator->() const { return m_value.get(); }
    // Lets a holder stand where a plain record is read (range loops over a list of holders included).
    operator const T &() const { return *m_value; }
    const T &value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    T value_or(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    // The value to change, this holder's own from now on; an empty holder gets a default value.
    T &edit()
    {
        if (!m_value)
            m_value = std::make_shared<T>();
        else if (m_value.use_count() > 1)
            m_value = std::make_shared<T>(std::as_const(*m_value));
        return *m_value;
    }
    void reset() { m_value.reset(); }

    // True when both hold the very same value (not merely equal ones).
    bool sharesWith(const SharedRecord &other) const { return m_value && m_value == other.m_value; }

private:
    std::shared_ptr<T> m_value;
};
