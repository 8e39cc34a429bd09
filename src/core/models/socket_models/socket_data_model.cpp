/*
 * Writes a frame as its type plus the list of its values.
 */
#include "core/models/socket_models/socket_data_model.h"

Json SocketDataModel::toJson() const
{
    Json j;
    json::put(j, "type", json::write(type));
    json::put(j, "data", json::writeList(data));
    return j;
}
