// The demo station maker (named by ORLIX_DEMO_STATION) as scripts/run --demo runs it: the data folder it writes
// holds a configured station and, with a print folder, the station's settings that print into it. And the demo back
// office's console (ORLIX_BACKOFFICE): its address, and the requests it serves only when asked.

#include "back_office.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Json = BackOffice::Json;

namespace {

// A store of the data folder as the terminal keeps it: one JSON object per file; null when there is none.
Json store(const QString &folder, const char *name)
{
    QFile f(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    return Json::parse(f.readAll().toStdString(), nullptr, false);
}

} // namespace

class TstDemoStation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        program = qEnvironmentVariable("ORLIX_DEMO_STATION");
        QVERIFY2(QFile::exists(program), "ORLIX_DEMO_STATION names the demo station maker");
    }

    void theStationPrintsIntoTheFolderNamed()
    {
        QTemporaryDir work;
        const QString data = work.filePath(QStringLiteral("data"));
        const QString prints = work.filePath(QStringLiteral("data/prints"));
        QCOMPARE(run({ QStringLiteral("--data-dir"), data, QStringLiteral("--print-dir"), prints }), 0);

        QVERIFY(QDir(prints).exists());
        const Json settings = store(data, "appSetting");
        QVERIFY(settings.is_object());
        QVERIFY(settings.value("isPrintOnLocal", Json(nullptr)) == Json(true));
        QCOMPARE(QString::fromStdString(settings.value("localPath", std::string())), QDir(prints).absolutePath());
        QVERIFY(store(data, "appConfig").value("_machine", Json(nullptr)).is_string());

        // Made again over the same folder (ORLIX_DEMO_DIR), it keeps what the terminal stored since.
        Json kept = settings;
        kept["menuLang"] = "kh";
        QFile file(QDir(data).filePath(QStringLiteral("appSetting.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(kept.dump()));
        file.close();
        QCOMPARE(run({ QStringLiteral("--data-dir"), data, QStringLiteral("--print-dir"), prints }), 0);
        QCOMPARE(
            QString::fromStdString(store(data, "appSetting").value("menuLang", std::string())), QStringLiteral("kh"));
    }

    void withoutAPrintFolderTheStationKeepsItsDefaults()
    {
        QTemporaryDir work;
        QCOMPARE(run({ QStringLiteral("--data-dir"), work.path() }), 0);
        QVERIFY(store(work.path(), "appConfig").is_object());
        QVERIFY(store(work.path(), "appSetting").is_null());
    }

    void aPrintFolderThatCannotBeMadeFails()
    {
        QTemporaryDir work;
        QFile blocker(work.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(run({ QStringLiteral("--data-dir"), work.path(), QStringLiteral("--print-dir"),
                     work.filePath(QStringLiteral("file/prints")) }),
            1);
        QVERIFY(store(work.path(), "appSetting").is_null());
    }

    // A newcomer reads the address on the console; the table plan reads the server every second, so the requests
    // are printed only when asked for.
    void theBackOfficePrintsItsRequestsOnlyWhenAsked_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("listed");
        QTest::newRow("by default") << QStringList {} << false;
        QTest::newRow("asked for") << QStringList { QStringLiteral("--log-requests") } << true;
    }
    void theBackOfficePrintsItsRequestsOnlyWhenAsked()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, listed);
        const QString backOffice = qEnvironmentVariable("ORLIX_BACKOFFICE");
        QVERIFY2(QFile::exists(backOffice), "ORLIX_BACKOFFICE names the back office program");
        QProcess p;
        p.start(backOffice,
            QStringList { QStringLiteral("--demo"), QStringLiteral("--port"), QStringLiteral("0") } + options);
        QVERIFY(QTest::qWaitFor([&] { return p.canReadLine(); }, 15000));
        const QString api = QString::fromUtf8(p.readLine()).trimmed();
        QVERIFY2(api.startsWith(QStringLiteral("http://127.0.0.1:")) && api.endsWith(QStringLiteral("/api/")),
            qPrintable(api));

        QNetworkAccessManager nam;
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<QNetworkReply> reply(
                nam.get(QNetworkRequest(QUrl(api + QStringLiteral("GetServerAPIURL")))));
            QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
        }
        if (listed)
            QVERIFY(QTest::qWaitFor([&] { return p.canReadLine(); }, 5000));
        else
            QTest::qWait(200);
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), listed ? 3 : 0);
        for (const QString &line : lines)
            QCOMPARE(line.trimmed(), QStringLiteral("GET GetServerAPIURL"));
    }

private:
    int run(const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString program;
};

QTEST_GUILESS_MAIN(TstDemoStation)
#include "tst_demo_station.moc"
