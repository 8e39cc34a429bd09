#include "core/models/json_embedded_text.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>

namespace json {
namespace {

// A text written as the content of a JSON string, the way the JSON writer escapes it; `s` is UTF-8.
void appendEscaped(std::string &out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    const char *p = s.data();
    const char *end = p + s.size();
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        out.append(run, size_t(p - run));
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

// A string of the inner text, escaped twice in one pass: once as the inner text writes it, then
// again as content of the outer string.
void appendInnerString(std::string &out, const std::string &s)
{
    static const char hex[] = "0123456789abcdef";
    const size_t start = out.size();
    bool ascii = true;
    out += "\\\"";
    const char *p = s.data();
    const char *end = p + s.size();
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) {
            ascii &= static_cast<unsigned char>(*p) < 0x80;
            ++p;
        }
        out.append(run, size_t(p - run));
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '"': out += "\\\\\\\""; break;
        case '\\': out += "\\\\\\\\"; break;
        case '\b': out += "\\\\b"; break;
        case '\f': out += "\\\\f"; break;
        case '\n': out += "\\\\n"; break;
        case '\r': out += "\\\\r"; break;
        case '\t': out += "\\\\t"; break;
        default:
            out += "\\\\u00";
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    out += "\\\"";
    if (!ascii && !simdjson::validate_utf8(s.data(), s.size())) {
        // The writer replaces invalid bytes; let it, then escape its result.
        out.resize(start);
        appendEscaped(out, dumpStd(Json(s)));
    }
}

void append(std::string &out, const Json &j)
{
    char number[64];
    switch (j.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto &member : j.get_ref<const Json::object_t &>()) {
            if (!first)
                out += ',';
            first = false;
            appendInnerString(out, member.first);
            out += ':';
            append(out, member.second);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto &value : j) {
            if (!first)
                out += ',';
            first = false;
            append(out, value);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        appendInnerString(out, j.get_ref<const std::string &>());
        return;
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::boolean:
        out += j.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer: {
        const auto r = std::to_chars(number, number + sizeof number, j.get<std::int64_t>());
        out.append(number, r.ptr);
        return;
    }
    case Json::value_t::number_unsigned: {
        const auto r = std::to_chars(number, number + sizeof number, j.get<std::uint64_t>());
        out.append(number, r.ptr);
        return;
    }
    case Json::value_t::number_float: {
        const double x = j.get<double>();
        if (!std::isfinite(x)) {
            out += "null";
            return;
        }
        // The writer's own shortest form, so the text is the one dumpStd gives.
        char *e = nlohmann::detail::to_chars(number, number + sizeof number, x);
        out.append(number, e);
        return;
    }
    default:
        appendEscaped(out, dumpStd(j));
    }
}

} // namespace

void appendAsStringContent(std::string &out, const Json &j)
{
    append(out, j);
}

} // namespace json
