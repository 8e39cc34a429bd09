#pragma once

// The one place every record reads and writes its JSON form.
//
// Readers: a missing key and a JSON null both give an absent value; a value of another JSON type than the
// field throws JsonError (an integer field given 2.0 fails, a double field takes any number). The req*
// readers also throw when the key is missing or null. Writers write absent values as null and never a
// non-finite number.

#include "core/models/date_time.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// --- text ---------------------------------------------------------------------------------------

// The deepest nesting of objects and lists any JSON text from outside may have. Deeper text is refused
// as malformed before it is parsed, so neither the parser, a copy, dump nor a record reader that reads
// nested records recurses without bound on a hostile or broken text.
inline constexpr int kMaxDepth = 64;

// One pass over the text: true when its objects and lists nest no deeper than maxDepth. Brackets inside
// strings do not count; whether the text is otherwise well formed is left to the parser.
bool depthWithin(std::string_view text, int maxDepth = kMaxDepth) noexcept;
// Throws JsonError when the text nests deeper than kMaxDepth. Every way outside JSON text enters the
// program calls this (parse below does) before the text reaches a parser.
void checkDepth(std::string_view text);

// Parses JSON text after checkDepth; malformed or too deeply nested text throws JsonError.
Json parse(std::string_view text);
Json parse(const QString &text);
Json parse(const QByteArray &text);
// Compact text, UTF-8, keys in their stored order.
std::string dumpStd(const Json &j);
QString dump(const Json &j);
QByteArray dumpUtf8(const Json &j);

inline QString str(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string stdStr(const QString &s)
{
    return s.toStdString();
}

// --- readers ------------------------------------------------------------------------------------

// Throws unless j is an object; `record` names the record in the message.
void requireObject(const Json &j, const char *record);
// The value under key, or nullptr when the key is missing or null.
const Json *find(const Json &j, const char *key);

std::optional<int> optInt(const Json &j, const char *key);
std::optional<qint64> optInt64(const Json &j, const char *key);
std::optional<double> optDouble(const Json &j, const char *key);
std::optional<bool> optBool(const Json &j, const char *key);
std::optional<QString> optString(const Json &j, const char *key);
std::optional<DateTime> optDateTime(const Json &j, const char *key);
// A JSON-text field: the key holds a string whose content is JSON; kept as text.
inline std::optional<QString> optJsonText(const Json &j, const char *key)
{
    return optString(j, key);
}

int reqInt(const Json &j, const char *key);
qint64 reqInt64(const Json &j, const char *key);
double reqDouble(const Json &j, const char *key);
bool reqBool(const Json &j, const char *key);
QString reqString(const Json &j, const char *key);
DateTime reqDateTime(const Json &j, const char *key);

// Value-level conversions (used by the readers above and by list readers).
int toInt(const Json &v, const char *what);
qint64 toInt64(const Json &v, const char *what);
double toDouble(const Json &v, const char *what);
bool toBool(const Json &v, const char *what);
QString toString(const Json &v, const char *what);
DateTime toDateTime(const Json &v, const char *what);

// A list of records through T::fromJson; the value must be an array.
template <class T> std::vector<T> toList(const Json &v, const char *what)
{
    if (!v.is_array())
        throw JsonError(std::string(what) + ": expected a list");
    std::vector<T> out;
    out.reserve(v.size());
    for (const auto &item : v)
        out.push_back(T::fromJson(item));
    return out;
}

template <class T> std::optional<std::vector<T>> optList(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        return std::nullopt;
    return toList<T>(*v, key);
}

template <class T> std::vector<T> reqList(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        throw JsonError(std::string("missing required key \"") + key + "\"");
    return toList<T>(*v, key);
}

template <class T> std::optional<T> optRecord(const Json &j, const char *key)
{
    const Json *v = find(j, key);
    if (!v)
        return std::nullopt;
    return T::fromJson(*v);
}

// Decodes a JSON text that holds a list of records. Empty text counts as an empty list.
template <class T> std::vector<T> listFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    return toList<T>(parse(text), "list");
}

// --- writers ------------------------------------------------------------------------------------

class TextWriter; // json_record_writer.h

// Appends a key to an object being written (a null j becomes an object). Writers name every key once, so
// there is nothing to search for: j["key"] would look through every key written before it.
inline void put(Json &j, const char *key, Json value)
{
    if (!j.is_object())
        j = Json::object();
    auto &members = j.get_ref<Json::object_t &>();
#ifndef NDEBUG
    for (const auto &member : members) {
        if (member.first == key)
            throw std::logic_error(std::string("key written twice: ") + key);
    }
#endif
    members.emplace_back(key, std::move(value));
}

inline Json write(const QString &v)
{
    return Json(v.toStdString());
}
inline Json write(const std::optional<QString> &v)
{
    return v ? write(*v) : Json(nullptr);
}
inline Json write(int v)
{
    return Json(v);
}
inline Json write(const std::optional<int> &v)
{
    return v ? Json(*v) : Json(nullptr);
}
inline Json write(qint64 v)
{
    return Json(v);
}
inline Json write(const std::optional<qint64> &v)
{
    return v ? Json(*v) : Json(nullptr);
}
inline Json write(bool v)
{
    return Json(v);
}
inline Json write(const std::optional<bool> &v)
{
    return v ? Json(*v) : Json(nullptr);
}
// A non-finite amount is never written: 0 where the field is required, null where it may be absent.
inline double writable(double v)
{
    return std::isfinite(v) ? v : 0.0;
}
inline std::optional<double> writable(const std::optional<double> &v)
{
    return (v && std::isfinite(*v)) ? v : std::nullopt;
}
inline Json write(double v)
{
    return Json(writable(v));
}
inline Json write(const std::optional<double> &v)
{
    const std::optional<double> w = writable(v);
    return w ? Json(*w) : Json(nullptr);
}
inline Json write(const DateTime &v)
{
    return v.isValid() ? Json(v.toIso8601Utf8()) : Json(nullptr);
}
inline Json write(const std::optional<DateTime> &v)
{
    return v ? write(*v) : Json(nullptr);
}
// Guards against a bare char* picking the bool overload.
inline Json write(const char *v)
{
    return Json(std::string(v));
}

template <class T> Json writeRecord(const std::optional<T> &v)
{
    return v ? v->toJson() : Json(nullptr);
}

template <class T> Json writeList(const std::vector<T> &items)
{
    Json arr = Json::array();
    for (const auto &item : items)
        arr.push_back(item.toJson());
    return arr;
}

template <class T> Json writeList(const std::optional<std::vector<T>> &items)
{
    return items ? writeList(*items) : Json(nullptr);
}

// JSON text of a list of records, as a JSON-text field stores it.
template <class T> QString listToText(const std::vector<T> &items)
{
    return dump(writeList(items));
}

} // namespace json
