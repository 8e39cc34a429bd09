#pragma once

#include "core/models/json_codec.h"

namespace json {

// An empty object with room for `keys` members, for the large records: the member list then grows
// once instead of doubling its way up.
inline Json objectWithRoom(std::size_t keys)
{
    Json j = Json::object();
    j.get_ref<Json::object_t &>().reserve(keys);
    return j;
}

} // namespace json
