#pragma once

// The writers a record names its keys to. A record lists its keys once, in a member template over the
// writer; with TreeWriter that list gives its tree (toJson), with TextWriter its compact text straight from
// the fields, with no tree in between. The bill and what it holds are written as text on every save and
// every change shown on the customer display, so they offer both (writeKeys); a record that offers only
// its tree is written by TextWriter through its tree. The text is byte for byte the tree's dumpStd.

#include "core/models/json_codec.h"
#include "core/models/json_object_room.h"

#include <string>

namespace json {

class TreeWriter
{
public:
    // `keys`: room for that many members, for the large records.
    explicit TreeWriter(std::size_t keys = 0) : m_j(objectWithRoom(keys)) { }
    template <class V> void put(const char *key, const V &value) { json::put(m_j, key, write(value)); }
    template <class T> void record(const char *key, const std::optional<T> &value)
    {
        json::put(m_j, key, writeRecord(value));
    }
    template <class L> void list(const char *key, const L &items) { json::put(m_j, key, writeList(items)); }
    Json take() { return std::move(m_j); }

private:
    Json m_j;
};

// How the text is written: as it is, or as the content of a JSON string (a message that carries a whole
// record as one string value), each character escaped once more as it goes.
enum class TextLevel { Plain, Embedded };

class TextWriter
{
public:
    explicit TextWriter(std::string &out, TextLevel level = TextLevel::Plain) : m_out(out), m_level(level) { }

    // Keys are the code's own names: they are written as they are.
    void put(const char *key, const QString &value);
    void put(const char *key, int value);
    void put(const char *key, qint64 value);
    void put(const char *key, bool value);
    void put(const char *key, double value);
    void put(const char *key, const std::optional<double> &value);
    void put(const char *key, const DateTime &value);
    // An absent value is null.
    template <class T> void put(const char *key, const std::optional<T> &value)
    {
        if (value) {
            put(key, *value);
            return;
        }
        name(key);
        null();
    }

    template <class T> void record(const char *key, const std::optional<T> &value)
    {
        name(key);
        if (value)
            this->value(*value);
        else
            null();
    }
    template <class T> void list(const char *key, const std::optional<std::vector<T>> &items)
    {
        name(key);
        if (items)
            listValue(*items);
        else
            null();
    }
    template <class T> void list(const char *key, const std::vector<T> &items)
    {
        name(key);
        listValue(items);
    }

    // A record as a value: its keys straight as text where it offers them, else its tree's text.
    template <class T> void value(const T &record)
    {
        if constexpr (requires { record.writeKeys(*this); }) {
            open('{');
            record.writeKeys(*this);
            close('}');
        } else {
            tree(record.toJson());
        }
    }

private:
    void name(const char *key);
    void null();
    void open(char bracket);
    void close(char bracket);
    void separate();
    void string(QStringView text);
    void tree(const Json &j);

    template <class T> void listValue(const std::vector<T> &items)
    {
        open('[');
        for (const T &item : items) {
            separate();
            value(item);
        }
        close(']');
    }

    std::string &m_out;
    TextLevel m_level;
    bool m_first = true; // no member or element written yet in the object or list being written
    std::string m_narrow; // an ASCII text narrowed, reused from text to text
};

// Who made and who deleted a record, and its status: the keys a bill's line, a line's modifier and a payment
// each write in this order, in the same place of their own order.
template <class W, class R> void putAuditKeys(W &w, const R &r)
{
    w.put("created_by", r.created_by);
    w.put("created_date", r.created_date);
    w.put("is_deleted", r.is_deleted);
    w.put("deleted_by", r.deleted_by);
    w.put("deleted_date", r.deleted_date);
    w.put("status", r.status);
}

// A record's toJson and writeKeys over its one list of keys (the member template writeFields); `keys`
// gives its tree room for that many members.
#define ORLIX_RECORD_WRITERS(Record, keys)                                                                             \
    Json Record::toJson() const                                                                                        \
    {                                                                                                                  \
        json::TreeWriter w(keys);                                                                                      \
        writeFields(w);                                                                                                \
        return w.take();                                                                                               \
    }                                                                                                                  \
    void Record::writeKeys(json::TextWriter &w) const                                                                  \
    {                                                                                                                  \
        writeFields(w);                                                                                                \
    }

// A record's compact text (as dumpStd would write its tree).
template <class T> std::string textOf(const T &record)
{
    std::string out;
    TextWriter(out).value(record);
    return out;
}

} // namespace json
