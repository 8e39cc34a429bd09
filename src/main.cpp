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
}

// The terminal's command line, described once for the help printed without a display and for the start.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption dataDir { QStringLiteral("data-dir"), QStringLiteral("Folder of the station's local stores."),
        QStringLiteral("dir") };
    QCommandLineOption windowed { QStringLiteral("windowed"), QStringLiteral("Start in a window, not full screen.") };

    CommandLine() : help(parser.addHelpOption())
    {
        parser.setApplicationDescription(QStringLiteral("Orlix front-of-house terminal"));
        parser.addOption(dataDir);
        parser.addOption(windowed);
    }
};

// Whether the command line asks only for the help, read as the start reads it. A line that does not parse goes on to
// the start, which reports it as before. --help-all lists the window system's options too, which only a QApplication
// knows, so it is left to the start.
bool asksForHelp(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine line;
    return line.parser.parse(arguments) && line.parser.isSet(line.help);
}

} // namespace

int main(int argc, char *argv[])
{
    heap_thresholds::setAtStartUp();
    if (asksForHelp(argc, argv)) {
        // A QApplication needs a display; printing the options does not.
        QCoreApplication app(argc, argv);
        nameApplication();
        CommandLine line;
        line.parser.process(app); // prints the help and exits
        return 0;
    }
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
