#pragma once

#include <QString>
#include <optional>

struct SaleModel;
struct SalePaymentCustomerDisplayModel;

// Sends the open bill, the payment summary and screen switches to every connected customer
// display. Each call is a no-op unless the site has the customer-display feature and a display is
// connected.
class MySocketService
{
public:
    MySocketService() = delete;

    static void onSendDataToCDS(const SaleModel *sale = nullptr, const SalePaymentCustomerDisplayModel *salePayment = nullptr);
    static void onCDSChangeScreen(const QString &type = QString());
};
