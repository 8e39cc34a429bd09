/*
 * Turns one named text value into a JSON object with two keys.
 */
#include "core/models/socket_models/socket_event_model.h"

Json SocketEventModel::toJson() const
{
    Json j;
    json::put(j, "name", json::write(name));
    json::put(j, "value", json::write(value));
    return j;
}
