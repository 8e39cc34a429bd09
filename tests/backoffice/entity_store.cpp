/*
 * Holds JSON rows in memory by collection and answers OData-style queries, lookups and writes on
 * them. A query filters and sorts pointers to rows, then shape copies out the requested page and
 * follows relations through related, which finds linked rows by index. Code that may write gets
 * its rows from rows(), which raises m_version; index rebuilds itself when its version is behind.
 * save moves lists behind a relation into their own collections, and an expand puts them together
 * again on reading.
 */
#include "entity_store.h"

#include "std_text.h"
#include <QUuid>
#include <algorithm>
#include <functional>

using Json = nlohmann::ordered_json;

namespace {

const QString kZeroId = QStringLiteral("00000000-0000-0000-0000-000000000000");

using std_text::toQ;
using std_text::toStd;

// The document number a new record of these collections gets from the server.
struct Numbering
{
    // Compared with the result of key(), so the names in the table are written in the form key()
    // yields.
    const char *entity;
    const char *field;
    const char *prefix;
};
// A collection may have several entries: a new bill gets both a document number and a sale number,
// each from its own counter.
const Numbering kNumbering[] = {
    { "sale", "document_number", "INV-" },
    { "sale", "sale_number", "S-" },
    { "workingday", "working_day_number", "WD-" },
    { "cashiershift", "cashier_shift_number", "CS-" },
    { "customer", "customer_code", "CUS-" },
    { "couponvouchertransaction", "document_number", "CVT-" },
};

// Nested records of a saved document name their parent by this key.
struct ParentKey
{
    const char *entity;
    const char *field;
};
const ParentKey kParentKeys[] = {
    { "sale", "sale_id" },
    { "workingday", "working_day_id" },
    { "cashiershift", "cashier_shift_id" },
    { "couponvoucher", "coupon_voucher_id" },
    { "customer", "customer_id" },
    { "expense", "expense_id" },
};

// Nested objects and lists count as related data: shape leaves them out unless they are expanded,
// and assignNestedIds descends into them.
bool isNavigationValue(const Json &v)
{
    return v.is_object() || v.is_array();
}

// The text "New" counts as empty too, so save replaces it with a real number.
bool textIsEmpty(const Json &v)
{
    return v.is_null() || (v.is_string() && (v.get<std::string>().empty() || v.get<std::string>() == "New"));
}

// Gives every nested record that carries the all-zero id a fresh one.
void assignNestedIds(Json &v, bool top)
{
    if (v.is_object()) {
        // The record's own id is left alone here, because save has already settled it, by other
        // rules.
        if (!top) {
            auto it = v.find("id");
            if (it != v.end() && it->is_string() && toQ(it->get<std::string>()) == kZeroId)
                *it = toStd(EntityStore::newId());
        }
        for (auto &[k, child] : v.items()) {
            if (isNavigationValue(child))
                assignNestedIds(child, false);
        }
    } else if (v.is_array()) {
        for (auto &child : v)
            assignNestedIds(child, false);
    }
}

} // namespace

using odata::QueryOptions;

EntityStore::EntityStore() = default;

QString EntityStore::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Null, empty text, the all-zero id and the integer 0 all mean that the record has no id yet. A
// value of another type counts as an id.
bool EntityStore::isEmptyId(const Json &id)
{
    if (id.is_null())
        return true;
    if (id.is_string()) {
        const QString s = toQ(id.get<std::string>());
        return s.isEmpty() || s == kZeroId;
    }
    if (id.is_number_integer())
        return id.get<qint64>() == 0;
    return false;
}

// Looks only at the row's own text values, not at numbers or nested records. A blank keyword
// matches every row.
bool EntityStore::containsKeyword(const Json &row, const QString &keyword)
{
    const QString word = keyword.trimmed();
    if (word.isEmpty())
        return true;
    for (const auto &[k, v] : row.items()) {
        if (v.is_string() && toQ(v.get<std::string>()).contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Values that are not text are written as JSON, so a numeric id 12 becomes "12" and can be
// compared with an id from a request. Null gives an empty text.
QString EntityStore::text(const Json &v)
{
    if (v.is_string())
        return toQ(v.get<std::string>());
    if (v.is_null())
        return {};
    return toQ(v.dump());
}

void EntityStore::clear()
{
    m_collections.clear();
    m_counters.clear();
    // Raising the version instead of resetting it makes indexes built before the clearing out of
    // date. Relations are kept, since they describe the collections and not their content.
    ++m_version;
}

// Creates the collection when it is absent, and counts as a change even if the caller only reads.
// The version rises when the reference is handed out, not when it is written through, so fetch it
// again before writing if an index may have been read in between.
Json &EntityStore::rows(const QString &entity)
{
    ++m_version;
    auto &r = m_collections[key(entity)];
    if (!r.is_array())
        r = Json::array();
    return r;
}

// Neither creates the collection nor raises the version, so reading this way keeps the indexes.
// Null means there is no such collection, which differs from an empty one.
const EntityStore::Json *EntityStore::rowsIfAny(const QString &entity) const
{
    auto it = m_collections.find(key(entity));
    return it == m_collections.end() ? nullptr : &it->second;
}

bool EntityStore::has(const QString &entity) const
{
    // Bill lines can be asked for without a collection of their own, because collectionRows
    // gathers them from the bills.
    return rowsIfAny(entity) != nullptr || key(entity) == u"saleproduct";
}

QStringList EntityStore::names() const
{
    QStringList out;
    for (const auto &[name, rows] : m_collections)
        out << name;
    return out;
}

void EntityStore::addRelation(const QString &entity, const QString &navigation, const Relation &relation)
{
    m_relations[key(entity)][navigation] = relation;
}

const EntityStore::Relation *EntityStore::relation(const QString &entity, const QString &navigation) const
{
    auto e = m_relations.find(key(entity));
    if (e == m_relations.end())
        return nullptr;
    auto r = e->second.find(navigation);
    return r == e->second.end() ? nullptr : &r->second;
}

// Returns the stored array itself where there is one and fills scratch only for rows that have to
// be built. The caller must keep scratch alive as long as the reference.
const EntityStore::Json &EntityStore::collectionRef(const QString &entity, Json &scratch) const
{
    if (const Json *r = rowsIfAny(entity))
        return *r;
    scratch = collectionRows(entity);
    return scratch;
}

Json EntityStore::collectionRows(const QString &entity) const
{
    // A stored collection comes first, so bill lines are gathered from the bills only while no
    // collection of that name exists.
    if (const Json *r = rowsIfAny(entity))
        return *r;
    if (key(entity) == u"saleproduct") {
        // Bill lines are stored inside their bills.
        Json out = Json::array();
        if (const Json *sales = rowsIfAny(QStringLiteral("sale"))) {
            for (const Json &sale : *sales) {
                auto lines = sale.find("sale_products");
                if (lines == sale.end() || !lines->is_array())
                    continue;
                // Each line is copied, so filling in its sale_id does not alter the stored bill.
                for (Json line : *lines) {
                    if (!line.contains("sale_id") || isEmptyId(line["sale_id"]))
                        line["sale_id"] = sale.value("id", Json(nullptr));
                    out.push_back(std::move(line));
                }
            }
        }
        return out;
    }
    return Json::array();
}

// Maps the lower-cased text of a field to the positions of the rows holding it, in stored order.
// Positions are valid only for the version they were built at, so look them up again after any
// change.
const QHash<QString, std::vector<int>> &EntityStore::index(const QString &entity, const QString &field) const
{
    Index &idx = m_indexes[key(entity) + u'|' + field];
    // The test for emptiness gets a fresh index built even if its version happens to match. A
    // field that no row fills is therefore scanned again on each call.
    if (idx.version != m_version || idx.rows.isEmpty()) {
        idx.rows.clear();
        idx.version = m_version;
        if (const Json *r = rowsIfAny(entity)) {
            const std::string f = toStd(field);
            for (int i = 0; i < int(r->size()); ++i) {
                auto it = (*r)[i].find(f);
                // Null and missing values are not entered, so rows without a key are never found
                // as related to each other.
                if (it != (*r)[i].end() && !it->is_null())
                    idx.rows[text(*it).toLower()].push_back(i);
            }
        }
    }
    return idx.rows;
}

// Returns false only when the name is neither a relation nor a property of the row; true with an
// empty list means that nothing is linked. The pointers lead into the store or into the row
// itself, so neither may change while they are used.
bool EntityStore::related(
    const QString &entity, const Json &row, const QString &navigation, std::vector<const Json *> &out, bool &many) const
{
    out.clear();
    const Relation *rel = relation(entity, navigation);
    // Without a registered relation the records nested in the row under that name are used.
    if (!rel) {
        auto it = row.find(toStd(navigation));
        if (it == row.end())
            return false;
        many = it->is_array();
        if (many) {
            for (const Json &child : *it)
                out.push_back(&child);
        } else if (it->is_object()) {
            out.push_back(&*it);
        }
        return true;
    }
    many = rel->many;
    auto local = row.find(toStd(rel->localKey));
    const Json *target = rowsIfAny(rel->target);
    // A missing key or target collection is not an error: many is already set, so an expand shows
    // null or an empty list.
    if (local == row.end() || local->is_null() || !target)
        return true;
    const auto &idx = index(rel->target, rel->foreignKey);
    auto hit = idx.constFind(text(*local).toLower());
    if (hit == idx.constEnd())
        return true;
    // If several rows share the key, a single relation takes the first in stored order.
    if (!many) {
        out.push_back(&(*target)[hit->front()]);
        return true;
    }
    for (int i : *hit)
        out.push_back(&(*target)[i]);
    return true;
}

// Follows every part of the path but the last as a link and reads the last as a property. A link
// that is missing, empty or a list gives null, so filters and sorting see null instead of failing.
Json EntityStore::resolve(const QString &entity, const Json &row, const QStringList &path) const
{
    const Json *current = &row;
    QString currentEntity = entity;
    std::vector<const Json *> next;
    bool many = false;
    for (int i = 0; i + 1 < path.size(); ++i) {
        if (!current->is_object() || !related(currentEntity, *current, path[i], next, many) || many || next.empty())
            return Json(nullptr);
        const Relation *rel = relation(currentEntity, path[i]);
        // For records nested in the row, the navigation name itself serves as the entity name for
        // the next step.
        currentEntity = rel ? rel->target : path[i];
        current = next.front();
    }
    if (!current->is_object() || path.isEmpty())
        return Json(nullptr);
    auto it = current->find(toStd(path.back()));
    return it == current->end() ? Json(nullptr) : *it;
}

namespace {

// Tries the keys in turn until one tells the rows apart. The sort is stable, so rows equal under
// all keys keep their stored order and successive pages fit together.
void sortRows(std::vector<const Json *> &rows, const std::vector<odata::OrderKey> &keys,
    const std::function<Json(const Json &, const QStringList &)> &resolve)
{
    if (keys.empty())
        return;
    std::stable_sort(rows.begin(), rows.end(), [&](const Json *a, const Json *b) {
        for (const auto &k : keys) {
            const int c = odata::compareForOrder(resolve(*a, k.path), resolve(*b, k.path));
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

} // namespace

// Builds the reply for one row: its plain values, narrowed by select, then each expanded relation,
// shaped in the same way with its own options. Select does not hold back an expanded name.
Json EntityStore::shape(const QString &entity, const Json &row, const QueryOptions &options) const
{
    if (!row.is_object())
        return row;
    const auto rels = m_relations.find(key(entity));
    const auto isRelation
        = [&](const QString &name) { return rels != m_relations.end() && rels->second.count(name) > 0; };
    Json out = Json::object();
    for (const auto &[k, v] : row.items()) {
        if (isNavigationValue(v))
            continue;
        const QString name = toQ(k);
        // A plain value stored under a relation's name is left out, so that the name appears in
        // the reply only through an expand.
        if (isRelation(name))
            continue;
        if (!options.select || options.select->contains(name))
            out[k] = v;
    }
    std::vector<const Json *> children;
    for (const odata::ExpandItem &item : options.expand) {
        bool many = false;
        if (!related(entity, row, item.name, children, many))
            continue;
        const Relation *rel = relation(entity, item.name);
        const QString childEntity = rel ? rel->target : item.name;
        if (!many) {
            out[toStd(item.name)]
                = children.empty() ? Json(nullptr) : shape(childEntity, *children.front(), item.options);
            continue;
        }
        const auto resolver = [&](const Json &r, const QStringList &p) { return resolve(childEntity, r, p); };
        // Filter, sort and paging must run in this order, so that skip and top count only the
        // matching children in their final order. Paths are resolved from the child's entity, not
        // the parent's.
        if (item.options.filter) {
            const odata::Filter filter = odata::Filter::parse(*item.options.filter);
            std::vector<const Json *> kept;
            for (const Json *child : children) {
                if (filter.matches(*child, resolver))
                    kept.push_back(child);
            }
            children.swap(kept);
        }
        if (!item.options.orderby.isEmpty())
            sortRows(children, odata::parseOrderBy(item.options.orderby), resolver);
        Json shaped = Json::array();
        const int skip = item.options.skip.value_or(0);
        const int top = item.options.top.value_or(int(children.size()));
        // With skip 2 and top 3, the children at positions 2, 3 and 4 are returned; a skip past
        // the end gives an empty list.
        for (int i = skip; i < int(children.size()) && i - skip < top; ++i)
            shaped.push_back(shape(childEntity, *children[i], item.options));
        out[toStd(item.name)] = std::move(shaped);
    }
    return out;
}

Json EntityStore::query(const QString &entity, const QueryOptions &options) const
{
    Json scratch;
    const Json &all = collectionRef(entity, scratch);
    const odata::Filter filter = odata::Filter::parse(options.filter.value_or(QString()));
    const auto resolver = [&](const Json &r, const QStringList &p) { return resolve(entity, r, p); };
    // "keyword" is the list screens' free-text search: any text property of the row contains it.
    const QString keyword = options.customValue(QStringLiteral("keyword")).trimmed();
    // "only_code=true" narrows the search to the row's code: a scanned voucher code finds that voucher only.
    const bool onlyCode = options.customValue(QStringLiteral("only_code")).compare(u"true", Qt::CaseInsensitive) == 0;

    std::vector<const Json *> hits;
    for (const Json &row : all) {
        // The whole code must equal the keyword, ignoring case; part of it is not enough. Without
        // a keyword, only_code has no effect.
        if (!keyword.isEmpty() && onlyCode) {
            auto code = row.find("coupon_number");
            if (code == row.end() || !code->is_string()
                || toQ(code->get<std::string>()).compare(keyword, Qt::CaseInsensitive) != 0)
                continue;
        } else if (!containsKeyword(row, keyword)) {
            continue;
        }
        if (filter.matches(row, resolver))
            hits.push_back(&row);
    }
    // Only pointers are sorted, so rows are copied just for the page returned.
    sortRows(hits, odata::parseOrderBy(options.orderby), resolver);
    Json value = Json::array();
    const int skip = options.skip.value_or(0);
    const int top = options.top.value_or(int(hits.size()));
    for (int i = skip; i < int(hits.size()) && i - skip < top; ++i)
        value.push_back(shape(entity, *hits[i], options));

    Json reply = Json::object();
    // Counts all matching rows before skip and top, so a pager learns the full total from any
    // page.
    if (options.count)
        reply["@odata.count"] = hits.size();
    reply["value"] = std::move(value);
    return reply;
}

// Returns a copy of the whole row, nested lists included, unlike single, which shapes it. It reads
// through the collection until the first match, ignoring case.
std::optional<Json> EntityStore::findById(const QString &entity, const QString &id) const
{
    Json scratch;
    const Json &all = collectionRef(entity, scratch);
    for (const Json &row : all) {
        auto it = row.find("id");
        if (it != row.end() && text(*it).compare(id, Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

std::optional<Json> EntityStore::single(
    const QString &entity, const QString &keyText, const QueryOptions &options) const
{
    // The order sets the priority: each key is tried over all rows before the next, so a text that
    // is one row's id and another's code finds the row with that id.
    static const char *const kCodeKeys[] = { "id", "card_code", "coupon_number", "document_number", "customer_code" };
    // A stored collection is looked up in its indexes, neither copied nor read through: a bill is read on
    // every tap of a table, and a busy day holds many bills.
    if (const Json *stored = rowsIfAny(entity)) {
        const QString wanted = keyText.toLower();
        for (const char *field : kCodeKeys) {
            const auto &idx = index(entity, QLatin1String(field));
            auto hit = idx.constFind(wanted);
            if (hit == idx.constEnd())
                continue;
            for (int i : *hit) {
                const Json &row = (*stored)[i];
                if (text(row[field]).compare(keyText, Qt::CaseInsensitive) == 0)
                    return shape(entity, row, options);
            }
        }
        return std::nullopt;
    }
    // Rows built on the fly have no index, so they are searched one by one under the same key
    // order.
    const Json all = collectionRows(entity);
    for (const char *field : kCodeKeys) {
        for (const Json &row : all) {
            auto it = row.find(field);
            if (it != row.end() && !it->is_null() && text(*it).compare(keyText, Qt::CaseInsensitive) == 0)
                return shape(entity, row, options);
        }
    }
    return std::nullopt;
}

// Takes the next number on every call, so a number is used up even if the caller drops it. An
// entity and field without a numbering give an empty text.
QString EntityStore::numberFor(const QString &entity, const QString &field)
{
    for (const Numbering &n : kNumbering) {
        if (key(entity) == QLatin1String(n.entity) && field == QLatin1String(n.field)) {
            // A counter starts at 0, which marks it as unused: the first bill gets INV-000101, the
            // second INV-000102. Numbers longer than six digits are not cut.
            int &counter = m_counters[key(entity) + u'|' + field];
            if (counter == 0)
                counter = 100; // above the numbers of the fixtures
            return QLatin1String(n.prefix) + QString::number(++counter).rightJustified(6, u'0');
        }
    }
    return {};
}

// Inserts or replaces a record and returns it complete with its nested lists, while the stored row
// goes without those kept in their own collections. A record that brings an unknown id is added
// under it, without new numbers.
Json EntityStore::save(const QString &entity, Json record)
{
    if (!record.is_object())
        throw odata::QueryError("the body must be a JSON object");
    Json &all = rows(entity);
    const bool isNew = !record.contains("id") || isEmptyId(record["id"]);
    if (isNew) {
        // New ids follow the kind in use: with integer ids up to 7 held, the next is 8. In a
        // collection without integer ids, a record sent with id 0 gets 1, and others get a UUID.
        bool integerIds = false;
        qint64 maxId = 0;
        for (const Json &row : all) {
            auto it = row.find("id");
            if (it != row.end() && it->is_number_integer()) {
                integerIds = true;
                maxId = std::max(maxId, it->get<qint64>());
            }
        }
        if (integerIds || (record.contains("id") && record["id"].is_number_integer()))
            record["id"] = maxId + 1;
        else
            record["id"] = toStd(newId());
        for (const Numbering &n : kNumbering) {
            if (key(entity) == QLatin1String(n.entity)) {
                const std::string f = n.field;
                // A number the caller has filled in is kept, and the counter does not move.
                if (!record.contains(f) || textIsEmpty(record[f]))
                    record[f] = toStd(numberFor(entity, QLatin1String(n.field)));
            }
        }
    }
    assignNestedIds(record, true);

    // Nested records name their new parent.
    for (const ParentKey &pk : kParentKeys) {
        if (key(entity) != QLatin1String(pk.entity))
            continue;
        for (auto &[k, child] : record.items()) {
            if (!child.is_array())
                continue;
            for (Json &item : child) {
                // Only records directly in the record's lists are filled in, and only where the
                // key is present but empty; a parent already named stays.
                if (item.is_object() && item.contains(pk.field) && isEmptyId(item[pk.field]))
                    item[pk.field] = record["id"];
            }
        }
    }

    // Lists behind a relation live in their own collection.
    Json stored = record;
    auto rel = m_relations.find(key(entity));
    if (rel != m_relations.end()) {
        for (const auto &[navigation, r] : rel->second) {
            const std::string nav = toStd(navigation);
            // A relation not sent as a list leaves its stored children untouched. Children missing
            // from a sent list also stay in their collection.
            if (!r.many || !record.contains(nav) || !record[nav].is_array())
                continue;
            Json saved = Json::array();
            for (Json item : record[nav]) {
                if (!item.is_object())
                    continue;
                // Overwrites whatever parent the child named. The record's id must be settled by
                // now, as it may be the local key.
                item[toStd(r.foreignKey)] = record[toStd(r.localKey)];
                // Saving the child by the same path gives it an id and numbers, and moves its own
                // related lists out in turn.
                saved.push_back(save(r.target, std::move(item)));
            }
            // The caller gets the children back with their new ids, while the stored parent drops
            // the list so that each child is held in one place.
            record[nav] = std::move(saved);
            stored.erase(nav);
        }
    }

    // The nested saves may have changed any collection, this one included, so it is fetched anew,
    // which also puts earlier indexes out of date.
    Json &target = rows(entity);
    const QString id = text(record["id"]);
    for (Json &row : target) {
        if (row.contains("id") && text(row["id"]).compare(id, Qt::CaseInsensitive) == 0) {
            // The row is replaced, not merged: fields absent from the record are gone afterwards.
            row = std::move(stored);
            return record;
        }
    }
    target.push_back(std::move(stored));
    return record;
}

// The row stays in its collection and is only flagged, so lookups still find it. Returns false
// when no row has the id.
bool EntityStore::markDeleted(const QString &entity, const QString &id, const Json &extra)
{
    Json &all = rows(entity);
    for (Json &row : all) {
        if (row.contains("id") && text(row["id"]).compare(id, Qt::CaseInsensitive) == 0) {
            row["is_deleted"] = true;
            // Applied after the flag, so a value in extra wins over it.
            for (const auto &[k, v] : extra.items())
                row[k] = v;
            return true;
        }
    }
    return false;
}

// Takes the rows out for good and returns how many went, which may be fewer than the ids given.
// Rows that stay keep their order.
int EntityStore::remove(const QString &entity, const QStringList &ids)
{
    Json &all = rows(entity);
    int removed = 0;
    Json kept = Json::array();
    for (Json &row : all) {
        // The id is read before the row may be moved out below. A row without one compares as
        // empty text.
        const QString id = row.contains("id") ? text(row["id"]) : QString();
        const bool drop = std::any_of(ids.begin(), ids.end(),
            [&](const QString &x) { return x.trimmed().compare(id, Qt::CaseInsensitive) == 0; });
        if (drop)
            ++removed;
        else
            kept.push_back(std::move(row));
    }
    all = std::move(kept);
    return removed;
}
