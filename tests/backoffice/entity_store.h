#pragma once

// The back office's data: named collections of JSON rows, the relations between them, and the
// query, lookup and save operations the HTTP side answers with.
//
// Collection names ignore letter case, like the real server's routes ("Workingday", "workingday").
// A row's property whose value is an object or a list is a navigation property: it is left out of
// a reply unless $expand names it. Relations add navigation properties that are looked up in
// another collection by key (a working day's cashier shifts, a bill's customer).

#include "odata_query.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class EntityStore
{
public:
    using Json = nlohmann::ordered_json;

    struct Relation
    {
        QString target; // collection the related rows live in
        QString localKey; // key of this row ...
        QString foreignKey; // ... that equals this key of the related rows
        bool many = false; // a list of rows, else one row (or null)
    };

    EntityStore();

    void clear();
    // The rows of a collection (a JSON array), created empty when missing.
    Json &rows(const QString &entity);
    const Json *rowsIfAny(const QString &entity) const;
    bool has(const QString &entity) const;
    QStringList names() const;

    void addRelation(const QString &entity, const QString &navigation, const Relation &relation);
    const Relation *relation(const QString &entity, const QString &navigation) const;

    // A query read: {"@odata.count": n (only when asked), "value": [...]}. Throws odata::QueryError.
    Json query(const QString &entity, const odata::QueryOptions &options) const;
    // The rows of a collection before any option; a bill line collection is read out of the bills.
    Json collectionRows(const QString &entity) const;
    // One row by id, or by the code the terminal looks it up with (card code, coupon number, ...).
    std::optional<Json> single(const QString &entity, const QString &key, const odata::QueryOptions &options) const;
    std::optional<Json> findById(const QString &entity, const QString &id) const;
    // Applies $select and $expand to one row.
    Json shape(const QString &entity, const Json &row, const odata::QueryOptions &options) const;
    Json resolve(const QString &entity, const Json &row, const QStringList &path) const;

    // Upserts a record by its id and gives the stored form. A missing or all-zero id gets a new
    // UUID, a new document gets its number, nested records get ids, and lists behind a relation
    // are saved into their own collection.
    Json save(const QString &entity, Json record);
    // Sets "is_deleted" (and any extra fields) on the row with that id; false when there is none.
    bool markDeleted(const QString &entity, const QString &id, const Json &extra = Json::object());
    int remove(const QString &entity, const QStringList &ids);

    static QString newId();
    static bool isEmptyId(const Json &id);
    static QString text(const Json &v);
    // The list screens' free-text search: any text property of the row contains the keyword (an empty one
    // matches every row).
    static bool containsKeyword(const Json &row, const QString &keyword);

private:
    static QString key(const QString &name) { return name.toLower(); }
    // The rows a navigation property leads to, as pointers into the row or the store (no copies):
    // a list, or one row (empty for null). Gives false when the row has no such property.
    bool related(const QString &entity, const Json &row, const QString &navigation, std::vector<const Json *> &out,
        bool &many) const;
    // The stored rows of a collection, or the bill lines gathered into scratch.
    const Json &collectionRef(const QString &entity, Json &scratch) const;
    QString numberFor(const QString &entity, const QString &field);

    // Rows of a collection grouped by the (lower-cased) text of one key; rebuilt after a change.
    const QHash<QString, std::vector<int>> &index(const QString &entity, const QString &field) const;

    std::map<QString, Json> m_collections;
    std::map<QString, std::map<QString, Relation>> m_relations;
    QHash<QString, int> m_counters;
    quint64 m_version = 0;
    struct Index
    {
        quint64 version = 0;
        QHash<QString, std::vector<int>> rows;
    };
    mutable std::map<QString, Index> m_indexes;
};
