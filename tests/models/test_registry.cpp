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

namespace {
std::vector<test_registry::Factory> &factories()
{
    static std::vector<test_registry::Factory> f;
    return f;
}

bool hasFunction(const QObject &test, const QString &argument)
{
    const QByteArray signature = argument.section(u':', 0, 0).toLatin1() + "()";
    return test.metaObject()->indexOfMethod(signature.constData()) >= 0;
}

QString className(const QObject &test)
{
    return QString::fromLatin1(test.metaObject()->className());
}

// What one command-line word asks of `test`: nothing (an option, or another class's), the whole class (its name), or
// one of its functions ("function", "function:tag", "Class::function:tag"; a bare function name picks every class
// that has it).
struct Pick
{
    bool picked = false;
    QString function;
};

Pick pick(const QObject &test, const QString &word)
{
    const QString qualifier = word.section(QStringLiteral("::"), 0, 0);
    if (word.startsWith(u'-'))
        return {};
    if (word == className(test))
        return { true, {} };
    if (word.contains(QStringLiteral("::")))
        return qualifier == className(test) ? Pick { true, word.section(QStringLiteral("::"), 1) } : Pick {};
    return hasFunction(test, word) ? Pick { true, word } : Pick {};
}
} // namespace

bool test_registry::add(Factory make)
{
    factories().push_back(make);
    return true;
}

// Runs every registered class with the command line given; class and function names on it (see pick) narrow the
// run. -functions and -datatags list every class.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH

    std::vector<std::unique_ptr<QObject>> tests;
    for (test_registry::Factory make : factories())
        tests.push_back(make());
    std::sort(tests.begin(), tests.end(), [](const auto &a, const auto &b) {
        return std::strcmp(a->metaObject()->className(), b->metaObject()->className()) < 0;
    });

    const QStringList arguments = app.arguments();
    // Words that pick a class or a function of some class; every other word goes to every class.
    QStringList picks;
    for (const QString &word : arguments.mid(1)) {
        if (std::any_of(tests.begin(), tests.end(), [&](const auto &t) { return pick(*t, word).picked; }))
            picks << word;
    }

    const bool listsOnly
        = arguments.contains(QStringLiteral("-functions")) || arguments.contains(QStringLiteral("-datatags"));
    int failures = 0;
    for (const auto &test : tests) {
        QStringList given;
        bool picked = picks.isEmpty();
        for (const QString &word : arguments) {
            if (!picks.contains(word)) {
                given << word;
            } else if (const Pick p = pick(*test, word); p.picked) {
                picked = true;
                if (!p.function.isEmpty())
                    given << p.function;
            }
        }
        if (!picked)
            continue;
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
