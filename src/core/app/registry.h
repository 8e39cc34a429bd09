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

    template <class T, class... Args> T *put(Args &&...args)
    {
        if (T *live = find<T>())
            return live;
        T *created = new T(std::forward<Args>(args)...);
        // The constructor may have registered other controllers, or even this type; keep the first.
        if (T *live = find<T>()) {
            releaseHolder(created);
            created->deleteLater();
            return live;
        }
        insert(std::type_index(typeid(T)), created);
        static_cast<Controller *>(created)->onInit();
        return created;
    }

    // Registers T for `holder`, a controller that needs it or a page that shows it. A T this brings up goes once
    // every one holding it has gone (a controller when it is removed, anything else when it is destroyed), so it
    // never outlives what it serves; a T held already is held by this one too. A T registered otherwise (a page's
    // own) is only borrowed: it goes as its owner says.
    template <class T, class... Args> T *hold(QObject *holder, Args &&...args)
    {
        const std::type_index key(typeid(T));
        const bool existed = lookup(key) != nullptr;
        T *live = put<T>(std::forward<Args>(args)...);
        if (live && (!existed || m_holders.count(key) != 0))
            addHolder(key, holder);
        return live;
    }

    template <class T> T *find() const { return static_cast<T *>(lookup(std::type_index(typeid(T)))); }

    template <class T> bool isRegistered() const { return find<T>() != nullptr; }

    template <class T> bool remove() { return removeKey(std::type_index(typeid(T))); }

    // Removes every controller, newest first (tests, shutdown).
    void clear();
    int size() const { return int(m_order.size()); }

private:
    Controller *lookup(std::type_index key) const;
    void insert(std::type_index key, Controller *c);
    bool removeKey(std::type_index key);
    void addHolder(std::type_index key, QObject *holder);
    // `holder` holds nothing any more: what only it held goes.
    void releaseHolder(const QObject *holder);

    std::unordered_map<std::type_index, QPointer<Controller>> m_items;
    std::vector<std::type_index> m_order;
    // Who holds each controller brought up by hold; a controller without an entry is not held.
    std::unordered_map<std::type_index, std::vector<const QObject *>> m_holders;
};
