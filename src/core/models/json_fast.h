#pragma once

// Fast reading of large replies: records are read straight from the reply's bytes with an on-demand
// parser, each object walked once with every key dispatched through a hash table, instead of building a
// tree first and searching it key by key. The rules are those of json_codec.h (null and absent give an
// absent value, a value of another JSON type throws JsonError, an integer field refuses 2.0), so a record
// read here equals the same record read through its fromJson. Include this only in the .cpp files of such
// readers: it brings in the parser's large header.

#include "core/models/json_codec.h"
#include "core/models/json_depth.h"

#include <simdjson.h>

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace json::fast {

using Value = simdjson::ondemand::value;
using Object = simdjson::ondemand::object;
using Field = simdjson::ondemand::field;

// Throws MalformedJson for a parser error; `what` names the value.
void check(simdjson::error_code error, const char *what);

inline Field field(simdjson::simdjson_result<Field> item)
{
    Field f;
    check(std::move(item).get(f), "object");
    return f;
}

// The keys of one record; find() gives a key's index in the list, or -1.
class KeyTable
{
public:
    KeyTable(std::initializer_list<std::string_view> keys);
    explicit KeyTable(std::vector<std::string_view> keys);
    int find(std::string_view key) const;

private:
    static std::uint32_t hash(std::string_view key);
    std::vector<std::string_view> m_keys;
    std::vector<int> m_slots; // open addressing: index + 1, 0 when free
    std::uint32_t m_mask = 0;
};

// A field's key as written; keys with escapes are unescaped into `scratch`.
std::string_view key(Field &field, std::string &scratch);

bool isNull(Value &v);
Object object(Value &v, const char *record);

std::optional<int> optInt(Value v, const char *key);
std::optional<double> optDouble(Value v, const char *key);
std::optional<bool> optBool(Value v, const char *key);
std::optional<QString> optString(Value v, const char *key);
int reqInt(Value v, const char *key);
double reqDouble(Value v, const char *key);
bool reqBool(Value v, const char *key);
QString reqString(Value v, const char *key);

[[noreturn]] void missing(const char *key);

// Reads texts so that equal texts of one reply share one copy: a large reply repeats names, codes and
// price lists many times. Lives for one read of one reply.
class StringPool
{
public:
    std::optional<QString> optString(Value v, const char *key);

private:
    // Open addressing in one array: a large reply adds tens of thousands of texts, and a node of their own
    // for each would double the allocations of the read.
    struct Slot
    {
        std::size_t hash = 0; // compared first, and kept for growing
        std::string_view raw; // null data() when free
        QString text;
    };
    void grow();
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

// A list of records read by `read` (a function of Value giving T); the value must be an array.
bool isArray(Value &v);
[[noreturn]] void notAList(const char *what);

template <class T, class Read> std::vector<T> list(Value v, const char *what, Read read)
{
    if (!isArray(v))
        notAList(what);
    simdjson::ondemand::array arr;
    check(v.get_array().get(arr), what);
    std::vector<T> out;
    // Counted first so a long list is held once at its size, not grown by doubling through copies.
    std::size_t count = 0;
    check(arr.count_elements().get(count), what);
    out.reserve(count);
    for (auto item : arr) {
        Value element;
        check(item.get(element), what);
        out.push_back(read(element));
    }
    return out;
}

template <class T, class Read> std::optional<std::vector<T>> optList(Value v, const char *what, Read read)
{
    if (isNull(v))
        return std::nullopt;
    return list<T>(v, what, read);
}

template <class T, class Read> std::optional<T> optRecord(Value v, Read read)
{
    if (isNull(v))
        return std::nullopt;
    return read(v);
}

// A reply's bytes with room for the parser's padding after them: the parser may read (never use) up to
// kPadding bytes past the end. The bytes are shared when they have that room, else copied once.
constexpr int kPadding = int(simdjson::SIMDJSON_PADDING);
QByteArray padded(QByteArray text);

// Parses a whole document (nesting bound checked first) and hands its root to `read`; trailing
// content after the root throws.
template <class Read> auto document(const QByteArray &paddedText, Read read)
{
    if (!json::depthWithin(std::string_view(paddedText.constData(), size_t(paddedText.size()))))
        throw MalformedJson("malformed JSON: nested too deeply");
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    check(parser
              .iterate(simdjson::padded_string_view(
                  paddedText.constData(), size_t(paddedText.size()), size_t(paddedText.capacity())))
              .get(doc),
        "document");
    Value root;
    check(doc.get_value().get(root), "document");
    auto result = read(root);
    const char *rest = nullptr;
    if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        throw MalformedJson("malformed JSON: content after the end of the document");
    return result;
}

// A value no record uses, read through in full: the on-demand parser looks no further into a value it
// skips than its brackets, so "tru", a bad escape or a missing comma there would pass unseen.
void skip(Value v);

// Where a query reply's records are: the last "value" list, its elements, and nothing else.
struct ReplyShape
{
    std::string_view list; // from '[' to ']'
    std::vector<std::string_view> elements;
};
// Fills `shape` when the reply is shaped plainly (an object whose "value" is a list of objects, nothing
// after it), the text between the elements is well formed and no member nests deeper than kMaxDepth;
// false for anything else.
bool valueElements(std::string_view text, ReplyShape &shape);
// Reads through everything of a plainly shaped reply but its "value" list; throws MalformedJson for
// anything the library's parser would refuse there.
void checkAroundList(std::string_view text, std::string_view list);

// The records of a query reply's "value" list, each element parsed on its own: the parser's index of a
// whole reply takes four bytes per token (close to 40 MiB for a 65 MB reply), one element's a few
// kilobytes. Any reply this refuses, for whatever reason (not shaped plainly, malformed, a record of the
// wrong shape, a number the fast parser does not take), is read again with the library's parser and
// T::fromJson, so a reply is accepted with the same records, refused as unreadable (MalformedJson) or
// refused for its records (JsonError) exactly as there.
template <class T, class Read> std::vector<T> odataRecords(const QByteArray &paddedText, const char *what, Read read)
{
    const std::string_view text(paddedText.constData(), size_t(paddedText.size()));
    ReplyShape shape;
    if (valueElements(text, shape)) {
        const char *const room = paddedText.constData() + paddedText.capacity();
        try {
            checkAroundList(text, shape.list);
            simdjson::ondemand::parser parser;
            std::vector<T> out;
            out.reserve(shape.elements.size());
            for (const std::string_view element : shape.elements) {
                simdjson::ondemand::document doc;
                check(parser
                          .iterate(simdjson::padded_string_view(
                              element.data(), element.size(), size_t(room - element.data())))
                          .get(doc),
                    what);
                Value root;
                check(doc.get_value().get(root), what);
                out.push_back(read(root));
                const char *rest = nullptr;
                if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
                    throw MalformedJson("malformed JSON: content after the end of a record");
            }
            return out;
        } catch (const JsonError &) {
        }
    }
    return json::toList<T>(json::replyValue(text), what);
}

} // namespace json::fast
