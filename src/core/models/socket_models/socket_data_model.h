#pragma once

#include "core/models/json_codec.h"
#include "core/models/socket_models/socket_event_model.h"

#include <QString>
#include <vector>

// One frame to the customer display: a type ("config", "sale", "salePayment", "sendData", "switchScreen")
// and its named values. Written only; the display never sends frames back.
struct SocketDataModel
{
    QString type;
    std::vector<SocketEventModel> data;

    Json toJson() const;
};
