#include "core/services/websocket_services/my_socket_service.h"

#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/models/socket_models/socket_data_model.h"
#include "core/services/websocket_services/socket_client.h"

namespace {
void sendToAll(const SocketDataModel &frame)
{
    const QByteArray bytes = json::dumpUtf8(frame.toJson());
    const auto clients = App::socketClientList;
    for (const auto &c : clients) {
        if (c)
            c->write(bytes);
    }
}

bool displaysOn()
{
    return App::systemHasFeature(QStringLiteral("CDS"));
}
} // namespace

void MySocketService::onSendDataToCDS(const SaleModel *sale, const SalePaymentCustomerDisplayModel *salePayment)
{
    if (!displaysOn())
        return;
    SocketDataModel frame;
    if (sale) {
        frame.type = QStringLiteral("sale");
        frame.data = {{QStringLiteral("sale"), json::dump(sale->toJson())}};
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
