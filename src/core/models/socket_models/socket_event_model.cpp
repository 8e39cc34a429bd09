#include "core/models/socket_models/socket_event_model.h"

Json SocketEventModel::toJson() const
{
    Json j;
    j["name"] = json::write(name);
    j["value"] = json::write(value);
    return j;
}
