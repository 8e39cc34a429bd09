/*
 * Reads single JSON values out of simdjson's on-demand parser and turns them into Qt and C++
 * types, with stricter checks on texts than the parser makes. A record reader walks an object's
 * fields, gets each key's text, looks it up in a key table and hands the value to one of the opt
 * or req readers. Those settle null first, then the JSON type, and only then convert. Broken
 * syntax is thrown as MalformedJson, while a well-formed value of the wrong type or range is
 * thrown as JsonError. Texts are scanned as raw bytes of the reply, so the views passed around
 * here stay valid only as long as those bytes.
 */
#include "core/models/json_fast.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace json::fast {

void check(simdjson::error_code error, const char *what)
{
    if (error)
        throw MalformedJson(std::string("malformed JSON (") + what + "): " + simdjson::error_message(error));
}

[[noreturn]] void missing(const char *key)
{
    throw JsonError(std::string("missing required key \"") + key + "\"");
}

namespace {

[[noreturn]] void wrongType(const char *what, const char *expected)
{
    throw JsonError(std::string(what) + ": expected " + expected);
}

// The parser judges the type by the value's first character and does not consume it, so the value
// can still be read afterwards. A misspelt literal passes here and is caught only by the read that
// follows.
simdjson::ondemand::json_type typeOf(Value &v, const char *what)
{
    simdjson::ondemand::json_type t {};
    check(v.type().get(t), what);
    return t;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads exactly four digits and leaves p where it is, so the caller steps over them. For "00e9" v
// goes 0, 0, 0xE, 0xE9.
unsigned hex4(const char *p, const char *end)
{
    if (end - p < 4)
        throw MalformedJson("malformed JSON: a short \\u escape");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(p[i]);
        if (d < 0)
            throw MalformedJson("malformed JSON: a bad \\u escape");
        v = (v << 4) | unsigned(d);
    }
    return v;
}

// Writes one code point in one to four bytes: 0xE9 takes the second branch and gives C3 A9.
// Surrogates must be joined or refused before this, as nothing here stops them.
void appendUtf8(std::string &out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The end of a string whose content starts at p: the first quote not escaped by a backslash. A control
// character inside is refused, as a strict parser does.
const char *stringEnd(const char *p, bool &escaped)
{
    escaped = false;
    for (;;) {
        const char *q = p;
        // The parser has checked that every string closes, so the scan stops inside the document.
        while (*q != '"' && *q != '\\') {
            if (static_cast<unsigned char>(*q) < 0x20)
                throw MalformedJson("malformed JSON: a control character in a text");
            ++q;
        }
        if (*q == '"')
            return q;
        escaped = true;
        // Steps over the backslash and the character it escapes, so the quote in a\"b does not end
        // the text. The escaped character is not examined here; unescape judges it.
        p = q + 2;
    }
}

// Unescapes a string's raw content; refuses what a strict parser refuses (a bad escape, a lone surrogate).
std::string unescape(const char *p, const char *end)
{
    std::string out;
    // An escape is never shorter than what it yields (six characters give at most three bytes, a
    // surrogate pair's twelve give four), so this room is enough.
    out.reserve(size_t(end - p));
    while (p < end) {
        const char c = *p++;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (p >= end)
            throw MalformedJson("malformed JSON: a bad escape");
        const char e = *p++;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += e;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned cp = hex4(p, end);
            p += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // p is already past the first four digits, so the second half needs six more
                // characters: the backslash, the u and its own four digits.
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u')
                    throw MalformedJson("malformed JSON: a lone surrogate");
                const unsigned low = hex4(p + 2, end);
                if (low < 0xDC00 || low > 0xDFFF)
                    throw MalformedJson("malformed JSON: a lone surrogate");
                p += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                throw MalformedJson("malformed JSON: a lone surrogate");
            }
            appendUtf8(out, cp);
            break;
        }
        default:
            throw MalformedJson("malformed JSON: a bad escape");
        }
    }
    return out;
}

// The raw content of a string value (escapes kept) and whether it has any.
std::string_view rawString(Value &v, const char *what, bool &escaped)
{
    simdjson::ondemand::raw_json_string raw;
    check(v.get_raw_json_string().get(raw), what);
    const char *begin = raw.raw();
    const char *end = stringEnd(begin, escaped);
    return std::string_view(begin, size_t(end - begin));
}

QString textOf(std::string_view raw, bool escaped)
{
    if (!escaped)
        return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    const std::string text = unescape(raw.data(), raw.data() + raw.size());
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString readString(Value &v, const char *what)
{
    bool escaped = false;
    const std::string_view raw = rawString(v, what, escaped);
    return textOf(raw, escaped);
}

// Asking the type first makes a text or a boolean fail as a wrong type rather than as broken
// syntax. 2.0 passes that test as a number, but get_int64 refuses it and the last branch reports
// it.
qint64 readInt(Value &v, const char *what)
{
    if (typeOf(v, what) != simdjson::ondemand::json_type::number)
        wrongType(what, "an integer");
    std::int64_t n = 0;
    const auto error = v.get_int64().get(n);
    if (error == simdjson::NUMBER_OUT_OF_RANGE)
        throw JsonError(std::string(what) + ": integer out of range");
    if (error)
        wrongType(what, "an integer");
    return n;
}

// Throws instead of letting the conversion change the value: 2147483647 passes, 2147483648 does
// not.
int toIntRange(qint64 n, const char *what)
{
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw JsonError(std::string(what) + ": integer out of range");
    return int(n);
}

// An integer is accepted too, so 3 is read as 3.0.
double readDouble(Value &v, const char *what)
{
    if (typeOf(v, what) != simdjson::ondemand::json_type::number)
        wrongType(what, "a number");
    double d = 0;
    check(v.get_double().get(d), what);
    return d;
}

bool readBool(Value &v, const char *what)
{
    if (typeOf(v, what) != simdjson::ondemand::json_type::boolean)
        wrongType(what, "a boolean");
    bool b = false;
    check(v.get_bool().get(b), what);
    return b;
}

QString readText(Value &v, const char *what)
{
    if (typeOf(v, what) != simdjson::ondemand::json_type::string)
        wrongType(what, "a text");
    return readString(v, what);
}

} // namespace

KeyTable::KeyTable(std::initializer_list<std::string_view> keys) : KeyTable(std::vector<std::string_view>(keys))
{
}

// The size is a power of two so that the mask can replace a modulo, and at least three times the
// number of keys, so free slots remain and every probe ends. Ten keys give 32 slots and mask 31.
// Only views are kept: the characters of the keys must outlive the table. If a key is listed
// twice, find gives the first index.
KeyTable::KeyTable(std::vector<std::string_view> keys) : m_keys(std::move(keys))
{
    std::uint32_t size = 8;
    while (size < m_keys.size() * 3)
        size <<= 1;
    m_mask = size - 1;
    m_slots.assign(size, 0);
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        std::uint32_t slot = hash(m_keys[i]) & m_mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = int(i) + 1;
    }
}

// The cast keeps bytes from 0x80 up the same whether char is signed or not, and the unsigned
// product simply wraps. The constructor and find must both use this hash, or keys would be looked
// for in the wrong place.
std::uint32_t KeyTable::hash(std::string_view key)
{
    std::uint32_t h = 2166136261u;
    for (const char c : key)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Starts at the key's own slot and walks on, wrapping at the end, until the key matches or a free
// slot shows it was never added. Slots hold index + 1, hence the subtraction.
int KeyTable::find(std::string_view key) const
{
    std::uint32_t slot = hash(key) & m_mask;
    while (const int entry = m_slots[slot]) {
        if (m_keys[size_t(entry - 1)] == key)
            return entry - 1;
        slot = (slot + 1) & m_mask;
    }
    return -1;
}

// The result points either into the reply or into scratch, so another call with the same scratch
// may invalidate it.
std::string_view key(Field &field, std::string &scratch)
{
    const char *begin = field.key().raw();
    bool escaped = false;
    const char *end = stringEnd(begin, escaped);
    if (!escaped)
        return std::string_view(begin, size_t(end - begin));
    scratch = unescape(begin, end);
    return scratch;
}

bool isArray(Value &v)
{
    return typeOf(v, "value") == simdjson::ondemand::json_type::array;
}

// Gives the list template in the header a way to wrongType, which is visible only inside this
// file.
void notAList(const char *what)
{
    wrongType(what, "a list");
}

// Goes down one call per nesting level and sets no bound itself, so the depth must have been
// limited beforehand, as document() does.
void skip(Value v)
{
    using simdjson::ondemand::json_type;
    switch (typeOf(v, "value")) {
    case json_type::object: {
        Object o;
        check(v.get_object().get(o), "object");
        std::string scratch;
        for (auto item : o) {
            Field f = field(item);
            // Called for its checks alone: a control character or a bad escape in the key throws.
            key(f, scratch);
            skip(f.value());
        }
        return;
    }
    case json_type::array: {
        simdjson::ondemand::array a;
        check(v.get_array().get(a), "list");
        for (auto item : a) {
            Value element;
            check(item.get(element), "list");
            skip(element);
        }
        return;
    }
    case json_type::string: {
        bool escaped = false;
        const std::string_view raw = rawString(v, "text", escaped);
        // The unescaped text is dropped; only the refusal of bad escapes matters.
        if (escaped)
            unescape(raw.data(), raw.data() + raw.size());
        return;
    }
    case json_type::number: {
        double d = 0;
        check(v.get_double().get(d), "number");
        return;
    }
    case json_type::boolean: {
        bool b = false;
        check(v.get_bool().get(b), "boolean");
        return;
    }
    case json_type::null: {
        bool isNullValue = false;
        check(v.is_null().get(isNullValue), "null");
        // The type came from the first letter alone, so the whole word is confirmed here.
        if (!isNullValue)
            throw MalformedJson("malformed JSON: not a value");
        return;
    }
    }
    throw MalformedJson("malformed JSON: not a value");
}

// Texts are matched by their raw bytes, before unescaping, so a repeated text is neither unescaped
// nor decoded again. The same text written once with an escape and once without gets two entries.
// The slots point into the reply, which must outlive the pool's use. Returned copies share the
// slot's characters through QString's implicit sharing.
std::optional<QString> StringPool::optString(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    if (typeOf(v, key) != simdjson::ondemand::json_type::string)
        wrongType(key, "a text");
    bool escaped = false;
    const std::string_view raw = rawString(v, key, escaped);
    // Grows at three quarters full: with 64 slots, at 48 texts. The test also holds for the empty
    // pool (0 >= 0), so there are slots before the mask is computed, and a free slot is left to
    // end the probe.
    if (m_used * 4 >= m_slots.size() * 3)
        grow();
    const std::size_t mask = m_slots.size() - 1;
    const std::size_t hash = std::hash<std::string_view>()(raw);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        // Null data marks a free slot, not zero length: an empty text points at its closing quote
        // in the reply and is stored like any other.
        if (!slot.raw.data()) {
            slot.hash = hash;
            slot.raw = raw;
            slot.text = textOf(raw, escaped);
            ++m_used;
            return slot.text;
        }
        if (slot.hash == hash && slot.raw == raw)
            return slot.text;
    }
}

// Doubles the slots, from a minimum of 64, which keeps the size a power of two for the mask.
// Entries are placed anew by their kept hash, without comparing texts since they are already
// distinct, and m_used stays as it is.
void StringPool::grow()
{
    const std::size_t size = std::max<std::size_t>(64, m_slots.size() * 2);
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    const std::size_t mask = m_slots.size() - 1;
    for (Slot &s : old) {
        if (!s.raw.data())
            continue;
        std::size_t i = s.hash & mask;
        while (m_slots[i].raw.data())
            i = (i + 1) & mask;
        m_slots[i] = std::move(s);
    }
}

// A value of another type is only looked at, so callers can go on to read it.
bool isNull(Value &v)
{
    return typeOf(v, "value") == simdjson::ondemand::json_type::null && (v.is_null().value_unsafe());
}

// Null is refused here like any other type, so an optional record must be tested with isNull
// first.
Object object(Value &v, const char *record)
{
    if (typeOf(v, record) != simdjson::ondemand::json_type::object)
        wrongType(record, "an object");
    Object o;
    check(v.get_object().get(o), record);
    return o;
}

std::optional<int> optInt(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    return toIntRange(readInt(v, key), key);
}

std::optional<double> optDouble(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    return readDouble(v, key);
}

std::optional<bool> optBool(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    return readBool(v, key);
}

std::optional<QString> optString(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    return readText(v, key);
}

// Null counts as a missing key. A key absent from the object never gets here, so the record's
// reader has to notice that itself and call missing.
int reqInt(Value v, const char *key)
{
    if (isNull(v))
        missing(key);
    return toIntRange(readInt(v, key), key);
}

double reqDouble(Value v, const char *key)
{
    if (isNull(v))
        missing(key);
    return readDouble(v, key);
}

bool reqBool(Value v, const char *key)
{
    if (isNull(v))
        missing(key);
    return readBool(v, key);
}

QString reqString(Value v, const char *key)
{
    if (isNull(v))
        missing(key);
    return readText(v, key);
}

} // namespace json::fast
