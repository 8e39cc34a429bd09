#pragma once

// The fields of a record kind, each marked by who may rewrite it once the record is on the server. One list per kind
// serves everything that compares a kept post with the server's copy or with the form:
//
//   - a new record is found by the fields this station set as it made it and no edit rewrites (Made);
//   - an edit is found by the fields a person changed on it (Typed), compared with the copy it was made from;
//   - what a person typed on the form after a kept post is carried onto the record found, field by field (Typed);
//   - a copy read before an edit is stale when another station changed a Typed field since.
//
// What any station's save stamps (its station, drawer, day and shift, who changed it and when) and what the server
// sets its own way (ids, numbers) never identify a record: another station's edit rewrites them. Times and texts are
// compared as a server keeps them (post_match.h).

#include "core/writes/post_match.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace record_fields {

enum class Writer {
    Made, // this station, as it makes the record: no edit rewrites it
    Typed, // a person, on any station's form
    Stamped, // any station's save, whatever was typed (the station, drawer, day and shift, who changed it and when)
    Server, // the server, its own way (its id, a number it gives)
};

template <class T> struct Field
{
    QString name;
    Writer writer = Writer::Typed;
    post_match::Same<T> same;
    std::function<void(T &to, const T &from)> take;
};

template <class T> using Fields = std::vector<Field<T>>;

// A field of member `m`, its values compared by `same`.
template <class T, class M, class Same> Field<T> field(QString name, M T::*m, Writer writer, Same same)
{
    return Field<T> { std::move(name), writer, [m, same](const T &a, const T &b) { return same(a.*m, b.*m); },
        [m](T &to, const T &from) { to.*m = from.*m; } };
}

// The same compared exactly.
template <class T, class M> Field<T> field(QString name, M T::*m, Writer writer)
{
    return field(std::move(name), m, writer, [](const M &a, const M &b) { return a == b; });
}

// Whether `a` and `b` agree in every field `writer` writes.
template <class T> bool sameIn(const T &a, const T &b, const Fields<T> &fields, Writer writer)
{
    for (const Field<T> &f : fields) {
        if (f.writer == writer && !f.same(a, b))
            return false;
    }
    return true;
}

// A new record the server holds is the one posted: every field this station set as it made it.
template <class T> bool isMadeAs(const T &held, const T &sent, const Fields<T> &fields)
{
    return sameIn(held, sent, fields, Writer::Made);
}

// The server's copy holds every Typed field an edit changed against the copy it was made from: what the edit left
// as it was, another station may have changed since.
template <class T> bool holdsEdit(const T &held, const T &sent, const T &read, const Fields<T> &fields)
{
    for (const Field<T> &f : fields) {
        if (f.writer == Writer::Typed && !f.same(read, sent) && !f.same(held, sent))
            return false;
    }
    return true;
}

// The Typed fields in which `form` differs from `posted`: what a person typed since.
template <class T> QStringList typedSince(const T &posted, const T &form, const Fields<T> &fields)
{
    QStringList out;
    for (const Field<T> &f : fields) {
        if (f.writer == Writer::Typed && !f.same(posted, form))
            out << f.name;
    }
    return out;
}

// What was typed since `posted`, carried onto `found` (the server's copy of the posted record): only the Typed fields
// in which `form` differs from `posted`; the rest stays as the server holds it.
template <class T> T carried(const T &found, const T &posted, const T &form, const Fields<T> &fields)
{
    T out = found;
    for (const Field<T> &f : fields) {
        if (f.writer == Writer::Typed && !f.same(posted, form))
            f.take(out, form);
    }
    return out;
}

// The copy a carried edit is compared with on the server before its post: the server's copy as found, with the
// Typed fields as this station posted them. A field another station changed since the post then differs, and the
// edit is refused as a change on another device, as after any fresh read.
template <class T> T postedAsFound(const T &found, const T &posted, const Fields<T> &fields)
{
    T out = found;
    for (const Field<T> &f : fields) {
        if (f.writer == Writer::Typed)
            f.take(out, posted);
    }
    return out;
}

} // namespace record_fields
