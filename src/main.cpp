#include "core/app/heap_thresholds.h"
#include "ui/app/app_startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orlix"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orlix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORLIX_VERSION));
}

// The options Qt takes for itself, each with whether a value follows it: those `--help-all` lists, and the widgets' and
// the X11 platform's, which it does not. The application object removes them from the arguments before the terminal
// reads its own; the first reading, done before that object exists, must let them pass.
struct QtOption
{
    const char *name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    { "qmljsdebugger", true },
    { "platform", true },
    { "platformpluginpath", true },
    { "platformtheme", true },
    { "plugin", true },
    { "qwindowgeometry", true },
    { "qwindowicon", true },
    { "qwindowtitle", true },
    { "reverse", false },
    { "session", true },
    { "display", true },
    { "name", true },
    { "nograb", false },
    { "dograb", false },
    { "visual", true },
    { "geometry", true },
    { "icon", true },
    { "title", true },
    { "style", true },
    { "stylesheet", true },
    { "widgetcount", false },
};

// The terminal's command line, described once for the reading before the application object exists and for the start.
// A single dash starts a word (`-platform`), as Qt's own options are written.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption helpAll { QStringLiteral("help-all") };
    QCommandLineOption version;
    // `-?` asks for the help as it does on Windows.
    QCommandLineOption question { QStringLiteral("?") };
    QCommandLineOption dataDir { QStringLiteral("data-dir"), QStringLiteral("Folder of the station's local stores."),
        QStringLiteral("dir") };
    QCommandLineOption windowed { QStringLiteral("windowed"), QStringLiteral("Start in a window, not full screen.") };

    CommandLine() : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(QStringLiteral("Orlix front-of-house terminal"));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(dataDir);
        parser.addOption(windowed);
        question.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(question);
        for (const QtOption &o : kQtOptions) {
            QCommandLineOption qt(QString::fromLatin1(o.name));
            if (o.takesValue)
                qt.setValueName(QStringLiteral("value"));
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qt);
        }
    }
};

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Reads the command line before anything asks for a display. What only prints (the help, the version) or refuses the
// line (an unknown option, an option without its value) ends the program here, so none of it needs a display.
void answerWithoutDisplay(int argc, char *argv[])
{
    const QStringList arguments = rawArguments(argc, argv);
    CommandLine line;
    const bool parsed = line.parser.parse(arguments);
    const bool printsOnly = line.parser.isSet(line.version) || line.parser.isSet(line.help);
    if (parsed && !printsOnly && !line.parser.isSet(line.helpAll) && !line.parser.isSet(line.question))
        return; // a start
    if (!parsed || printsOnly) {
        QCoreApplication app(argc, argv); // names the program in the usage line; needs no display
        line.parser.process(arguments); // prints and exits 0, or names the fault and exits 1
    }
    if (line.parser.isSet(line.helpAll)) {
        // Qt lists its own options only once an application object exists. The minimal platform builds one without
        // a display; nothing of the terminal is started, and the platform's remarks on this machine are not the help.
        qputenv("QT_QPA_PLATFORM", "minimal");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        int programOnly = 1;
        QApplication app(programOnly, argv);
        nameApplication();
        line.parser.process({ arguments.first(), QStringLiteral("--help-all") }); // prints and exits 0
    }
    QCoreApplication app(argc, argv);
    line.parser.showHelp(0);
}

} // namespace

int main(int argc, char *argv[])
{
    heap_thresholds::setAtStartUp();
    nameApplication();
    answerWithoutDisplay(argc, argv);

    QApplication app(argc, argv);
    nameApplication();

    CommandLine line;
    line.parser.process(app);

    AppStartup startup;
    QString error;
    if (!startup.start({ line.parser.value(line.dataDir), line.parser.isSet(line.windowed) }, &error)) {
        qCritical("%s", qPrintable(error));
        return 2;
    }
    return app.exec();
}
