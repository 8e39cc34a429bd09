#include "core/controllers/customer_controller/customer_controller.h"

CustomerController::CustomerController() = default;

CustomerController::~CustomerController() = default;
