#include "core/models/json_codec.h"
#include "core/models/json_embedded_text.h"
#include "core/models/json_tree_reader.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace json {

namespace {
[[noreturn]] void wrongType(const char *what, const char *expected, const Json &v)
{
    throw JsonError(std::string(what) + ": expected " + expected + ", got " + v.type_name());
}

[[noreturn]] void missing(const char *key)
{
    throw JsonError(std::string("missing required key \"") + key + "\"");
}
} // namespace

bool depthWithin(std::string_view text, int maxDepth) noexcept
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
                    return true; // an open string: the parser refuses it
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
            // A stray closer is the parser's to refuse; it must not buy extra depth here.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

void checkDepth(std::string_view text)
{
    if (!depthWithin(text))
        throw JsonError("malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

Json parse(std::string_view text)
{
    checkDepth(text);
    if (std::optional<Json> tree = readTreeFast(text))
        return std::move(*tree);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception &e) {
        throw JsonError(std::string("malformed JSON: ") + e.what());
    }
}

Json parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), size_t(utf8.size())));
}

Json parse(const QByteArray &text)
{
    return parse(std::string_view(text.constData(), size_t(text.size())));
}

std::string dumpStd(const Json &j)
{
    // Invalid UTF-8 in a text is replaced rather than thrown about: writing must not fail. The bytes are
    // the library's dump; the writer only copies plain runs whole instead of byte by byte.
    std::string out;
    appendText(out, j);
    return out;
}

QString dump(const Json &j)
{
    return str(dumpStd(j));
}

QByteArray dumpUtf8(const Json &j)
{
    const std::string s = dumpStd(j);
    return QByteArray(s.data(), qsizetype(s.size()));
}

void requireObject(const Json &j, const char *record)
{
    if (!j.is_object())
        wrongType(record, "an object", j);
}

const Json *find(const Json &j, const char *key)
{
    if (!j.is_object())
        throw JsonError(std::string("reading \"") + key + "\": not an object");
    // Readers ask for the keys in the order writers write them, so the next key is usually the one after
    // the last found: start there (per object, in a small table) and a record is read in one pass over
    // its object instead of a search from the start for every key.
    struct Hint
    {
        const void *object = nullptr;
        std::size_t next = 0;
    };
    thread_local Hint hints[16];
    const auto &members = j.get_ref<const Json::object_t &>();
    const std::size_t n = members.size();
    Hint &hint = hints[(reinterpret_cast<std::uintptr_t>(&members) >> 4) & 15];
    const std::size_t start = hint.object == &members && hint.next < n ? hint.next : 0;
    const std::size_t length = std::strlen(key);
    const auto begin = members.begin();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = start + k;
        if (i >= n)
            i -= n;
        const auto &[name, value] = begin[std::ptrdiff_t(i)];
        if (name.size() == length && std::memcmp(name.data(), key, length) == 0) {
            hint.object = &members;
            hint.next = i + 1;
            return value.is_null() ? nullptr : &value;
        }
    }
    return nullptr;
}

qint64 toInt64(const Json &v, const char *what)
{
    // The library reads every number without a sign as unsigned, and is_number_integer() holds for those
    // too: check the unsigned range first, or 2^63 and above would wrap to negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonError(std::string(what) + ": integer out of range");
        return qint64(u);
    }
    if (v.is_number_integer())
        return v.get<qint64>();
    wrongType(what, "an integer", v);
}

int toInt(const Json &v, const char *what)
{
    const qint64 n = toInt64(v, what);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw JsonError(std::string(what) + ": integer out of range");
    return int(n);
}

double toDouble(const Json &v, const char *what)
{
    if (!v.is_number())
        wrongType(what, "a number", v);
    return v.get<double>();
}

bool toBool(const Json &v, const char *what)
{
    if (!v.is_boolean())
        wrongType(what, "a boolean", v);
    return v.get<bool>();
}

QString toString(const Json &v, const char *what)
{
    if (!v.is_string())
        wrongType(what, "a text", v);
    return str(v.get_ref<const std::string &>());
}

DateTime toDateTime(const Json &v, const char *what)
{
    if (!v.is_string())
        wrongType(what, "a text", v);
    const std::string &text = v.get_ref<const std::string &>();
    const auto dt = DateTime::parse(std::string_view(text));
    if (!dt)
        throw JsonError(std::string(what) + ": not an ISO-8601 date-time: " + text);
    return *dt;
}

#define ORLIX_OPT_READER(Name, Type, conv)                                                                             \
    std::optional<Type> opt##Name(const Json &j, const char *key)                                                      \
    {                                                                                                                  \
        const Json *v = find(j, key);                                                                                  \
        if (!v)                                                                                                        \
            return std::nullopt;                                                                                       \
        return conv(*v, key);                                                                                          \
    }                                                                                                                  \
    Type req##Name(const Json &j, const char *key)                                                                     \
    {                                                                                                                  \
        const Json *v = find(j, key);                                                                                  \
        if (!v)                                                                                                        \
            missing(key);                                                                                              \
        return conv(*v, key);                                                                                          \
    }

ORLIX_OPT_READER(Int, int, toInt)
ORLIX_OPT_READER(Int64, qint64, toInt64)
ORLIX_OPT_READER(Double, double, toDouble)
ORLIX_OPT_READER(Bool, bool, toBool)
ORLIX_OPT_READER(String, QString, toString)
ORLIX_OPT_READER(DateTime, DateTime, toDateTime)

#undef ORLIX_OPT_READER

} // namespace json
