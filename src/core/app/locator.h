/*
 * Keeps at most one shared object per interface type, keyed by the type's type_index. Registration
 * leaves a factory or a finished instance in the entry, and get() runs the factory on the first
 * lookup, keeps the result and returns a reference to it from then on. A type must be registered
 * before it is looked up, or get() throws.
 */
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

// Services and platform ports registered under their interface type and created lazily, once, at the
// first lookup. Tests replace an entry with their own instance.
class Locator
{
public:
    static Locator &instance();

    template<class I>
    void registerLazySingleton(std::function<std::shared_ptr<I>()> factory)
    {
        Entry &e = m_entries[std::type_index(typeid(I))];
        // Registering again drops the instance already made, so the next get() builds from the new
        // factory.
        e.instance.reset();
        e.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
    }

    // Registers a ready instance (tests, or ports created by main).
    template<class I>
    void registerInstance(std::shared_ptr<I> instance)
    {
        Entry &e = m_entries[std::type_index(typeid(I))];
        e.factory = nullptr;
        e.instance = std::move(instance);
    }

    template<class I>
    I &get()
    {
        const auto it = m_entries.find(std::type_index(typeid(I)));
        if (it == m_entries.end())
            throw std::logic_error(std::string("nothing registered for ") + typeid(I).name());
        Entry &e = it->second;
        if (!e.instance) {
            if (!e.factory)
                throw std::logic_error(std::string("nothing registered for ") + typeid(I).name());
            // The factory may itself look up or register other types: references to unordered_map
            // elements survive a rehash, so `e` stays valid.
            e.instance = e.factory();
        }
        return *static_cast<I *>(e.instance.get());
    }

    template<class I>
    bool isRegistered() const
    {
        // True from registration on, even while nothing has been created yet.
        return m_entries.count(std::type_index(typeid(I))) != 0;
    }

    template<class I>
    bool isCreated() const
    {
        const auto it = m_entries.find(std::type_index(typeid(I)));
        return it != m_entries.end() && it->second.instance != nullptr;
    }

    template<class I>
    void unregister()
    {
        m_entries.erase(std::type_index(typeid(I)));
    }

    void reset() { m_entries.clear(); }

private:
    struct Entry
    {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
};

inline Locator &locator()
{
    return Locator::instance();
}
