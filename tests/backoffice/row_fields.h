#pragma once

#include "entity_store.h"

#include <QString>

// Reading one field of a stored row, as the server's procedures compare it.
namespace row_fields {

using Json = EntityStore::Json;

// The field's text equals the value, ignoring letter case (ids, codes).
inline bool same(const Json &row, const char *key, const QString &value)
{
    const auto it = row.find(key);
    return it != row.end() && EntityStore::text(*it).compare(value, Qt::CaseInsensitive) == 0;
}

inline bool isTrue(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

// The field as a number; 0 when it is missing or not one.
inline double number(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The field's list of rows; an empty list when it is missing or not a list.
inline const Json &list(const Json &row, const char *key)
{
    static const Json none = Json::array();
    const auto it = row.find(key);
    return it != row.end() && it->is_array() ? *it : none;
}

// The field as text; "" when it is missing or null.
inline QString text(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? QString() : EntityStore::text(*it);
}

// The calendar day of a date-time field ("2024-06-01" of "2024-06-01T08:00:00.000").
inline QString day(const Json &row, const char *key)
{
    return text(row, key).left(10);
}

// The field equals the value, or the value is "" (no choice made).
inline bool sameOrAny(const Json &row, const char *key, const QString &value)
{
    return value.isEmpty() || same(row, key, value);
}

// The day of the field lies within from..to, both ends included (days written "yyyy-MM-dd").
inline bool dayWithin(const Json &row, const char *key, const QString &from, const QString &to)
{
    const QString d = day(row, key);
    return !d.isEmpty() && d >= from && d <= to;
}

} // namespace row_fields
