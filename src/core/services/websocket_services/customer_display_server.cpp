/*
 * Accepts TCP connections and greets each with one "config" frame built from App's current data.
 * Each accepted socket is wrapped in a SocketClient and listed in App::socketClientList, where
 * later broadcasts find it.
 */
#include "core/services/websocket_services/customer_display_server.h"

#include "core/app/app.h"
#include "core/models/socket_models/socket_data_model.h"
#include "core/services/websocket_services/socket_client.h"

#include <QTcpServer>
#include <QTcpSocket>

CustomerDisplayServer::CustomerDisplayServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is drained until it
        // returns null.
        while (QTcpSocket *s = m_server->nextPendingConnection())
            onHandleConnection(s);
    });
}

bool CustomerDisplayServer::listen(quint16 port)
{
    // A repeated call keeps the first binding and ignores the port given.
    if (m_server->isListening())
        return true;
    return m_server->listen(QHostAddress::AnyIPv4, port);
}

bool CustomerDisplayServer::isListening() const
{
    return m_server->isListening();
}

quint16 CustomerDisplayServer::port() const
{
    return m_server->serverPort();
}

void CustomerDisplayServer::onHandleConnection(QTcpSocket *connection)
{
    // Listed before the first write, because a write that drops the client also removes it from
    // the list.
    auto *client = new SocketClient(connection, this);
    App::socketClientList.append(client);

    QString businessInfo;
    // The first matching row wins; without one the text stays empty.
    for (const auto &row : App::configDataList) {
        if (row.config_type == QStringLiteral("customer_display")) {
            businessInfo = row.data.value_or(QString());
            break;
        }
    }
    SocketDataModel frame;
    frame.type = QStringLiteral("config");
    frame.data = {
        {QStringLiteral("localApi"), App::localApi},
        {QStringLiteral("getBusinessInfo"), businessInfo},
        {QStringLiteral("getCurrencyList"), json::listToText(App::currencyList)},
        {QStringLiteral("getTaxRule"), json::dump(App::taxRule.toJson())},
        {QStringLiteral("getNumberFormatSettingValue"), App::settingValue(52).value_or(QStringLiteral("#,##0.####"))},
        {QStringLiteral("getSaleProductStatusList"), json::listToText(App::saleProductStatusList)},
    };
    client->write(json::dumpUtf8(frame.toJson()));
}
