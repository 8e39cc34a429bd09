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
    const auto it = m_items.find(key);
    if (it == m_items.end())
        return false;
    QPointer<Controller> c = it->second;
    m_items.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
    if (c) {
        c->onClose();
        if (c)
            c->deleteLater();
    }
    return true;
}

void Registry::clear()
{
    while (!m_order.empty())
        removeKey(m_order.back());
    m_items.clear();
}
