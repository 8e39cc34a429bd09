/*
 * Gathers translation keys by reading the sources as text, with patterns and bracket matching
 * instead of a real parse. The scan loads each source with its comments blanked, then looks in
 * every one for helpers that pass a text parameter on to translate. After that it visits the calls
 * of translate and of those helpers and takes the literals at the positions noted. Helper
 * functions count in all files, helper lambdas just in the file that defines them. A function that
 * reaches translate through another helper is not followed.
 */
#include "literal_keys.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// A string literal, bare or wrapped in one of the ways the sources make a QString of it.
const QString kLiteral = QStringLiteral(
    R"re((?:QStringLiteral\(|QLatin1String\(|QString::fromLatin1\(|QString::fromUtf8\(|u)?"((?:[^"\\]|\\.)*)"\)?)re");

// The source with its comments blanked out (an apostrophe or quote in a comment is no literal).
QString withoutComments(const QString &s)
{
    // Comment characters become blanks instead of being removed, so words on either side of a
    // comment do not run together.
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == u'"' || c == u'\'') {
            // Stopping at the end of the line keeps an unpaired quote from hiding the comments on
            // the lines after it.
            for (++i; i < out.size() && out.at(i) != c && out.at(i) != u'\n'; ++i) {
                if (out.at(i) == u'\\')
                    ++i;
            }
        } else if (c == u'/' && i + 1 < out.size() && out.at(i + 1) == u'/') {
            for (; i < out.size() && out.at(i) != u'\n'; ++i)
                out[i] = u' ';
        } else if (c == u'/' && i + 1 < out.size() && out.at(i + 1) == u'*') {
            for (; i + 1 < out.size() && !(out.at(i) == u'*' && out.at(i + 1) == u'/'); ++i)
                out[i] = u' ';
            // Both characters of the end mark are blanked here, as the loop above stops in front
            // of them. At the end of the text there may be no end mark left to blank.
            if (i + 1 < out.size()) {
                out[i] = u' ';
                out[i + 1] = u' ';
            }
        }
    }
    return out;
}

// Index of the bracket that closes the one at `open`, skipping string and character literals.
qsizetype closing(const QString &s, qsizetype open)
{
    // Expects `open` to be the index of a "(" or "{". Just that kind of bracket is counted, so in
    // "(a{b)" the brace plays no part.
    const QChar opener = s.at(open);
    const QChar closer = opener == u'(' ? u')' : u'}';
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"' || c == u'\'') {
            for (++i; i < s.size() && s.at(i) != c; ++i) {
                if (s.at(i) == u'\\')
                    ++i;
            }
            continue;
        }
        if (c == opener)
            ++depth;
        else if (c == closer && --depth == 0)
            return i;
    }
    // An unclosed bracket yields the text's length, so callers that cut up to this index take the
    // rest of the source.
    return s.size();
}

// The top-level, comma-separated parts of an argument list; a parameter list also nests in "<>".
QStringList splitArguments(const QString &args, bool angleBrackets = false)
{
    QStringList parts;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QChar c = args.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype start = i;
            for (++i; i < args.size() && args.at(i) != c; ++i) {
                if (args.at(i) == u'\\')
                    ++i;
            }
            // The literal is copied whole, quotes included: a comma inside it splits nothing, and
            // keysOf still finds the quotes it matches on.
            current += args.mid(start, i - start + 1);
            continue;
        }
        // With "a, f(b, c)" the depth is 1 at the second comma, so the parts are "a" and " f(b,
        // c)". In a call "<" may be a comparison, hence the flag.
        if (c == u'(' || c == u'[' || c == u'{' || (angleBrackets && c == u'<'))
            ++depth;
        else if (c == u')' || c == u']' || c == u'}' || (angleBrackets && c == u'>'))
            --depth;
        if (c == u',' && depth == 0) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no comma after it. An empty list therefore gives one empty part, not zero
    // parts.
    parts << current;
    return parts;
}

// The keys an argument names: one literal, or a literal in each branch of a condition.
QStringList keysOf(const QString &argument)
{
    // Anchored at both ends, so a literal joined to something else, as in "a" + b, names no key.
    // kLiteral has one capture group, which is why the two branches below are groups 1 and 2.
    static const QRegularExpression whole(QStringLiteral("^\\s*") + kLiteral + QStringLiteral("\\s*$"));
    static const QRegularExpression branches(
        QStringLiteral("^[^?\"]*\\?\\s*") + kLiteral + QStringLiteral("\\s*:\\s*") + kLiteral + QStringLiteral("\\s*$"));
    if (const auto m = whole.match(argument); m.hasMatch())
        return { m.captured(1) };
    if (const auto m = branches.match(argument); m.hasMatch())
        return { m.captured(1), m.captured(2) };
    return {};
}

// Helper name -> positions of its parameters that it hands to translate.
using Helpers = QHash<QString, QSet<int>>;

// Finds the functions and lambdas of a source whose text parameters go straight into translate.
void findHelpers(const QString &source, Helpers &functions, Helpers &lambdas)
{
    // Group 1 is the name in "name = [...](", group 2 a plain function name, group 3 the parameter
    // list with at most one level of inner parentheses. The look-behind leaves out names after
    // ".", ">" or ":", so a member defined as Class::name is not taken as a helper. The match ends
    // on the opening brace of the body.
    static const QRegularExpression definition(QStringLiteral(
        R"re((?:(\w+)\s*=\s*\[[^\]]*\]|(?<![\w.>:])(\w+))\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?(?::[^{;]*)?\{)re"));
    static const QRegularExpression lastWord(QStringLiteral("(\\w+)\\s*$"));
    // "if (...) {" has the same shape as a function definition, so these words are dropped by
    // name.
    static const QSet<QString> statements { QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
        QStringLiteral("switch"), QStringLiteral("return"), QStringLiteral("catch") };
    for (auto it = definition.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        const bool isLambda = m.capturedLength(1) > 0;
        const QString name = isLambda ? m.captured(1) : m.captured(2);
        if (statements.contains(name))
            continue;
        const qsizetype open = m.capturedEnd() - 1;
        const QString body = source.mid(open, closing(source, open) - open);
        // Angle brackets nest here, so "QHash<QString, int> h, QString key" has two parameters and
        // key gets position 1.
        const QStringList params = splitArguments(m.captured(3), true);
        for (int i = 0; i < params.size(); ++i) {
            // The default value is cut off first, so that the last word left is the parameter's
            // name.
            const QString param = params[i].section(u'=', 0, 0).trimmed();
            if (!param.contains(QLatin1String("QString")) && !param.contains(QLatin1String("char")))
                continue;
            const QString word = lastWord.match(param).captured(1);
            if (word.isEmpty())
                continue;
            // The parameter has to be the first argument and stand alone: translate(key) and
            // translate(key, params) match, translate(key + suffix) does not.
            const QRegularExpression handsOn(QStringLiteral(
                "translate\\(\\s*(?:QString::fromLatin1\\(|QString::fromUtf8\\(|QLatin1String\\()?\\s*")
                + word + QStringLiteral("\\s*[,)]"));
            if (body.contains(handsOn))
                (isLambda ? lambdas : functions)[name].insert(i);
        }
    }
}

} // namespace

// The root is expected without a trailing slash, because one character past its length is cut from
// each path as the separator.
QMap<QString, QStringList> literal_keys::scan(const QString &sourceRoot)
{
    QHash<QString, QString> sources;
    QDirIterator files(sourceRoot, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            sources.insert(path.mid(sourceRoot.size() + 1), withoutComments(QString::fromUtf8(f.readAll())));
    }
    // translate itself is seeded as a helper whose argument 0 is the key, so direct lookups take
    // the same path as helper calls.
    Helpers functions { { QStringLiteral("translate"), { 0 } } };
    QHash<QString, Helpers> lambdasByFile;
    // All files are searched for helpers before any call is read, since a function may be called
    // in a file that comes before its definition. Each file gets a lambda entry here, even an
    // empty one.
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        findHelpers(it.value(), functions, lambdasByFile[it.key()]);

    QMap<QString, QStringList> keys;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        const QString &source = it.value();
        Helpers helpers = functions;
        // The positions are united, so a lambda that shares its name with a function adds to that
        // function's positions in this file.
        for (auto l = lambdasByFile[it.key()].cbegin(); l != lambdasByFile[it.key()].cend(); ++l)
            helpers[l.key()] += l.value();
        for (auto h = helpers.cbegin(); h != helpers.cend(); ++h) {
            // This also matches declarations and definitions of the helpers, but their parameters
            // are not bare literals and keysOf returns nothing for them.
            const QRegularExpression call(QStringLiteral("(?<![\\w.>:])") + h.key() + QStringLiteral("\\s*\\("));
            for (auto c = call.globalMatch(source); c.hasNext();) {
                const qsizetype open = c.next().capturedEnd() - 1;
                const QStringList args = splitArguments(source.mid(open + 1, closing(source, open) - open - 1));
                for (int index : h.value()) {
                    // A call may leave out parameters that have default values.
                    if (index >= args.size())
                        continue;
                    for (const QString &key : keysOf(args[index])) {
                        if (!keys[key].contains(it.key()))
                            keys[key] << it.key();
                    }
                }
            }
        }
    }
    return keys;
}
