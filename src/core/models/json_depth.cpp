#include "core/models/json_depth.h"

#include <cstring>

namespace json {

bool withinDepth(std::string_view text, int maxDepth)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    int depth = 0;
    while (p < end) {
        switch (*p++) {
        case '"':
            // Jump from quote to quote; a quote after an odd run of backslashes is part of the text.
            for (;;) {
                const auto *q = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
                if (!q)
                    return true; // an open string: the parser reports it
                const char *b = q;
                while (b > p && b[-1] == '\\')
                    --b;
                p = q + 1;
                if (((q - b) & 1) == 0)
                    break;
            }
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

void requireDepth(std::string_view text)
{
    if (!withinDepth(text))
        throw MalformedJson("malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

} // namespace json
