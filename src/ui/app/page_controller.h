#pragma once

#include "core/app/registry.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

// The registry rule of pages: the page during whose building a controller was first registered owns
// it and removes it when the page goes; a page that finds the live one only borrows it. A page may take
// a live controller over (it then goes with that page instead).
template <class T> class PageController
{
public:
    template <class... Args> PageController(QObject *page, bool takeOver, Args &&...args) : m_page(page)
    {
        const bool existed = Registry::instance().isRegistered<T>();
        m_controller = Registry::instance().put<T>(std::forward<Args>(args)...);
        if (m_controller && (!existed || takeOver))
            m_controller->setProperty(kOwner, QVariant::fromValue(quintptr(page)));
    }
    PageController(const PageController &) = delete;
    PageController &operator=(const PageController &) = delete;
    ~PageController()
    {
        if (m_controller && Registry::instance().find<T>() == m_controller
            && m_controller->property(kOwner).template value<quintptr>() == quintptr(m_page))
            Registry::instance().remove<T>();
    }

    T *get() const { return m_controller; }
    T *operator->() const { return m_controller; }
    operator T *() const { return m_controller; }

private:
    static constexpr const char *kOwner = "orlixOwnerPage";
    QObject *m_page;
    QPointer<T> m_controller;
};
