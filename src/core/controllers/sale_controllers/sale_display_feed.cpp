#include "core/controllers/sale_controllers/sale_display_feed.h"

#include "core/app/app.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/services/websocket_services/my_socket_service.h"

#include <cmath>

namespace {

// An amount of a payment in the main currency. A missing rate counts as 1; a rate that cannot
// convert (0 or less, not finite) converts to nothing.
double inMainCurrency(std::optional<double> amount, std::optional<double> rate)
{
    const double r = rate.value_or(1.0);
    if (!(r > 0) || !std::isfinite(r))
        return 0.0;
    const double value = amount.value_or(0.0) / r;
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

void SaleDisplayFeed::sendBill(const SaleModel &bill)
{
    // A press sends the bill after adding the line and once more when it is done; the displays
    // need it only once.
    if (m_showsPayment) {
        m_showsPayment = false;
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        m_shownVersion = ~quint64(0);
    }
    const qsizetype displays = App::socketClientList.size();
    if (m_shownVersion == m_version && m_shownDisplays == displays)
        return;
    m_shownVersion = m_version;
    m_shownDisplays = displays;
    MySocketService::onSendDataToCDS(&bill);
}

void SaleDisplayFeed::showPayment(const SaleModel &paid, bool stays)
{
    double change = 0.0;
    double received = 0.0;
    for (const SalePaymentModel &p : paid.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        if (p.is_deleted == true)
            continue;
        if (p.change_amount.value_or(0.0) > 0)
            change += inMainCurrency(p.change_amount, p.exchange_rate);
        received += inMainCurrency(p.payment_amount, p.exchange_rate);
    }
    SalePaymentCustomerDisplayModel summary;
    summary.paid_amount = paid.get_paid_amount();
    summary.change_amount = change;
    summary.receive_amount = received;
    MySocketService::onCDSChangeScreen(QStringLiteral("payment"));
    MySocketService::onSendDataToCDS(nullptr, &summary);
    if (stays)
        m_showsPayment = true;
}
