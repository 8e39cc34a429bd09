#include "core/services/websocket_services/my_socket_service.h"

#include "core/app/app.h"
#include "core/models/json_record_writer.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/models/socket_models/socket_data_model.h"
#include "core/services/websocket_services/socket_client.h"

#include <algorithm>

namespace {
void sendBytesToAll(const QByteArray &bytes)
{
    const auto clients = App::socketClientList;
    for (const auto &c : clients) {
        if (c)
            c->write(bytes);
    }
}

void sendToAll(const SocketDataModel &frame)
{
    sendBytesToAll(json::dumpUtf8(frame.toJson()));
}

// The frame of a bill: the bill's JSON text as the one value. It is the largest frame and goes out
// after every change of the bill, so the bill is written from its fields straight into the frame,
// escaped as it goes, into a buffer that keeps its room from one bill to the next. The bytes are those
// SocketDataModel writes.
void sendBill(const SaleModel &sale)
{
    static std::string frameText;
    frameText.clear();
    frameText += "{\"type\":\"sale\",\"data\":[{\"name\":\"sale\",\"value\":\"";
    json::TextWriter(frameText, json::TextLevel::Embedded).value(sale);
    frameText += "\"}]}";
    // The sockets copy what they are given.
    sendBytesToAll(QByteArray::fromRawData(frameText.data(), qsizetype(frameText.size())));
}

// A frame is built only for someone to read it: with no display connected, a tap on a long bill would
// otherwise write the whole bill out for nothing.
bool displaysOn()
{
    const auto &clients = App::socketClientList;
    const bool connected = std::any_of(clients.cbegin(), clients.cend(), [](const auto &c) { return !c.isNull(); });
    return connected && App::systemHasFeature(QStringLiteral("CDS"));
}
} // namespace

void MySocketService::onSendDataToCDS(const SaleModel *sale, const SalePaymentCustomerDisplayModel *salePayment)
{
    if (!displaysOn())
        return;
    SocketDataModel frame;
    if (sale) {
        sendBill(*sale);
        return;
    } else if (salePayment) {
        frame.type = QStringLiteral("salePayment");
        frame.data = {{QStringLiteral("salePayment"), json::dump(salePayment->toJson())}};
    } else {
        frame.type = QStringLiteral("sendData");
        frame.data = {{QStringLiteral("sendData"), QString()}};
    }
    sendToAll(frame);
}

void MySocketService::onCDSChangeScreen(const QString &type)
{
    if (!displaysOn())
        return;
    SocketDataModel frame;
    frame.type = QStringLiteral("switchScreen");
    frame.data = {{QStringLiteral("switchScreen"), type}};
    sendToAll(frame);
}
