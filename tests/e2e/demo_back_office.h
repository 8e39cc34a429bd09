// The demo back office an end-to-end test runs against: its own process on a free port of 127.0.0.1, with a
// station set up to use it in the test's data folder, and read or written over its API as another station
// would.

#pragma once

#include "wait_until.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

class DemoBackOffice
{
public:
    QString api; // the base address it printed
    QStringList served; // "METHOD target" lines, one per request, in order

    DemoBackOffice()
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine())
                served.append(QString::fromUtf8(m_process.readLine()).trimmed());
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It ends with the test, a crashed one too: else it would hold the test's output open and the run would
        // wait for it until its time-out.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }
    ~DemoBackOffice() { stop(); }

    // Starts it (programs named by ORLIX_BACKOFFICE and ORLIX_DEMO_STATION) with these options besides, and sets
    // the station up in the folder; the reason when it could not.
    QString start(const QStringList &options, const QString &dataDir)
    {
        const QString backOfficePath = qEnvironmentVariable("ORLIX_BACKOFFICE");
        const QString demoStationPath = qEnvironmentVariable("ORLIX_DEMO_STATION");
        if (backOfficePath.isEmpty() || demoStationPath.isEmpty())
            return QStringLiteral("ORLIX_BACKOFFICE and ORLIX_DEMO_STATION are not set");
        m_process.start(backOfficePath,
            QStringList { QStringLiteral("--demo"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log-requests") }
                + options);
        if (!m_process.waitForStarted(10000) || !waitUntil([this] { return !served.isEmpty(); }, 15000))
            return QStringLiteral("the back office did not start");
        api = served.takeFirst();
        QProcess station;
        // Made as scripts/run --demo makes it: with no printer, it prints into the folder's prints folder.
        station.start(demoStationPath,
            { QStringLiteral("--data-dir"), dataDir, QStringLiteral("--api"), api, QStringLiteral("--print-dir"),
                dataDir + QStringLiteral("/prints") });
        if (!station.waitForFinished(30000) || station.exitCode() != 0)
            return QStringLiteral("the station set-up failed");
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    // A record as it stores it, read over its query API ("Sale(<id>)?$expand=..."); empty when it cannot.
    QJsonObject read(const QString &query)
    {
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(api + query))));
        if (!waitUntil([&] { return reply->isFinished(); }, 10000))
            return {};
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        return doc.isObject() ? doc.object() : QJsonObject();
    }

    // A bill as it stores it, with its lines.
    QJsonObject bill(const QString &id)
    {
        return read(QStringLiteral("Sale(") + id + QStringLiteral(")?$expand=sale_products"));
    }

    // How many records of a collection it holds that match an OData filter; -1 when it cannot be read.
    int count(const QString &entity, const QString &filter)
    {
        const QJsonObject reply = read(entity + QStringLiteral("?$count=true&$filter=") + filter);
        const QJsonValue n = reply.value(QStringLiteral("@odata.count"));
        return n.isDouble() ? n.toInt() : -1;
    }

    // Posts a body as another station would; true when it answered with success.
    bool post(const QString &path, const QJsonObject &body)
    {
        QNetworkAccessManager nam;
        QNetworkRequest request { QUrl(api + path) };
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        if (!waitUntil([&] { return reply->isFinished(); }, 10000))
            return false;
        return reply->error() == QNetworkReply::NoError;
    }

private:
    QProcess m_process;
};
