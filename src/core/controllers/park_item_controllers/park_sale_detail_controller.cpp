// The detail of a parked or redeemed sale: its read, its status labels and the report links.

#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/constants/app_colors.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"

#include <QPointer>

// The colour is built on the first call and kept for the program's lifetime, so the returned
// reference stays valid.
const QColor &ParkSaleDetailController::voidColor()
{
    static const QColor c(QStringLiteral("#ea506f"));
    return c;
}

bool ParkSaleDetailController::hasLoadedSale() const
{
    return !uuid::isEmpty(currentSale().id.value_or(QString()));
}

// Both strings are taken by value because the coroutine outlives the caller's expression while the
// read is pending. The sale is handed to takeSale only after its body has parsed, so a refused id,
// a failed read or an unreadable body leaves the old sale and labels standing.
QCoro::Task<void> ParkSaleDetailController::loadSale(QString saleId, QString expand)
{
    QPointer<ParkSaleDetailController> self(this);
    isLoading = true;
    // The id goes into the path unquoted: anything but a UUID is not read.
    if (uuid::isUuid(saleId)) {
        auto read = API::GET(App::localApi, QStringLiteral("sale(") + saleId + QStringLiteral(")?$expand=") + expand);
        const GETResponse r = co_await read;
        // The page can close during the read. After each wait no member may be touched until self
        // has been tested.
        if (!self)
            co_return;
        std::optional<SaleModel> loaded;
        if (r.isSuccess) {
            try {
                const Json body = json::parse(r.content);
                if (body.is_object())
                    loaded = SaleModel::fromJson(body);
            } catch (const JsonError &) {
                // An unreadable body counts as a failed read.
            }
        }
        if (loaded) {
            // The flags are read before the move below empties the record. A missing flag counts
            // as false, so a sale with neither flag is open.
            isSaleOpen = !loaded->is_closed.value_or(false) && !loaded->is_deleted.value_or(false);
            takeSale(std::move(*loaded));
            // The labels are worked out from currentSale(), so takeSale has to come first.
            auto labels = reloadCustomer();
            co_await labels;
            if (!self)
                co_return;
        }
    }
    // A refused id and a failed read come through here too, otherwise the page would stay busy.
    isLoading = false;
}

QCoro::Task<void> ParkSaleDetailController::reloadCustomer()
{
    const SaleModel s = currentSale();
    // A sale without a customer, or a customer without a status, counts as active.
    const bool active = !s.customer || s.customer->status.value_or(true);
    customerStatusText = translate(active ? QStringLiteral("active") : QStringLiteral("inactive"));
    customerStatusColor = active ? successColor() : dangerColor();
    // The first match wins: a sale both deleted and paid shows "void". When no branch matches, the
    // earlier text and colour stay.
    if (s.is_deleted.value_or(false)) {
        statusColor = voidColor();
        statusText = translate(QStringLiteral("void"));
    } else if (s.is_paid.value_or(false)) {
        statusColor = successColor();
        statusText = translate(QStringLiteral("paid"));
    } else if (s.is_paid.has_value() && s.get_total_amount() > 0 && s.get_paid_amount() == 0) {
        // Reached only when is_paid is present and false: a total of 10 with 0 paid is unpaid,
        // while a total of 0 goes on to the next test.
        statusColor = warningColor();
        statusText = translate(QStringLiteral("unpaid"));
    } else if (s.is_partially_paid) {
        statusColor = infoColor();
        statusText = translate(QStringLiteral("partially_paid"));
    }
    // Nothing here waits; this statement is what makes the function a coroutine.
    co_return;
}

void ParkSaleDetailController::sendParkSlip(const QString &note)
{
    ISaleService &service = locator().get<ISaleService>();
    PrintRequest::reportFailure(service.onParkSlipPrint(note, currentSale(), true));
}

void ParkSaleDetailController::_onViewReport(const std::optional<QString> &number,
    const std::optional<QString> &workingDayId, const std::optional<QString> &cashierShiftId)
{
    // The working day goes first here but second in this method's own parameters. All three have
    // the same type, so a swap would compile unnoticed.
    report_detail::open(workingDayId, number, cashierShiftId);
}

void ParkSaleDetailController::onViewCashierShiftReport(const std::optional<QString> &number,
    const std::optional<QString> &workingDayId, const std::optional<QString> &cashierShiftId)
{
    _onViewReport(number, workingDayId, cashierShiftId);
}
