#pragma once

// The OData subset the terminal's query reads use: $filter, $expand (with nested options), $select,
// $orderby, $top, $skip and $count, over rows held as JSON objects.

#include <nlohmann/json.hpp>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace odata {

using Json = nlohmann::ordered_json;

// A query the server cannot read; the back office answers it with 400.
class QueryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ExpandItem;

struct QueryOptions
{
    std::optional<QString> filter;
    std::optional<QStringList> select; // absent: every property
    std::vector<ExpandItem> expand;
    QString orderby;
    std::optional<int> top;
    std::optional<int> skip;
    bool count = false;
    // Options without a "$" (such as "keyword" or "isFirstSetup"), decoded, in order.
    QList<QPair<QString, QString>> custom;

    bool hasCustom(const QString &name) const;
    QString customValue(const QString &name) const;
};

struct ExpandItem
{
    QString name;
    QueryOptions options;
};

// Top-level options: the query text already split at "&" and percent-decoded.
QueryOptions parseQuery(const QList<QPair<QString, QString>> &items);
// Options inside the parentheses of an $expand item, separated by ";" (or "&").
QueryOptions parseNestedOptions(const QString &text);
std::vector<ExpandItem> parseExpand(const QString &text);

// Splits a raw query text at "&" and percent-decodes each name and value.
QList<QPair<QString, QString>> splitQuery(const QByteArray &rawQuery);

// Gives the value of a property path (segments of "a/b") on a row; the store follows relations.
using PathResolver = std::function<Json(const Json &row, const QStringList &path)>;

class Filter
{
public:
    struct Node;

    // Throws QueryError on text it cannot read.
    static Filter parse(const QString &text);
    bool matches(const Json &row, const PathResolver &resolve) const;

private:
    std::shared_ptr<const Node> m_root;
};

struct OrderKey
{
    QStringList path;
    bool descending = false;
};

std::vector<OrderKey> parseOrderBy(const QString &text);

// Whether a $filter of the options, or of an $expand item in them, compares with a date-time literal
// ("2026-01-15T09:30:00"); a bare day ("2026-01-15") is none. Throws QueryError on a filter it cannot read.
bool holdsDateTimeLiteral(const QueryOptions &options);

// Total order for $orderby: null first, then booleans, numbers, texts.
int compareForOrder(const Json &a, const Json &b);

} // namespace odata
