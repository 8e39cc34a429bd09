#pragma once

#include "core/models/json_codec.h"

#include <string>

namespace json {

// The compact text of `j` as the library writes it (invalid UTF-8 replaced), appended in one pass with
// runs of plain text copied whole: dumpStd.
void appendText(std::string &out, const Json &j);

// Appends the compact text of `j` (as dumpStd writes it) escaped as the content of a JSON string, in
// one pass: a message that carries a whole record as one string value needs neither the record's text
// nor a second escaping pass over it.
void appendAsStringContent(std::string &out, const Json &j);

} // namespace json
