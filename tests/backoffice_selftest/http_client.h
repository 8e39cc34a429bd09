#pragma once

// Requests to the back office over real HTTP, for its own tests, and JSON comparisons.

#include "back_office.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <QTimer>

#include <memory>

namespace http_client {

using Json = BackOffice::Json;

struct Http
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    Json json() const { return Json::parse(body.toStdString(), nullptr, false); }
};

// One request through QNetworkAccessManager, waited for; abortAfterMs plays the client's time-out.
inline Http send(QNetworkAccessManager &nam, const QString &url, const QByteArray &method = "GET",
    const QByteArray &body = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {}, int abortAfterMs = 0)
{
    QNetworkRequest req { QUrl(url) };
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto &[k, v] : headers)
        req.setRawHeader(k, v);
    std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(req, method, body));
    if (abortAfterMs > 0)
        QTimer::singleShot(abortAfterMs, reply.get(), &QNetworkReply::abort);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Http h;
    h.error = reply->error();
    h.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        h.body = reply->readAll();
    return h;
}

inline QString dumpOf(const Json &v)
{
    return QString::fromStdString(v.dump());
}

inline QString str(const Json &v)
{
    return QString::fromStdString(v.get<std::string>());
}

inline Json decodeText(const Json &v)
{
    if (!v.is_string())
        return Json(nullptr);
    return Json::parse(v.get<std::string>(), nullptr, false);
}

} // namespace http_client

// QCOMPARE on two JSON values, shown as JSON text when they differ.
#define JCOMPARE(actual, expected) QCOMPARE(http_client::dumpOf(Json(actual)), http_client::dumpOf(Json(expected)))
