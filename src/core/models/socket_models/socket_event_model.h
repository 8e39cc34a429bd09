#pragma once

#include "core/models/json_codec.h"

#include <QString>

// One named value of a customer-display frame. The value is always text: records and lists travel as their
// own JSON text inside it.
struct SocketEventModel
{
    QString name;
    QString value;

    Json toJson() const;
};
