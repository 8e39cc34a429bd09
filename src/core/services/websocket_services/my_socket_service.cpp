#include "core/services/websocket_services/my_socket_service.h"

#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/models/socket_models/socket_data_model.h"
#include "core/services/websocket_services/socket_client.h"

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

// A text written as a JSON string the way the JSON writer does; the text is valid UTF-8.
void appendEscaped(std::string &out, const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0x0F];
            } else {
                out += ch;
            }
        }
    }
}

// The frame of a bill: the bill's JSON text as the one value. It is the largest frame and goes out
// after every change of the bill, so it is written into buffers that keep their room from one bill
// to the next. The bytes are those SocketDataModel writes.
void sendBill(const SaleModel &sale)
{
    static std::string billText;
    static std::string frameText;
    billText.clear();
    nlohmann::detail::serializer<Json> writer(
        nlohmann::detail::output_adapter<char, std::string>(billText), ' ', Json::error_handler_t::replace);
    writer.dump(sale.toJson(), false, false, 0);
    frameText.clear();
    frameText += "{\"type\":\"sale\",\"data\":[{\"name\":\"sale\",\"value\":\"";
    appendEscaped(frameText, billText);
    frameText += "\"}]}";
    // The sockets copy what they are given.
    sendBytesToAll(QByteArray::fromRawData(frameText.data(), qsizetype(frameText.size())));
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
