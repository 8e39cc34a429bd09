#include "core/models/json_depth.h"

namespace json {

void requireDepth(std::string_view text)
{
    if (!depthWithin(text))
        throw MalformedJson("malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

} // namespace json
