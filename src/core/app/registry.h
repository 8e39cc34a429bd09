#pragma once

#include "core/app/controller.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The type-keyed controller registry: one live controller per type. Registering a type that is there
// returns the live instance; a new one gets onInit, a removed one onClose and is then deleted later
// (deferred, so a handler that removes its own controller may finish).
class Registry
{
public:
    static Registry &instance();

    template<class T, class... Args>
    T *put(Args &&...args)
    {
        if (T *live = find<T>())
            return live;
        T *created = new T(std::forward<Args>(args)...);
        // The constructor may have registered other controllers, or even this type; keep the first.
        if (T *live = find<T>()) {
            created->deleteLater();
            return live;
        }
        insert(std::type_index(typeid(T)), created);
        static_cast<Controller *>(created)->onInit();
        return created;
    }

    template<class T>
    T *find() const
    {
        return static_cast<T *>(lookup(std::type_index(typeid(T))));
    }

    template<class T>
    bool isRegistered() const
    {
        return find<T>() != nullptr;
    }

    template<class T>
    bool remove()
    {
        return removeKey(std::type_index(typeid(T)));
    }

    // Removes every controller, newest first (tests, shutdown).
    void clear();
    int size() const { return int(m_order.size()); }

private:
    Controller *lookup(std::type_index key) const;
    void insert(std::type_index key, Controller *c);
    bool removeKey(std::type_index key);

    std::unordered_map<std::type_index, QPointer<Controller>> m_items;
    std::vector<std::type_index> m_order;
};
