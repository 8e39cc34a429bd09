#include "core/models/json_embedded_text.h"
#include "core/models/json_record_writer.h"

#include <simdjson.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORLIX_ESCAPE_SSE2 1
#endif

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

// The high bit of each of the eight bytes that is a control character, `"` or `\`. Nonzero exactly when one
// is, and the lowest bit set is the first such byte in memory order on a little-endian machine (a borrow only
// crosses from a byte that already matched into the bytes after it).
std::uint64_t escapeBits(std::uint64_t word)
{
    const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; };
    const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighBits;
    return control | zeroByte(word ^ ('"' * kOnes)) | zeroByte(word ^ ('\\' * kOnes));
}

bool needsEscape(std::uint64_t word)
{
    return escapeBits(word) != 0;
}

// Writes the library's escape of a byte that cannot stand in a string as it is at `to` (room for six bytes);
// gives its length.
std::size_t writeEscape(unsigned char c, char *to)
{
    static const char hex[] = "0123456789abcdef";
    to[0] = '\\';
    switch (c) {
    case '"':
        to[1] = '"';
        break;
    case '\\':
        to[1] = '\\';
        break;
    case '\b':
        to[1] = 'b';
        break;
    case '\f':
        to[1] = 'f';
        break;
    case '\n':
        to[1] = 'n';
        break;
    case '\r':
        to[1] = 'r';
        break;
    case '\t':
        to[1] = 't';
        break;
    default:
        to[1] = 'u';
        to[2] = '0';
        to[3] = '0';
        to[4] = hex[c >> 4];
        to[5] = hex[c & 0x0F];
        return 6;
    }
    return 2;
}

std::string_view escapeOf(unsigned char c, char (&buffer)[6])
{
    return { buffer, writeEscape(c, buffer) };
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

using Level = TextLevel;

// Appends `s` as the content of a JSON string as the library escapes it, a block of 16 bytes (or a word of 8)
// at a time: each block is copied whole, and again after each of its bytes that needs an escape, so that a text
// that is itself JSON (a quote every few bytes) costs no call per escape. Gives the bytes of `s` or'ed together,
// to tell whether any was not ASCII.
std::uint64_t appendEscapedWords(std::string &out, std::string_view s)
{
    static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
    std::size_t at = out.size();
    const char *p = s.data();
    const char *const end = p + s.size();
    // Room for the rest of the text as it is, a block beyond it, and `spare` bytes for escapes.
    std::size_t spare = s.size() / 8 + 16;
    out.resize(at + s.size() + 16 + spare);
    std::uint64_t high = 0;
    // Written where it goes, byte by byte: a copy through a buffer would wait for the bytes just stored in it.
    const auto escape = [&](unsigned char c) {
        if (spare < 5) {
            spare += s.size() / 4 + 16;
            out.resize(out.size() + s.size() / 4 + 16);
        }
        const std::size_t n = writeEscape(c, out.data() + at);
        at += n;
        spare -= n - 1;
    };
#ifdef ORLIX_ESCAPE_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1f);
    unsigned nonAscii = 0;
    // The last block, and a second half that is copied out past the text but never counted: a block further from
    // the end is copied again from the text itself (a copy from a block just stored here would wait for that store).
    alignas(16) char block[32] = {};
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl);
        unsigned special = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control)));
        nonAscii |= unsigned(_mm_movemask_epi8(v));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out.data() + at), v);
        if (special == 0) {
            at += 16;
            p += 16;
            continue;
        }
        const char *from = p;
        if (end - p < 32) {
            _mm_store_si128(reinterpret_cast<__m128i *>(block), v);
            from = block;
        }
        unsigned done = 0;
        do {
            const unsigned k = unsigned(std::countr_zero(special));
            at += k - done;
            escape(static_cast<unsigned char>(from[k]));
            done = k + 1;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out.data() + at),
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + done)));
            special &= special - 1;
        } while (special != 0);
        at += 16 - done;
        p += 16;
    }
    if (nonAscii != 0)
        high |= kHighBits;
#endif
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        std::memcpy(out.data() + at, p, 8);
        const std::uint64_t found = escapeBits(word);
        if (found == 0) {
            high |= word;
            at += 8;
            p += 8;
            continue;
        }
        const int plain = std::countr_zero(found) / 8;
        high |= plain == 0 ? 0 : word & (~std::uint64_t(0) >> (64 - 8 * plain));
        at += std::size_t(plain);
        p += plain;
        escape(static_cast<unsigned char>(*p++));
    }
    for (; p < end; ++p) {
        if (standsAsItIs(*p)) {
            high |= static_cast<unsigned char>(*p);
            out[at++] = *p;
        } else {
            escape(static_cast<unsigned char>(*p));
        }
    }
    out.resize(at);
    return high;
}

template <Level L> void appendRaw(std::string &out, std::string_view s)
{
    if constexpr (L == Level::Plain)
        out.append(s);
    else
        appendEscaped(out, s);
}

// A string value: quoted, and `"`, `\` and control characters escaped as the library does.
template <Level L> void appendString(std::string &out, std::string_view s)
{
    const std::size_t start = out.size();
    std::uint64_t high = 0;
    char buffer[6];
    appendRaw<L>(out, "\"");
    const char *p = s.data();
    const char *end = p + s.size();
    // A long text (a kept post's body, a bill carried whole) a word at a time; a short one as below.
    if (L == Level::Plain && s.size() >= 32) {
        high = appendEscapedWords(out, s);
        p = end;
    }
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
        appendRaw<L>(out, libraryDump(Json(std::string(s))));
    }
}

template <class Integer> void appendInteger(std::string &out, Integer n)
{
    char number[24];
    const auto r = std::to_chars(number, number + sizeof number, n);
    out.append(number, r.ptr);
}

void appendFloat(std::string &out, double x)
{
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    // The library's own shortest form, so the text is the one it writes.
    char number[64];
    char *e = nlohmann::detail::to_chars(number, number + sizeof number, x);
    out.append(number, e);
}

template <Level L> void append(std::string &out, const Json &j)
{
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
    case Json::value_t::number_integer:
        appendInteger(out, j.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        appendInteger(out, j.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
        appendFloat(out, j.get<double>());
        return;
    default:
        appendRaw<L>(out, libraryDump(j));
    }
}

} // namespace

void appendText(std::string &out, const Json &j)
{
    append<Level::Plain>(out, j);
}

namespace {
void appendString(std::string &out, TextLevel level, std::string_view s)
{
    if (level == Level::Plain)
        appendString<Level::Plain>(out, s);
    else
        appendString<Level::Embedded>(out, s);
}
} // namespace

void TextWriter::separate()
{
    if (!m_first)
        m_out += ',';
    m_first = false;
}

void TextWriter::open(char bracket)
{
    m_out += bracket;
    m_first = true;
}

void TextWriter::close(char bracket)
{
    m_out += bracket;
    m_first = false;
}

void TextWriter::name(const char *key)
{
    // `,"key":` put together here and appended at once: a bill writes some sixty keys a line.
    const bool plain = m_level == Level::Plain;
    const std::size_t n = std::strlen(key);
    char text[80];
    if (n + 6 > sizeof text) {
        separate();
        const std::string_view quote = plain ? std::string_view("\"") : std::string_view("\\\"");
        m_out += quote;
        m_out += key;
        m_out += quote;
        m_out += ':';
        return;
    }
    char *p = text;
    if (!m_first)
        *p++ = ',';
    m_first = false;
    if (!plain)
        *p++ = '\\';
    *p++ = '"';
    std::memcpy(p, key, n);
    p += n;
    if (!plain)
        *p++ = '\\';
    *p++ = '"';
    *p++ = ':';
    m_out.append(text, std::size_t(p - text));
}

void TextWriter::null()
{
    m_out += "null";
}

void TextWriter::string(QStringView text)
{
    // Most texts are ASCII and are narrowed as they are; any other is written as Qt's UTF-8 of it, the
    // bytes its tree would hold.
    const qsizetype n = text.size();
    m_narrow.resize(std::size_t(n));
    const char16_t *wide = text.utf16();
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        any |= wide[i];
        m_narrow[std::size_t(i)] = char(wide[i]);
    }
    if (any < 0x80) {
        appendString(m_out, m_level, m_narrow);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    appendString(m_out, m_level, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void TextWriter::tree(const Json &j)
{
    if (m_level == Level::Plain)
        append<Level::Plain>(m_out, j);
    else
        append<Level::Embedded>(m_out, j);
}

void TextWriter::put(const char *key, const QString &value)
{
    name(key);
    string(value);
}

void TextWriter::put(const char *key, int value)
{
    put(key, qint64(value));
}

void TextWriter::put(const char *key, qint64 value)
{
    name(key);
    appendInteger(m_out, std::int64_t(value));
}

void TextWriter::put(const char *key, bool value)
{
    name(key);
    m_out += value ? "true" : "false";
}

void TextWriter::put(const char *key, double value)
{
    name(key);
    appendFloat(m_out, writable(value));
}

void TextWriter::put(const char *key, const std::optional<double> &value)
{
    put<double>(key, writable(value));
}

void TextWriter::put(const char *key, const DateTime &value)
{
    name(key);
    if (value.isValid())
        appendString(m_out, m_level, value.toIso8601Utf8());
    else
        null();
}

} // namespace json
