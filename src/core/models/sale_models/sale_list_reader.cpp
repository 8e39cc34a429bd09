/*
 * Turns the bytes of a query reply into bills in one pass, without building a JSON tree for the
 * whole reply. salesFromReply() pads the text and walks the records, and sale() fills one bill
 * from its fields by way of the column table. One Reader serves the whole reply and carries the
 * string pool and the column position from bill to bill. Nested records alone go through a tree
 * and their own readers.
 */
#include "core/models/sale_models/sale_list_reader.h"

#include "core/models/json_fast.h"
#include "core/models/sale_models/sale_model_columns.h"

#include <array>
#include <bitset>
#include <variant>

namespace sale_reader {

using namespace json::fast;
using namespace sale_columns;

namespace {

const KeyTable &columnKeys()
{
    // Built on the first call and only read afterwards; the language makes this initialisation run
    // once even when several threads arrive together. Positions in the table match those in
    // kColumns.
    static const KeyTable keys = [] {
        std::vector<std::string_view> names;
        for (const Column &c : kColumns)
            names.push_back(c.key);
        return KeyTable(names);
    }();
    return keys;
}

// Tells optNested() at compile time whether a column holds a list or a single record.
template <class T> struct IsList : std::false_type
{
};
template <class T> struct IsList<std::vector<T>> : std::true_type
{
};

// Null gives an absent date, while a value that is not text or does not parse throws with the
// column's name instead of passing as absent.
std::optional<DateTime> optDate(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    std::string_view text;
    if (v.get_string().get(text) != simdjson::SUCCESS)
        throw JsonError(std::string(key) + ": not a text");
    std::optional<DateTime> dt = DateTime::parse(text);
    if (!dt)
        throw JsonError(std::string(key) + ": not an ISO-8601 date-time");
    return dt;
}

// The bill's nested records are rare in a list read: their text is handed to their own readers.
template <class T> std::optional<T> optNested(Value v, const char *key)
{
    if (isNull(v))
        return std::nullopt;
    std::string_view raw;
    if (v.type().value_unsafe() == simdjson::ondemand::json_type::object) {
        Object o;
        check(v.get_object().get(o), key);
        check(o.raw_json().get(raw), key);
    } else if (v.type().value_unsafe() == simdjson::ondemand::json_type::array) {
        simdjson::ondemand::array a;
        check(v.get_array().get(a), key);
        check(a.raw_json().get(raw), key);
        if constexpr (IsList<T>::value) {
            // Most bills carry their payments and histories as empty lists: nothing to hand over.
            if (raw.find_first_not_of(" \t\r\n", 1) == raw.size() - 1)
                return T {};
        }
    } else {
        throw JsonError(std::string(key) + ": not a record or a list");
    }
    const Json tree = json::parse(raw);
    if constexpr (IsList<T>::value)
        return json::toList<typename T::value_type>(tree, key);
    else
        return T::fromJson(tree);
}

// Working state for one reply, passed to sale() for each bill; it must not be shared between
// threads.
struct Reader
{
    std::string scratch;
    StringPool pool;
    int last = -1; // the column of the key read last

    // The server writes the columns of every bill in one order: the next key is tried first.
    int column(std::string_view key)
    {
        const int next = last + 1;
        // The bound matters after a bill that ended on the last column: the next bill's first key
        // then goes through the table below, and the guessing resumes from there.
        if (next < int(kColumns.size()) && kColumns[std::size_t(next)].key == key)
            return last = next;
        const int found = columnKeys().find(key);
        // An unknown key leaves the position alone. With column 4 read last, an unknown key and
        // then column 5, the latter still matches at the first try.
        if (found >= 0)
            last = found;
        return found;
    }
};

SaleModel sale(Reader &r, Value v)
{
    SaleModel m;
    std::bitset<kColumns.size()> seen;
    for (auto item : object(v, "SaleModel")) {
        Field f = field(item);
        Value x = f.value();
        const int index = r.column(key(f, r.scratch));
        if (index < 0) {
            skip(x);
            continue;
        }
        // Marks the column even when its value is null, so the loop at the end treats only missing
        // keys. A repeated key simply overwrites the earlier value.
        seen.set(std::size_t(index));
        // Used as a C string from here on, so the keys in kColumns must be zero-terminated.
        const char *name = kColumns[std::size_t(index)].key.data();
        // The type of the member pointer picks the reader: optional members may be null, plain
        // ones are required. The template at the end takes only the types no other case names,
        // since overload resolution prefers a non-template on an equal match.
        std::visit(Overloaded {
                       [&](std::optional<QString> S::*p) { m.*p = r.pool.optString(x, name); },
                       [&](std::optional<int> S::*p) { m.*p = optInt(x, name); },
                       [&](std::optional<bool> S::*p) { m.*p = optBool(x, name); },
                       [&](std::optional<double> S::*p) { m.*p = optDouble(x, name); },
                       [&](std::optional<DateTime> S::*p) { m.*p = optDate(x, name); },
                       [&](double S::*p) { m.*p = reqDouble(x, name); },
                       [&](bool S::*p) { m.*p = reqBool(x, name); },
                       [&](QString S::*p) { m.*p = reqString(x, name); },
                       [&]<class T>(std::optional<T> S::*p) { m.*p = optNested<T>(x, name); },
                   },
            kColumns[std::size_t(index)].member);
    }
    // What the text leaves out is absent, as the record reader makes it; a required column fails there.
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        if (seen.test(i))
            continue;
        // The reset is needed because a member may start with a value of its own; without it a
        // missing column would show that default instead of being absent.
        std::visit(Overloaded {
                       [&](double S::*) { missing(kColumns[i].key.data()); },
                       [&](bool S::*) { missing(kColumns[i].key.data()); },
                       [&](QString S::*) { missing(kColumns[i].key.data()); },
                       [&]<class T>(std::optional<T> S::*p) { m.*p = std::nullopt; },
                   },
            kColumns[i].member);
    }
    return m;
}

} // namespace

std::vector<SaleModel> salesFromReply(const QByteArray &body)
{
    // simdjson reads a little past the end of its input and therefore needs the padding. The
    // padded copy has to outlive the walk, since the values read point into it.
    const QByteArray text = padded(body);
    Reader r;
    return odataRecords<SaleModel>(text, "value", [&](Value v) { return sale(r, v); });
}

} // namespace sale_reader
