// Every dialog, bottom sheet and route that the code asks the Ui port to open must be one the widget Ui
// knows: an unknown name opens nothing and only leaves a line in the log, and the recording fake of the
// other tests accepts any name. The names are read from the source tree at test time, from each call of
// the port, so a new opener is checked without anyone updating a list.

#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct SourceFile
{
    QString path; // relative to the source root
    QString text; // comments blanked
};

enum class Kind { Dialog, Sheet, Route };

struct Opened
{
    Kind kind;
    QString name;
    QString where;
};

QString blankComments(QString text)
{
    static const QRegularExpression block(
        QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    // A "//" right after a colon or inside quotes is part of a text, not a comment.
    static const QRegularExpression line(QStringLiteral("(^|[^:\"])//[^\\n]*"), QRegularExpression::MultilineOption);
    text.replace(block, QStringLiteral(" "));
    text.replace(line, QStringLiteral("\\1"));
    return text;
}

// The first argument of a call whose "(" is at `open`, up to the first comma outside brackets.
QString firstArgument(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'(' || ch == u'{' || ch == u'[')
            ++depth;
        else if ((ch == u')' || ch == u'}' || ch == u']') && depth-- == 0)
            return text.mid(open + 1, i - open - 1).trimmed();
        else if (ch == u',' && depth == 0)
            return text.mid(open + 1, i - open - 1).trimmed();
    }
    return {};
}

QStringList splitTopLevel(const QString &text, QChar separator)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'(' || ch == u'{' || ch == u'[')
            ++depth;
        else if (ch == u')' || ch == u'}' || ch == u']')
            --depth;
        else if (ch == separator && depth == 0) {
            parts << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    parts << text.mid(start).trimmed();
    return parts;
}

int lineOf(const QString &text, qsizetype pos)
{
    return int(text.left(pos).count(u'\n')) + 1;
}

// Reads the code the way the port's callers write names: text literals, namespace constants (also under
// `using namespace` or inside their own namespace), local copies, one-line getters, a choice between
// two of those, and parameters handed on by a helper whose callers give one of those.
class NameResolver
{
public:
    explicit NameResolver(QList<SourceFile> files) : m_files(std::move(files)) { collectConstants(); }

    const QList<SourceFile> &files() const { return m_files; }

    // The names an expression may hold at `pos` of `file`; empty when it cannot be told.
    QSet<QString> resolve(const QString &expression, const SourceFile &file, qsizetype pos, int depth = 0) const
    {
        const QString e = expression.trimmed();
        if (depth > 8 || e.isEmpty())
            return {};
        const QStringList choice = splitTopLevel(e, u'?');
        if (choice.size() == 2) {
            const QStringList branches = splitTopLevel(choice[1], u':');
            // Split at the ':' of the choice, not at the '::' of a qualified name.
            for (qsizetype i = 1; i < branches.size(); ++i) {
                const QString a = branches.mid(0, i).join(u':');
                const QString b = branches.mid(i).join(u':');
                if (a.endsWith(u':') || b.startsWith(u':') || a.isEmpty() || b.isEmpty())
                    continue;
                const QSet<QString> left = resolve(a, file, pos, depth + 1);
                const QSet<QString> right = resolve(b, file, pos, depth + 1);
                if (!left.isEmpty() && !right.isEmpty())
                    return left + right;
            }
            return {};
        }
        static const QRegularExpression literal(QStringLiteral("^QStringLiteral\\(\"([^\"]*)\"\\)$"));
        if (const auto m = literal.match(e); m.hasMatch())
            return { m.captured(1) };
        static const QRegularExpression qualified(QStringLiteral("^(?:\\w+::)*(\\w+::\\w+)$"));
        if (const auto m = qualified.match(e); m.hasMatch())
            return constant(m.captured(1), depth);
        static const QRegularExpression getter(QStringLiteral("^(\\w+)\\(\\)$"));
        if (const auto m = getter.match(e); m.hasMatch())
            return fromGetters(m.captured(1), depth);
        static const QRegularExpression bare(QStringLiteral("^\\w+$"));
        if (bare.match(e).hasMatch())
            return fromBareName(e, file, pos, depth);
        return {};
    }

private:
    void collectConstants()
    {
        static const QRegularExpression decl(
            QStringLiteral("\\binline\\s+const\\s+QString\\s*&?\\s*(\\w+)\\s*=\\s*([^;]+);"));
        for (const SourceFile &f : m_files) {
            for (auto it = decl.globalMatch(f.text); it.hasNext();) {
                const auto m = it.next();
                const QString inside = namespaceAt(f, m.capturedStart());
                if (!inside.isEmpty())
                    m_constants.insert(inside + QStringLiteral("::") + m.captured(1), { m.captured(2).trimmed(), &f });
            }
        }
    }

    // The innermost named namespace around a position.
    static QString namespaceAt(const SourceFile &f, qsizetype pos)
    {
        static const QRegularExpression ns(QStringLiteral("\\bnamespace\\s+(\\w+)\\s*\\{"));
        QString inner;
        for (auto it = ns.globalMatch(f.text); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedStart() > pos)
                break;
            int depth = 0;
            qsizetype i = m.capturedEnd() - 1;
            for (; i < f.text.size(); ++i) {
                if (f.text.at(i) == u'{')
                    ++depth;
                else if (f.text.at(i) == u'}' && --depth == 0)
                    break;
            }
            if (i > pos)
                inner = m.captured(1);
        }
        return inner;
    }

    QSet<QString> constant(const QString &qualified, int depth) const
    {
        const auto it = m_constants.constFind(qualified);
        if (it == m_constants.constEnd())
            return {};
        return resolve(it->expression, *it->file, 0, depth + 1);
    }

    QSet<QString> fromGetters(const QString &function, int depth) const
    {
        const QRegularExpression body(
            QStringLiteral("\\bQString\\s+\\w+::%1\\(\\)\\s*const\\s*\\{\\s*return\\s+([^;]+);").arg(function));
        QSet<QString> out;
        for (const SourceFile &f : m_files) {
            for (auto it = body.globalMatch(f.text); it.hasNext();) {
                const auto m = it.next();
                const QSet<QString> names = resolve(m.captured(1), f, m.capturedStart(), depth + 1);
                if (names.isEmpty())
                    return {};
                out += names;
            }
        }
        return out;
    }

    QSet<QString> fromBareName(const QString &id, const SourceFile &file, qsizetype pos, int depth) const
    {
        // A local copy made before the call.
        const QRegularExpression local(QStringLiteral("\\bQString\\s+%1\\s*=\\s*([^;]+);").arg(id));
        QString lastLocal;
        for (auto it = local.globalMatch(file.text.left(pos)); it.hasNext();)
            lastLocal = it.next().captured(1);
        if (!lastLocal.isEmpty())
            return resolve(lastLocal, file, pos, depth + 1);
        // A constant of a namespace the file opens or the call sits in.
        QSet<QString> out;
        static const QRegularExpression usingNs(QStringLiteral("\\busing\\s+namespace\\s+(\\w+)\\s*;"));
        QStringList spaces { namespaceAt(file, pos) };
        for (auto it = usingNs.globalMatch(file.text); it.hasNext();)
            spaces << it.next().captured(1);
        for (const QString &space : spaces) {
            if (!space.isEmpty())
                out += constant(space + QStringLiteral("::") + id, depth);
        }
        if (!out.isEmpty())
            return out;
        return fromParameter(id, file, pos, depth);
    }

    // A parameter of the function around the call: what every caller of that function hands over.
    QSet<QString> fromParameter(const QString &id, const SourceFile &file, qsizetype pos, int depth) const
    {
        static const QRegularExpression header(QStringLiteral("\\b(\\w+)\\s*\\(([^()]*)\\)\\s*(?:const\\s*)?\\{"));
        QString function;
        QStringList params;
        for (auto it = header.globalMatch(file.text.left(pos)); it.hasNext();) {
            const auto m = it.next();
            const QStringList p = splitTopLevel(m.captured(2), u',');
            for (const QString &param : p) {
                if (param.section(u'=', 0, 0).trimmed().endsWith(id)) {
                    function = m.captured(1);
                    params = p;
                }
            }
        }
        if (function.isEmpty())
            return {};
        qsizetype index = 0;
        while (!params[index].section(u'=', 0, 0).trimmed().endsWith(id))
            ++index;
        const QRegularExpression call(QStringLiteral("\\b%1\\s*\\(").arg(function));
        QSet<QString> out;
        int callers = 0;
        for (const SourceFile &f : m_files) {
            for (auto it = call.globalMatch(f.text); it.hasNext();) {
                const auto m = it.next();
                const QStringList args = splitTopLevel(firstArgumentList(f.text, m.capturedEnd() - 1), u',');
                // The declaration and the definition name types, not values.
                if (args.join(u' ').contains(QStringLiteral("QString")) || index >= args.size())
                    continue;
                const QSet<QString> names = resolve(args[index], f, m.capturedStart(), depth + 1);
                if (names.isEmpty())
                    return {};
                out += names;
                ++callers;
            }
        }
        return callers > 0 ? out : QSet<QString> {};
    }

    static QString firstArgumentList(const QString &text, qsizetype open)
    {
        int depth = 0;
        for (qsizetype i = open; i < text.size(); ++i) {
            if (text.at(i) == u'(')
                ++depth;
            else if (text.at(i) == u')' && --depth == 0)
                return text.mid(open + 1, i - open - 1);
        }
        return {};
    }

    struct Constant
    {
        QString expression;
        const SourceFile *file;
    };
    QList<SourceFile> m_files;
    QHash<QString, Constant> m_constants;
};

QList<SourceFile> readSources()
{
    QList<SourceFile> files;
    const QString root = QStringLiteral(ORLIX_SOURCE_DIR);
    QDirIterator it(
        root, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        files.append({ QDir(root).relativeFilePath(path), blankComments(QString::fromUtf8(f.readAll())) });
    }
    return files;
}

class TstUiNamesRegistered : public QObject
{
    Q_OBJECT

    QList<Opened> opened;
    QStringList unreadable;

private Q_SLOTS:
    void initTestCase()
    {
        const NameResolver resolver(readSources());
        QVERIFY2(resolver.files().size() > 100, "the source tree was not found");
        static const QRegularExpression call(QStringLiteral("\\b(showDialog|showBottomSheet|navigate)\\s*\\("));
        for (const SourceFile &f : resolver.files()) {
            // The port itself and its implementation declare the calls.
            if (f.path.endsWith(QStringLiteral("ui_port.h")) || f.path.contains(QStringLiteral("app/widget_ui.")))
                continue;
            for (auto it = call.globalMatch(f.text); it.hasNext();) {
                const auto m = it.next();
                const QString argument = firstArgument(f.text, m.capturedEnd() - 1);
                const QString where = f.path + QStringLiteral(":") + QString::number(lineOf(f.text, m.capturedStart()));
                const QSet<QString> names = resolver.resolve(argument, f, m.capturedStart());
                if (names.isEmpty()) {
                    unreadable << where + QStringLiteral(": ") + argument;
                    continue;
                }
                const Kind kind = m.captured(1) == QStringLiteral("showDialog") ? Kind::Dialog
                    : m.captured(1) == QStringLiteral("navigate")               ? Kind::Route
                                                                                : Kind::Sheet;
                for (const QString &name : names)
                    opened.append({ kind, name, where });
            }
        }
    }

    // Each opener names what it opens in a form that can be read; a name made up at run time could not
    // be checked.
    void everyOpenerNamesAKnownName()
    {
        QVERIFY2(unreadable.isEmpty(),
            qPrintable(QStringLiteral("cannot tell what these open:\n") + unreadable.join(u'\n')));
        // The reading itself works: the well-known openers are found.
        QSet<QString> names;
        for (const Opened &o : opened)
            names.insert(o.name);
        for (const char *known : { "SaleScreen", "SaleTotalAmountModalWidget", "keyboard", "NoteScreen" })
            QVERIFY2(names.contains(QString::fromLatin1(known)), known);
        QVERIFY(opened.size() > 60);
    }

    void everyOpenedNameIsRegistered()
    {
        QWidget host;
        WidgetUi ui(&host);
        registerUiRoutes(ui);
        QStringList missing;
        for (const Opened &o : opened) {
            const bool known = o.kind == Kind::Dialog ? ui.hasDialog(o.name)
                : o.kind == Kind::Sheet               ? ui.hasSheet(o.name)
                                                      : ui.hasRoute(o.name);
            if (!known) {
                const char *kind = o.kind == Kind::Dialog ? "dialog" : o.kind == Kind::Sheet ? "sheet" : "route";
                missing << QStringLiteral("%1 \"%2\" (%3)").arg(QLatin1String(kind), o.name, o.where);
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not registered:\n") + missing.join(u'\n')));
    }
};

} // namespace

QTEST_MAIN(TstUiNamesRegistered)
#include "tst_ui_names_registered.moc"
