/*
 * Raises MalformedJson for text refused by the depth check, the parser or the reply's shape.
 */
#include "core/models/json_depth.h"

namespace json {

void requireDepth(std::string_view text)
{
    if (!depthWithin(text))
        throw MalformedJson("malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

Json replyValue(std::string_view body)
{
    Json reply;
    try {
        reply = parse(body);
    } catch (const JsonError &e) {
        // Too deep nesting lands here too, since parse checks depth first.
        throw MalformedJson(e.what());
    }
    if (!reply.is_object())
        throw MalformedJson("not a query reply");
    const auto value = reply.find("value");
    if (value == reply.end() || value->is_null())
        throw MalformedJson("a query reply without a value");
    // Only the iterator is const, so this moves the subtree instead of copying it.
    return std::move(*value);
}

} // namespace json
