#include "core/models/json_embedded_text.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace json {
namespace {

// The library's own text of a value this writer leaves to it: a string that is not valid UTF-8 (its
// bytes are replaced), and the kinds a record never holds.
std::string libraryDump(const Json &j)
{
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool standsAsItIs(char c)
{
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// True when one of the eight bytes is a control character, `"` or `\` (no false answer either way: a
// borrow only crosses from a byte that already matched).
bool needsEscape(std::uint64_t word)
{
    const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; };
    const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighBits;
    return (control | zeroByte(word ^ ('"' * kOnes)) | zeroByte(word ^ ('\\' * kOnes))) != 0;
}

// The library's escape of a byte that cannot stand in a string as it is.
std::string_view escapeOf(unsigned char c, char (&buffer)[6])
{
    static const char hex[] = "0123456789abcdef";
    buffer[0] = '\\';
    switch (c) {
    case '"':
        buffer[1] = '"';
        break;
    case '\\':
        buffer[1] = '\\';
        break;
    case '\b':
        buffer[1] = 'b';
        break;
    case '\f':
        buffer[1] = 'f';
        break;
    case '\n':
        buffer[1] = 'n';
        break;
    case '\r':
        buffer[1] = 'r';
        break;
    case '\t':
        buffer[1] = 't';
        break;
    default:
        buffer[1] = 'u';
        buffer[2] = '0';
        buffer[3] = '0';
        buffer[4] = hex[c >> 4];
        buffer[5] = hex[c & 0x0F];
        return { buffer, 6 };
    }
    return { buffer, 2 };
}

// Appends `text` escaped as the content of a JSON string, as the library escapes it; `text` is UTF-8.
void appendEscaped(std::string &out, std::string_view text)
{
    char buffer[6];
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const char *run = p;
        while (p < end && standsAsItIs(*p))
            ++p;
        out.append(run, std::size_t(p - run));
        if (p < end)
            out.append(escapeOf(static_cast<unsigned char>(*p++), buffer));
    }
}

// How the text is written: as it is (Plain), or as the content of a JSON string (Embedded), each of its
// characters escaped once more as it goes.
enum class Level { Plain, Embedded };

template <Level L> void appendRaw(std::string &out, std::string_view s)
{
    if constexpr (L == Level::Plain)
        out.append(s);
    else
        appendEscaped(out, s);
}

// A string value: quoted, and `"`, `\` and control characters escaped as the library does.
template <Level L> void appendString(std::string &out, const std::string &s)
{
    const std::size_t start = out.size();
    std::uint64_t high = 0;
    char buffer[6];
    appendRaw<L>(out, "\"");
    const char *p = s.data();
    const char *end = p + s.size();
    while (p < end) {
        const char *run = p;
        // Eight bytes at a time while none of them needs an escape.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (needsEscape(word))
                break;
            high |= word;
            p += 8;
        }
        while (p < end && standsAsItIs(*p)) {
            high |= static_cast<unsigned char>(*p);
            ++p;
        }
        out.append(run, std::size_t(p - run));
        if (p < end)
            appendRaw<L>(out, escapeOf(static_cast<unsigned char>(*p++), buffer));
    }
    appendRaw<L>(out, "\"");
    if ((high & kHighBits) && !simdjson::validate_utf8(s.data(), s.size())) {
        // The library replaces invalid bytes; let it.
        out.resize(start);
        appendRaw<L>(out, libraryDump(Json(s)));
    }
}

template <Level L> void append(std::string &out, const Json &j)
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
            appendString<L>(out, member.first);
            out += ':';
            append<L>(out, member.second);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto &value : j.get_ref<const Json::array_t &>()) {
            if (!first)
                out += ',';
            first = false;
            append<L>(out, value);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        appendString<L>(out, j.get_ref<const std::string &>());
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
        // The library's own shortest form, so the text is the one it writes.
        char *e = nlohmann::detail::to_chars(number, number + sizeof number, x);
        out.append(number, e);
        return;
    }
    default:
        appendRaw<L>(out, libraryDump(j));
    }
}

} // namespace

void appendText(std::string &out, const Json &j)
{
    append<Level::Plain>(out, j);
}

void appendAsStringContent(std::string &out, const Json &j)
{
    append<Level::Embedded>(out, j);
}

} // namespace json
