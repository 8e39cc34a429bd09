#include "core/models/socket_models/socket_data_model.h"

Json SocketDataModel::toJson() const
{
    Json j;
    j["type"] = json::write(type);
    j["data"] = json::writeList(data);
    return j;
}
