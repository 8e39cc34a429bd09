#pragma once

#include "core/controllers/sale_controllers/sale_controller.h"

#include <QCoroTask>
#include <QString>

// Posts a save body to "Sale/Save?is_edit=": the bill as the server stored it, or a failure with the reply's
// message. A reply without a real bill id is a failure. The sale screen's saves and the split's go through it.
QCoro::Task<SavePost> postSaleSave(QString body, bool isEditFlag);
