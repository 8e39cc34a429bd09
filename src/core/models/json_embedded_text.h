#pragma once

#include "core/models/json_codec.h"

#include <string>

namespace json {

// The compact text of `j` as the library writes it (invalid UTF-8 replaced), appended in one pass with
// runs of plain text copied whole: dumpStd.
void appendText(std::string &out, const Json &j);

} // namespace json
