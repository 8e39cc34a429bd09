#pragma once

#include "core/app/controller.h"

// The customers' controller: the customer list with its groups, search and forms. The sale controller
// registers it so that the customer search of a bill finds the live instance.
class CustomerController : public Controller
{
    Q_OBJECT
public:
    CustomerController();
    ~CustomerController() override;
};
