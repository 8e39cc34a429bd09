#pragma once

#include "core/models/json_codec.h"

#include <string>

namespace json {

// Appends the compact text of `j` (as dumpStd writes it) escaped as the content of a JSON string, in
// one pass: a message that carries a whole record as one string value needs neither the record's text
// nor a second escaping pass over it.
void appendAsStringContent(std::string &out, const Json &j);

} // namespace json
