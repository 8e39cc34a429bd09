#include "core/app/registry.h"

#include <algorithm>

Registry &Registry::instance()
{
    static Registry r;
    return r;
}

Controller *Registry::lookup(std::type_index key) const
{
    const auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second.data();
}

void Registry::insert(std::type_index key, Controller *c)
{
    m_items[key] = c;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
    m_order.push_back(key);
}

bool Registry::removeKey(std::type_index key)
{
    // Whoever held it holds it no more: a controller of this type registered later is not theirs.
    m_holders.erase(key);
    const auto it = m_items.find(key);
    if (it == m_items.end())
        return false;
    QPointer<Controller> c = it->second;
    m_items.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
    if (c) {
        c->onClose();
        // What it held goes with it, unless someone else holds that too.
        releaseHolder(c.data());
        if (c)
            c->deleteLater();
    }
    return true;
}

void Registry::addHolder(std::type_index key, QObject *holder)
{
    std::vector<const QObject *> &holders = m_holders[key];
    if (std::find(holders.begin(), holders.end(), holder) != holders.end())
        return;
    holders.push_back(holder);
    // A holder that is not a controller (a page), or one deleted without being removed, lets go when it goes.
    QObject::connect(holder, &QObject::destroyed, [](QObject *gone) { Registry::instance().releaseHolder(gone); });
}

void Registry::releaseHolder(const QObject *holder)
{
    std::vector<std::type_index> emptied;
    for (auto &[key, holders] : m_holders) {
        const auto at = std::find(holders.begin(), holders.end(), holder);
        if (at == holders.end())
            continue;
        holders.erase(at);
        if (holders.empty())
            emptied.push_back(key);
    }
    for (const std::type_index &key : emptied) {
        // Held again meanwhile (a removal's onClose may hold it): it stays.
        const auto it = m_holders.find(key);
        if (it != m_holders.end() && it->second.empty())
            removeKey(key);
    }
}

void Registry::clear()
{
    while (!m_order.empty())
        removeKey(m_order.back());
    m_items.clear();
    m_holders.clear();
}
