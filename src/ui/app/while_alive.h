#pragma once

#include <QPointer>
#include <functional>
#include <utility>

// A call of a controller's member that does nothing once the controller is gone (a bar, a list or a
// footer button may outlive the controller by a turn of the event loop).
template <class C, class F> auto whileAlive(C *controller, F member)
{
    return [c = QPointer<C>(controller), member](auto &&...args) {
        if (c)
            std::invoke(member, c.data(), std::forward<decltype(args)>(args)...);
    };
}
