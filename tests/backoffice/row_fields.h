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

} // namespace row_fields
