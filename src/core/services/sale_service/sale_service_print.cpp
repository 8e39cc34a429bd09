// The sale print requests and the over-working-day prompt.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/services/print_service/print_request.h"

QCoro::Task<void> SaleService::onPrintToKitchen(QString saleId)
{
    Json request = PrintRequest::makeWithoutPrinter(QStringLiteral("print_to_kitchen"));
    request["sale_id"] = json::write(saleId);
    auto send = PrintRequest::send(std::move(request));
    co_await send;
}

QCoro::Task<void> SaleService::onPrintWaitingOrder(QString saleId)
{
    Json request = PrintRequest::make(QStringLiteral("print_waiting_order"));
    request["sale_id"] = json::write(saleId);
    request["receipt_name"] = json::write(QStringLiteral("Waiting Order"));
    auto send = PrintRequest::send(std::move(request));
    co_await send;
}

void SaleService::onConfirmCloseWorkingDay(UiCallback onContinue)
{
    const QString message = translate(QStringLiteral("please_close_working_day_if_you_want_to_start_new_working_day"),
        { { QStringLiteral("date"), App::dateFormat(App::currentWorkingDay.working_date) },
            { QStringLiteral("continue"), translate(QStringLiteral("do_you_want_to_continue_sale")) } });
    App::confirmDialogBox(message, std::move(onContinue), translate(QStringLiteral("over_working_day")));
}
