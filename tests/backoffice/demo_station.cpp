// orlix-demo-station: prepares a data folder holding a station configured for a back office, so the
// terminal starts on the sign-in screen.
//
//   orlix-demo-station --data-dir DIR [--api http://127.0.0.1:1111/api/] [--station ID] [--language en|kh]
//                      [--print-dir DIR]
//
// With --print-dir the station prints into that folder (made when missing), as into a print watcher's folder:
// each receipt, kitchen ticket or report lands there as a JSON file, where a station without a watcher would
// report every print as failed.

#include "back_office.h"
#include "core/app/local_store.h"
#include "core/models/json_codec.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "fixture_ids.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prepares a configured demo station."));
    parser.addHelpOption();
    QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("Folder of the local stores."), QStringLiteral("dir"));
    QCommandLineOption api(QStringLiteral("api"), QStringLiteral("Local API address."), QStringLiteral("url"),
        QStringLiteral("http://127.0.0.1:1111/api/"));
    QCommandLineOption station(QStringLiteral("station"), QStringLiteral("Station id."), QStringLiteral("id"),
        QString::fromLatin1(backoffice::kStationId));
    QCommandLineOption language(QStringLiteral("language"), QStringLiteral("Interface language."),
        QStringLiteral("code"), QStringLiteral("en"));
    QCommandLineOption printDir(
        QStringLiteral("print-dir"), QStringLiteral("Folder the station prints into."), QStringLiteral("dir"));
    parser.addOptions({ dataDir, api, station, language, printDir });
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(dataDir)) {
        err << "orlix-demo-station: --data-dir is required" << Qt::endl;
        return 2;
    }
    BackOffice backOffice;
    backOffice.loadFixtures(true);
    Json machine = backOffice.machineSetting(parser.value(station));
    machine["local_api"] = parser.value(api).toStdString();

    LocalStore config(QStringLiteral("appConfig"), parser.value(dataDir));
    if (config.open() == LocalStore::Opened::Unreadable
        || !config.write(
            QStringLiteral("_machine"), Json(AESSecurityService().encryptText(json::dump(machine)).toStdString()))
        || !config.write(QStringLiteral("currentLanguage"), Json(parser.value(language).toStdString()))) {
        err << "orlix-demo-station: cannot write " << config.filePath() << Qt::endl;
        return 1;
    }
    if (parser.isSet(printDir)) {
        const QString folder = QDir(parser.value(printDir)).absolutePath();
        LocalStore settings(QStringLiteral("appSetting"), parser.value(dataDir));
        if (!QDir().mkpath(folder) || settings.open() == LocalStore::Opened::Unreadable
            || !settings.write(QStringLiteral("isPrintOnLocal"), Json(true))
            || !settings.write(QStringLiteral("localPath"), Json(folder.toStdString()))) {
            err << "orlix-demo-station: cannot set up printing into " << folder << Qt::endl;
            return 1;
        }
    }
    return 0;
}
