#pragma once

#include "core/controllers/sale_controllers/sale_controller.h"

#include <QPointer>
#include <functional>

// A press that goes to the sale controller while it lives; a press after it has gone does nothing.
template <class F> std::function<void()> saleCall(SaleController *controller, F f)
{
    QPointer<SaleController> guard(controller);
    return [guard, f] {
        if (guard)
            f(*guard);
    };
}
