/*
 * Turns OData query text into options, and applies filters and orderings to JSON rows. splitQuery
 * cuts and decodes the raw text, parseQuery stores each pair through applyOption, and $expand
 * recurses through parseExpand and parseNestedOptions back into applyOption. Filter and order
 * texts stay unparsed in the options until Filter::parse and parseOrderBy are called on them. A
 * filter becomes tokens, then an immutable tree that Filter::matches evaluates row by row, reading
 * properties through the caller's resolver. Text that cannot be read ends in a QueryError.
 */
#include "odata_query.h"

#include "std_text.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

namespace odata {

// --- options ------------------------------------------------------------------------------------

bool QueryOptions::hasCustom(const QString &name) const
{
    for (const auto &[k, v] : custom) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The first match wins when a name was sent more than once. A missing option and one with an empty
// value both give an empty text; only hasCustom tells them apart.
QString QueryOptions::customValue(const QString &name) const
{
    for (const auto &[k, v] : custom) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

namespace {

// Splits at separators that stand outside parentheses and quoted texts.
QStringList splitTopLevel(const QString &text, const QString &separators)
{
    // Cuts "a,b(c,d),'x,y'" at "," into a, b(c,d) and 'x,y'. Quotes and parentheses stay in the
    // parts, because a later parser reads each part again.
    QStringList parts;
    QString current;
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            current += c;
            if (c == u'\'') {
                // Two quotes in a row stand for one quote inside the text, so 'it''s, ok' stays in
                // one piece. Both are kept here; tokenize folds them into one.
                if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
                    current += text.at(++i);
                } else {
                    inString = false;
                }
            }
            continue;
        }
        if (c == u'\'') {
            inString = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && separators.contains(c)) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part has no separator after it. An empty text therefore gives one empty part, and
    // "a," gives "a" and an empty one, which the callers have to skip.
    parts << current;
    return parts;
}

int parseCount(const QString &name, const QString &value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // An empty value, "10x", a negative number and one too large for an int all end here, so
    // applyOption stores no negative $top or $skip.
    if (!ok || n < 0)
        throw QueryError(QStringLiteral("%1 must be a whole number, not '%2'").arg(name, value).toStdString());
    return n;
}

// Serves top-level and nested options alike. A repeated option replaces the earlier value, except
// that $expand items and custom options add to those already there.
void applyOption(QueryOptions &o, const QString &rawName, const QString &value)
{
    const QString name = rawName.trimmed();
    if (!name.startsWith(u'$')) {
        if (!name.isEmpty())
            o.custom.append({ name, value });
        return;
    }
    // Lower case is for the comparisons only; the name as it was sent goes into parseCount's error
    // text.
    const QString key = name.toLower();
    if (key == u"$filter") {
        o.filter = value;
    } else if (key == u"$select") {
        QStringList fields;
        for (const QString &f : value.split(u',')) {
            if (!f.trimmed().isEmpty())
                fields << f.trimmed();
        }
        // A "*" anywhere in the list clears the selection, so "id,*" means the same as no $select
        // at all.
        if (fields.contains(QStringLiteral("*")))
            o.select.reset();
        else
            o.select = fields;
    } else if (key == u"$expand") {
        auto items = parseExpand(value);
        o.expand.insert(o.expand.end(), items.begin(), items.end());
    } else if (key == u"$orderby") {
        o.orderby = value.trimmed();
    } else if (key == u"$top") {
        o.top = parseCount(name, value);
    } else if (key == u"$skip") {
        o.skip = parseCount(name, value);
    } else if (key == u"$count") {
        // Unlike $top, a value other than "true" raises no error; it switches the count off.
        o.count = value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    }
    // $format, $search and the like are not used by the terminal and are ignored.
}

} // namespace

QueryOptions parseQuery(const QList<QPair<QString, QString>> &items)
{
    QueryOptions o;
    for (const auto &[name, value] : items)
        applyOption(o, name, value);
    return o;
}

QueryOptions parseNestedOptions(const QString &text)
{
    QueryOptions o;
    // splitQuery cuts at a raw "&" even inside parentheses, so an "&" coming from there gets this
    // far only if it was sent as %26.
    for (const QString &part : splitTopLevel(text, QStringLiteral(";&"))) {
        if (part.trimmed().isEmpty())
            continue;
        // Only the first "=" divides: "$filter=status=true" gives the name "$filter" and the value
        // "status=true".
        const int eq = part.indexOf(u'=');
        if (eq < 0)
            throw QueryError(QString("expand option without '=': " + part).toStdString());
        applyOption(o, part.left(eq), part.mid(eq + 1));
    }
    return o;
}

std::vector<ExpandItem> parseExpand(const QString &text)
{
    std::vector<ExpandItem> items;
    for (const QString &rawPart : splitTopLevel(text, QStringLiteral(","))) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty())
            continue; // the terminal leaves a trailing comma in one of its expands
        ExpandItem item;
        // For "orders($top=5)" open is 6 and the size 14, so the options are the 14 - 6 - 2 = 6
        // characters from position 7: "$top=5".
        const int open = part.indexOf(u'(');
        if (open < 0) {
            item.name = part;
        } else {
            // Catches a missing ")" as well as text after it, as in "orders($top=5)x". The length
            // taken below relies on the last character being ")".
            if (!part.endsWith(u')'))
                throw QueryError(QString("unbalanced parentheses in $expand: " + part).toStdString());
            item.name = part.left(open).trimmed();
            item.options = parseNestedOptions(part.mid(open + 1, part.size() - open - 2));
        }
        // "($top=5)" gets here with options but no name.
        if (item.name.isEmpty())
            throw QueryError(QString("empty name in $expand: " + text).toStdString());
        items.push_back(std::move(item));
    }
    return items;
}

// Cutting comes before decoding, so "keyword=a%26b" stays one pair with the value "a&b". A part
// without "=" becomes a name with an empty value. A "+" stays a plus, since percent-decoding does
// not turn it into a space.
QList<QPair<QString, QString>> splitQuery(const QByteArray &rawQuery)
{
    QList<QPair<QString, QString>> items;
    for (const QByteArray &part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        const QByteArray name = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        items.append({ QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value) });
    }
    return items;
}

// --- filter -------------------------------------------------------------------------------------

// A literal and the form it was written in. A filter's node holds one, so it is no type of this file alone.
enum class Tag { Plain, Guid, Date, DateTime };

// GUIDs and dates are plain strings in JSON, so the tag carries what the filter's spelling showed.
// Values read from a row are Plain; compare therefore needs a tag on one side only.
struct Value
{
    Json json;
    Tag tag = Tag::Plain;
};

namespace {

// Words such as "and", "eq", "true" and "null" have no kind of their own. They arrive as Ident,
// and Parser decides by position what they mean.
enum class TokKind { Ident, String, Number, Guid, Date, DateTime, LParen, RParen, Comma, Equals, End };

// The text is as written in the filter, except for String, which has lost its outer quotes and had
// doubled quotes folded.
struct Token
{
    TokKind kind = TokKind::End;
    QString text;
};

using std_text::toQ;

std::vector<Token> tokenize(const QString &text)
{
    // The closing lookahead in this and the next three patterns makes a match end at a word's
    // edge. Without it "12abc" would be read as the number 12 followed by a name.
    static const QRegularExpression guid(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}(?![0-9A-Za-z_])"));
    static const QRegularExpression dateTime(
        QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?(Z|[+-]\\d{2}:\\d{2})?(?![0-9A-Za-z_])"));
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d{2}-\\d{2}(?![0-9A-Za-z_])"));
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?([eE][+-]?\\d+)?(?![0-9A-Za-z_])"));
    // "/" belongs to the name, so a path such as "customer/name" is one token; parsePrimary splits
    // it.
    static const QRegularExpression ident(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$/.]*"));

    std::vector<Token> tokens;
    int i = 0;
    // Anchoring makes the match start exactly at i. An unanchored search would jump over
    // unreadable characters to the next match instead of reporting them.
    const auto at = [&](const QRegularExpression &re) {
        return re.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    };
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'(' || c == u')' || c == u',' || c == u'=') {
            tokens.push_back({ c == u'(' ? TokKind::LParen
                    : c == u')'          ? TokKind::RParen
                    : c == u','          ? TokKind::Comma
                                         : TokKind::Equals,
                QString(c) });
            ++i;
            continue;
        }
        if (c == u'\'') {
            QString s;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text.at(i) == u'\'') {
                    if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
                        s += u'\'';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                s += text.at(i++);
            }
            if (!closed)
                throw QueryError(QString("unterminated text in $filter: " + text).toStdString());
            tokens.push_back({ TokKind::String, s });
            continue;
        }
        QRegularExpressionMatch m;
        // The order of the attempts matters. Tried first, the number pattern would read 2024-01-05
        // as 2024, -01 and -05, and the name pattern would take the first group of a GUID that
        // begins with a letter.
        if ((m = at(guid)).hasMatch()) {
            tokens.push_back({ TokKind::Guid, m.captured() });
        } else if ((m = at(dateTime)).hasMatch()) {
            tokens.push_back({ TokKind::DateTime, m.captured() });
        } else if ((m = at(date)).hasMatch()) {
            tokens.push_back({ TokKind::Date, m.captured() });
        } else if ((m = at(number)).hasMatch()) {
            tokens.push_back({ TokKind::Number, m.captured() });
        } else if ((m = at(ident)).hasMatch()) {
            tokens.push_back({ TokKind::Ident, m.captured() });
        } else {
            throw QueryError(QStringLiteral("unexpected '%1' in $filter: %2").arg(c).arg(text).toStdString());
        }
        // Each pattern needs at least one character, so i moves on and the loop ends.
        i += int(m.capturedLength());
    }
    // The End token lets Parser peek without checking bounds, even for a filter with no other
    // token.
    tokens.push_back({ TokKind::End, {} });
    return tokens;
}

} // namespace

// One shape serves all kinds: Literal uses literal, Path uses path, and the others use args. And,
// Or and Compare hold two args, Not one, and Call one or two; evaluate indexes them unchecked.
// Nodes are const once linked, so copies of a Filter can share a tree.
struct Filter::Node
{
    enum class Kind { Literal, Path, And, Or, Not, Compare, Call };
    Kind kind = Kind::Literal;
    Value literal;
    QStringList path;
    QString op; // comparison operator or function name
    std::vector<std::shared_ptr<const Node>> args;
};

namespace {

using NodePtr = std::shared_ptr<const Filter::Node>;
using Node = Filter::Node;

// Lower case, as are the operators stored in nodes; ordered and compare match them exactly.
const QStringList kComparisons = { QStringLiteral("eq"), QStringLiteral("ne"), QStringLiteral("gt"),
    QStringLiteral("ge"), QStringLiteral("lt"), QStringLiteral("le") };
// A new function also needs its argument count in parsePrimary and a branch in evaluate, where an
// untested name would run as trim or endswith.
const QStringList kFunctions = { QStringLiteral("contains"), QStringLiteral("startswith"), QStringLiteral("endswith"),
    QStringLiteral("tolower"), QStringLiteral("toupper"), QStringLiteral("trim") };

// Recursive descent with one method per binding strength, loosest first: or, and, not, comparison,
// primary. "a eq 1 or b eq 2 and c eq 3" thus becomes Or(a eq 1, And(b eq 2, c eq 3)). An object
// parses once, as m_pos only moves forward.
class Parser
{
public:
    Parser(const QString &text) : m_text(text), m_tokens(tokenize(text)) { }

    NodePtr parse()
    {
        NodePtr n = parseOr();
        // Without this check "a eq 1 b" would pass as "a eq 1" and the rest would be dropped
        // silently.
        if (peek().kind != TokKind::End)
            fail("unexpected '" + peek().text + "'");
        return n;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    // Where this consumes the End token, the caller fails at once, so peek does not read beyond
    // the list.
    Token next() { return m_tokens[m_pos++]; }
    bool isWord(const Token &t, const char *word) const
    {
        return t.kind == TokKind::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void fail(const QString &what) const
    {
        throw QueryError(QString("$filter: " + what + " in: " + m_text).toStdString());
    }

    NodePtr binary(Node::Kind kind, NodePtr l, NodePtr r, const QString &op = {})
    {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->op = op;
        n->args = { std::move(l), std::move(r) };
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // The loop groups from the left: "a or b or c" becomes Or(Or(a, b), c).
        while (isWord(peek(), "or")) {
            next();
            l = binary(Node::Kind::Or, l, parseAnd());
        }
        return l;
    }

    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (isWord(peek(), "and")) {
            next();
            l = binary(Node::Kind::And, l, parseNot());
        }
        return l;
    }

    NodePtr parseNot()
    {
        // The operand includes a whole comparison, so "not a eq 1" negates "a eq 1". The recursion
        // also accepts "not not a".
        if (isWord(peek(), "not")) {
            next();
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Not;
            n->args = { parseNot() };
            return n;
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr l = parsePrimary();
        const Token &t = peek();
        if (t.kind == TokKind::Equals) {
            // The terminal sends "status=true" inside one filter; the server reads it as "eq".
            next();
            return binary(Node::Kind::Compare, l, parsePrimary(), QStringLiteral("eq"));
        }
        if (t.kind == TokKind::Ident && kComparisons.contains(t.text.toLower())) {
            const QString op = next().text.toLower();
            return binary(Node::Kind::Compare, l, parsePrimary(), op);
        }
        // Without an operator the primary stands alone, which lets contains(name,'tea') or a
        // parenthesised group be a condition. Only one operator is taken, so "a eq 1 eq 2" fails
        // at the second "eq".
        return l;
    }

    NodePtr literal(Json v, Tag tag = Tag::Plain)
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Literal;
        n->literal = { std::move(v), tag };
        return n;
    }

    NodePtr parsePrimary()
    {
        const Token t = next();
        switch (t.kind) {
        case TokKind::LParen: {
            NodePtr n = parseOr();
            if (next().kind != TokKind::RParen)
                fail(QStringLiteral("missing ')'"));
            return n;
        }
        case TokKind::String:
            return literal(Json(t.text.toStdString()));
        case TokKind::Guid:
            return literal(Json(t.text.toStdString()), Tag::Guid);
        case TokKind::Date:
            return literal(Json(t.text.toStdString()), Tag::Date);
        case TokKind::DateTime:
            return literal(Json(t.text.toStdString()), Tag::DateTime);
        case TokKind::Number: {
            bool ok = false;
            // Whole numbers stay 64-bit integers so that compare can match them exactly. One that
            // does not fit, such as 9223372036854775808, falls through to double.
            if (!t.text.contains(u'.') && !t.text.contains(u'e') && !t.text.contains(u'E')) {
                const qint64 v = t.text.toLongLong(&ok);
                if (ok)
                    return literal(Json(v));
            }
            const double d = t.text.toDouble(&ok);
            if (!ok)
                fail("bad number " + t.text);
            return literal(Json(d));
        }
        case TokKind::Ident: {
            const QString lower = t.text.toLower();
            // These words are tested before functions and paths, so a property named "true",
            // "false" or "null" cannot be addressed.
            if (lower == u"true" || lower == u"false")
                return literal(Json(lower == u"true"));
            if (lower == u"null")
                return literal(Json(nullptr));
            if (peek().kind == TokKind::LParen) {
                if (!kFunctions.contains(lower))
                    fail("unknown function " + t.text);
                next();
                auto n = std::make_shared<Node>();
                n->kind = Node::Kind::Call;
                n->op = lower;
                if (peek().kind != TokKind::RParen) {
                    // Arguments are full expressions, which allows contains(tolower(name),'tea').
                    n->args.push_back(parseOr());
                    while (peek().kind == TokKind::Comma) {
                        next();
                        n->args.push_back(parseOr());
                    }
                }
                if (next().kind != TokKind::RParen)
                    fail("missing ')' after the arguments of " + t.text);
                // evaluate reads its arguments without checking how many there are, so the count
                // has to be settled here.
                const bool unary = lower == u"tolower" || lower == u"toupper" || lower == u"trim";
                if (n->args.size() != (unary ? 1u : 2u))
                    fail("wrong number of arguments to " + t.text);
                return n;
            }
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Path;
            n->path = t.text.split(u'/');
            return n;
        }
        default:
            fail(t.kind == TokKind::End ? QStringLiteral("unexpected end") : "unexpected '" + t.text + "'");
        }
    }

    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

// Only a JSON true counts. Null, numbers and texts are not true, so a filter that yields one of
// them drops the row.
bool truthy(const Value &v)
{
    return v.json.is_boolean() && v.json.get<bool>();
}

// Text without an offset is read as local time. If the time part cannot be read, the first ten
// characters are tried as a day and give its start. The result is invalid when that fails too,
// which compare checks.
QDateTime readDateTime(const QString &s)
{
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

bool ordered(int c, const QString &op)
{
    if (op == u"eq")
        return c == 0;
    if (op == u"ne")
        return c != 0;
    if (op == u"gt")
        return c > 0;
    if (op == u"ge")
        return c >= 0;
    if (op == u"lt")
        return c < 0;
    return c <= 0; // le
}

template <class T> int cmp(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The cases run from special to general: null, dates, texts, numbers, booleans. Operands of
// different kinds satisfy only "ne".
bool compare(const Value &l, const Value &r, const QString &op)
{
    const bool equality = op == u"eq" || op == u"ne";
    const Json &a = l.json;
    const Json &b = r.json;
    if (a.is_null() || b.is_null()) {
        const bool same = a.is_null() && b.is_null();
        // Null can only be equal or unequal: "null eq null" holds, but "null ge null" does not.
        return op == u"eq" ? same : (op == u"ne" ? !same : false);
    }
    // A date literal against a stored date-time text: a bare date compares the date part only,
    // so "working_date le 2024-01-05" keeps the whole of that day.
    if (l.tag == Tag::Date || l.tag == Tag::DateTime || r.tag == Tag::Date || r.tag == Tag::DateTime) {
        if (!a.is_string() || !b.is_string())
            return op == u"ne";
        const QDateTime da = readDateTime(toQ(a.get<std::string>()));
        const QDateTime db = readDateTime(toQ(b.get<std::string>()));
        if (!da.isValid() || !db.isValid())
            return op == u"ne";
        // Each date is the one its own text states, with no shift between zones:
        // "2024-01-05T23:30:00Z" counts as the 5th wherever this runs.
        if (l.tag == Tag::Date || r.tag == Tag::Date)
            return ordered(cmp(da.date(), db.date()), op);
        // Comparing instants makes 09:00+07:00 equal to 02:00Z on the same day.
        return ordered(cmp(da.toMSecsSinceEpoch(), db.toMSecsSinceEpoch()), op);
    }
    if (a.is_string() && b.is_string()) {
        QString sa = toQ(a.get<std::string>());
        QString sb = toQ(b.get<std::string>());
        // GUIDs are equal whatever the case of their hex digits. Other texts compare
        // case-sensitively unless the filter itself uses tolower or toupper.
        if (l.tag == Tag::Guid || r.tag == Tag::Guid) {
            sa = sa.toLower();
            sb = sb.toLower();
        }
        return ordered(cmp(sa, sb), op);
    }
    if (a.is_number() && b.is_number()) {
        // Doubles cannot tell 9007199254740993 from 9007199254740992, so two integers are compared
        // as integers.
        if (a.is_number_integer() && b.is_number_integer())
            return ordered(cmp(a.get<qint64>(), b.get<qint64>()), op);
        return ordered(cmp(a.get<double>(), b.get<double>()), op);
    }
    if (a.is_boolean() && b.is_boolean())
        return equality ? ordered(cmp(a.get<bool>(), b.get<bool>()), op) : false;
    return op == u"ne"; // different kinds never equal
}

// Walks the tree from the root down for one row. And and Or stop as soon as the left side decides,
// so the resolver may not be called for paths on the right.
Value evaluate(const Node &n, const Json &row, const PathResolver &resolve)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Path:
        return { resolve(row, n.path) };
    case Node::Kind::And:
        return { Json(truthy(evaluate(*n.args[0], row, resolve)) && truthy(evaluate(*n.args[1], row, resolve))) };
    case Node::Kind::Or:
        return { Json(truthy(evaluate(*n.args[0], row, resolve)) || truthy(evaluate(*n.args[1], row, resolve))) };
    case Node::Kind::Not:
        return { Json(!truthy(evaluate(*n.args[0], row, resolve))) };
    case Node::Kind::Compare:
        return { Json(compare(evaluate(*n.args[0], row, resolve), evaluate(*n.args[1], row, resolve), n.op)) };
    case Node::Kind::Call: {
        const Value a = evaluate(*n.args[0], row, resolve);
        if (n.args.size() == 1) {
            // A value that is not text gives null, so "tolower(name) eq 'tea'" is false for a null
            // name and "ne" is true.
            if (!a.json.is_string())
                return { Json(nullptr) };
            const QString s = toQ(a.json.get<std::string>());
            const QString out = n.op == u"tolower" ? s.toLower() : n.op == u"toupper" ? s.toUpper() : s.trimmed();
            // Keeping the tag lets a GUID or date literal still compare as one after passing
            // through a function.
            return { Json(out.toStdString()), a.tag };
        }
        const Value b = evaluate(*n.args[1], row, resolve);
        // A null or non-text argument means no match rather than an error, so "not contains(...)"
        // holds for such a row.
        if (!a.json.is_string() || !b.json.is_string())
            return { Json(false) };
        const QString sa = toQ(a.json.get<std::string>());
        const QString sb = toQ(b.json.get<std::string>());
        if (n.op == u"contains")
            return { Json(sa.contains(sb)) };
        if (n.op == u"startswith")
            return { Json(sa.startsWith(sb)) };
        return { Json(sa.endsWith(sb)) };
    }
    }
    return { Json(nullptr) };
}

} // namespace

// Looks at tokens, so a quoted text that merely resembles a date-time does not count. The grammar
// is not checked here; a misplaced word shows up only in Filter::parse.
bool holdsDateTimeLiteral(const QueryOptions &options)
{
    if (options.filter) {
        for (const Token &t : tokenize(*options.filter)) {
            if (t.kind == TokKind::DateTime)
                return true;
        }
    }
    for (const ExpandItem &item : options.expand) {
        if (holdsDateTimeLiteral(item.options))
            return true;
    }
    return false;
}

// Blank text leaves m_root null, and matches then accepts each row.
Filter Filter::parse(const QString &text)
{
    Filter f;
    if (!text.trimmed().isEmpty())
        f.m_root = Parser(text).parse();
    return f;
}

bool Filter::matches(const Json &row, const PathResolver &resolve) const
{
    return !m_root || truthy(evaluate(*m_root, row, resolve));
}

// --- order --------------------------------------------------------------------------------------

std::vector<OrderKey> parseOrderBy(const QString &text)
{
    std::vector<OrderKey> keys;
    for (const QString &rawPart : splitTopLevel(text, QStringLiteral(","))) {
        // "name desc, customer/date" gives two keys, the first descending. Blank entries are
        // skipped, so an empty text gives no keys.
        const QStringList words = rawPart.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.size() > 2)
            throw QueryError(QString("$orderby: cannot read '" + rawPart + "'").toStdString());
        OrderKey key;
        key.path = words[0].split(u'/');
        if (words.size() == 2) {
            const QString dir = words[1].toLower();
            if (dir != u"asc" && dir != u"desc")
                throw QueryError(QString("$orderby: unknown direction '" + words[1] + "'").toStdString());
            key.descending = dir == u"desc";
        }
        keys.push_back(key);
    }
    return keys;
}

// Knows nothing of direction; a caller has to apply OrderKey::descending itself. Unlike the
// filter's compare, it ranks different kinds, so a null sorts before a number instead of being
// incomparable.
int compareForOrder(const Json &a, const Json &b)
{
    const auto rank = [](const Json &v) {
        if (v.is_null())
            return 0;
        if (v.is_boolean())
            return 1;
        if (v.is_number())
            return 2;
        if (v.is_string())
            return 3;
        return 4;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return cmp(ra, rb);
    switch (ra) {
    case 1:
        return cmp(a.get<bool>(), b.get<bool>());
    case 2:
        if (a.is_number_integer() && b.is_number_integer())
            return cmp(a.get<qint64>(), b.get<qint64>());
        return cmp(a.get<double>(), b.get<double>());
    case 3:
        return cmp(toQ(a.get<std::string>()), toQ(b.get<std::string>()));
    default:
        // Two nulls tie, and so do two objects or arrays, whose contents are not looked at.
        return 0;
    }
}

} // namespace odata
