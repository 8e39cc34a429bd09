#pragma once

#include "core/models/json_codec.h"

#include <optional>
#include <string_view>

namespace json {

// Builds the tree of a JSON text with a fast parser, members appended in order without a search per key.
// Gives nothing where the result could differ from the JSON library's own parser (malformed text, a key
// written twice, a number out of range, "-0"), and the caller then parses the text the ordinary way.
std::optional<Json> readTreeFast(std::string_view text);

} // namespace json
