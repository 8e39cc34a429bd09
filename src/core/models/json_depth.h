#pragma once

// The nesting bound of every JSON text the terminal reads: a reply, a stored file or a display message
// nested deeper than this is refused as malformed before any reader recurses into it.

#include "core/models/json_codec.h"

#include <string_view>

namespace json {

// Text that is not JSON, is nested too deeply, or (for a query reply) has no "value": unreadable as a
// whole, as opposed to readable JSON whose records have the wrong shape (a plain JsonError).
class MalformedJson : public JsonError
{
public:
    using JsonError::JsonError;
};

// Throws MalformedJson when the text is nested deeper than kMaxDepth.
void requireDepth(std::string_view text);

// The "value" member of a query reply ({"@odata.count": n, "value": ...}) read with the library's parser;
// throws MalformedJson when the text is not JSON, is nested too deeply, is not an object or has no "value"
// (or a null one).
Json replyValue(std::string_view body);

} // namespace json
