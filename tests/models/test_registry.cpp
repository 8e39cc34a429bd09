#include "test_registry.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif

// Inside the registry's namespace: in a batched build these helpers share a unit with test files.
namespace test_registry {
namespace {
struct Entry
{
    const QMetaObject *meta;
    Factory make;
    bool gui;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> e;
    return e;
}

bool hasFunction(const QMetaObject &test, const QString &argument)
{
    const QByteArray signature = argument.section(u':', 0, 0).toLatin1() + "()";
    return test.indexOfMethod(signature.constData()) >= 0;
}

// What one command-line word asks of `test`: nothing (an option, or another class's), the whole class (its name), or
// one of its functions ("function", "function:tag", "Class::function:tag"; a bare function name picks every class
// that has it).
struct Pick
{
    bool picked = false;
    QString function;
};

Pick pick(const QMetaObject &test, const QString &word)
{
    const QString className = QString::fromLatin1(test.className());
    const QString qualifier = word.section(QStringLiteral("::"), 0, 0);
    if (word.startsWith(u'-'))
        return {};
    if (word == className)
        return { true, {} };
    if (word.contains(QStringLiteral("::")))
        return qualifier == className ? Pick { true, word.section(QStringLiteral("::"), 1) } : Pick {};
    return hasFunction(test, word) ? Pick { true, word } : Pick {};
}

// The application the picked classes ask for: the one QTEST_MAIN would make when one of them draws.
std::unique_ptr<QCoreApplication> makeApplication(bool gui, int &argc, char **argv)
{
#if defined(QT_WIDGETS_LIB)
    if (gui) {
        auto app = std::make_unique<QApplication>(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
        return app;
    }
#elif defined(QT_GUI_LIB)
    if (gui)
        return std::make_unique<QGuiApplication>(argc, argv);
#endif
    Q_UNUSED(gui)
    return std::make_unique<QCoreApplication>(argc, argv);
}
} // namespace
} // namespace test_registry

bool test_registry::add(const QMetaObject &meta, Factory make, bool gui)
{
    entries().push_back({ &meta, make, gui });
    return true;
}

// Runs every registered class with the command line given; class and function names on it (see pick) narrow the
// run. -functions and -datatags list every class.
int main(int argc, char **argv)
{
    using namespace test_registry;
    std::vector<Entry> tests = entries();
    std::sort(tests.begin(), tests.end(),
              [](const Entry &a, const Entry &b) { return std::strcmp(a.meta->className(), b.meta->className()) < 0; });

    // The application depends on the classes picked; Qt's own options are taken off the words once it exists.
    const auto runsFor = [&tests](const QStringList &arguments) {
        // Words that pick a class or a function of some class; every other word goes to every class.
        QStringList picks;
        for (const QString &word : arguments.mid(1)) {
            if (std::any_of(tests.begin(), tests.end(), [&](const Entry &t) { return pick(*t.meta, word).picked; }))
                picks << word;
        }
        std::vector<std::pair<const Entry *, QStringList>> runs;
        for (const Entry &test : tests) {
            QStringList given;
            bool picked = picks.isEmpty();
            for (const QString &word : arguments) {
                if (!picks.contains(word)) {
                    given << word;
                } else if (const Pick p = pick(*test.meta, word); p.picked) {
                    picked = true;
                    if (!p.function.isEmpty())
                        given << p.function;
                }
            }
            if (picked)
                runs.emplace_back(&test, given);
        }
        return runs;
    };
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const auto wanted = runsFor(rawArguments);
    const bool gui = std::any_of(wanted.begin(), wanted.end(), [](const auto &run) { return run.first->gui; });
    const std::unique_ptr<QCoreApplication> app = makeApplication(gui, argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    const QStringList arguments = QCoreApplication::arguments();
    const auto runs = runsFor(arguments);

    const bool listsOnly
        = arguments.contains(QStringLiteral("-functions")) || arguments.contains(QStringLiteral("-datatags"));
    int failures = 0;
    for (const auto &[entry, given] : runs) {
        const std::unique_ptr<QObject> test = entry->make();
        if (!listsOnly) {
            failures += QTest::qExec(test.get(), given);
            continue;
        }
        // Qt Test ends the process after a listing, so each class lists from a child of its own.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            _exit(QTest::qExec(test.get(), given));
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    return std::min(failures, 127);
}
