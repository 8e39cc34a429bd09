#include "core/app/heap_thresholds.h"
#include "ui/app/app_startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QtGlobal>

int main(int argc, char *argv[])
{
    heap_thresholds::setAtStartUp();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orlix"));
    QApplication::setOrganizationName(QStringLiteral("Orlix"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orlix front-of-house terminal"));
    parser.addHelpOption();
    QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("Folder of the station's local stores."), QStringLiteral("dir"));
    QCommandLineOption windowed(QStringLiteral("windowed"), QStringLiteral("Start in a window, not full screen."));
    parser.addOption(dataDir);
    parser.addOption(windowed);
    parser.process(app);

    AppStartup startup;
    QString error;
    if (!startup.start({ parser.value(dataDir), parser.isSet(windowed) }, &error)) {
        qCritical("%s", qPrintable(error));
        return 2;
    }
    return app.exec();
}
