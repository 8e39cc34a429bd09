// Check-in tables: the time since the bill's check-in and the quantities of its time-charge lines, kept
// current once a second while the sale screen is open.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"
#include "core/services/sale_time_charge_service/i_sale_time_charge_service.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;

DateTime toWholeSecond(const DateTime &t)
{
    const DateTime local = t.toLocal();
    const qint64 micros = local.microsSinceEpoch();
    qint64 rest = micros % kMicrosPerSecond;
    if (rest < 0)
        rest += kMicrosPerSecond;
    return DateTime::fromMicrosSinceEpoch(micros - rest, false);
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// "27:05 09 sec": whole hours, minutes of the hour, seconds of the minute.
QString durationText(qint64 seconds)
{
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    seconds = std::llabs(seconds);
    return sign + twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(' ')
        + twoDigits(seconds % 60) + QLatin1Char(' ') + translate(QStringLiteral("second"));
}

// The quantity that charges these minutes on a line; nothing when its multiplier cannot divide.
std::optional<double> quantityFor(double minutes, const SaleProductModel &line)
{
    const double multiplier = line.multiplier.value_or(0.0);
    if (multiplier == 0 || !std::isfinite(multiplier))
        return std::nullopt;
    return minutes / multiplier;
}

} // namespace

QCoro::Task<void> SaleController::getCheckInDuration()
{
    if (m_checkInLoopRunning)
        co_return;
    m_checkInLoopRunning = true;
    QPointer<SaleController> self(this);
    while (!isClosed()) {
        updateCheckInDuration();
        auto wait = clock_source::current().sleep(std::chrono::seconds(1));
        co_await wait;
        if (!self)
            co_return;
    }
    m_checkInLoopRunning = false;
}

void SaleController::updateCheckInDuration()
{
    const DateTime now = toWholeSecond(clock_source::now());
    const SaleModel &bill = sale();
    const DateTime start = bill.check_in_date.value_or(bill.created_date.value_or(now)).toLocal();
    // A bill checked out, or with a check-out proposed, counts to its check-out date.
    DateTime end = now;
    if (bill.is_checked_out == true || bill.check_out_date)
        end = bill.check_out_date.value_or(now).toLocal();
    checkInDurationText = durationText((end.microsSinceEpoch() - start.microsSinceEpoch()) / kMicrosPerSecond);

    const int productId = sale_support::timeChargeProductId().value_or(0);
    if (productId <= 0)
        return;
    const std::vector<TimeChargeTotalByPortoinModel> totals
        = locator().get<ISaleTimeChargeService>().getTimeChargeTotalByPortion(end, start);
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    for (const TimeChargeTotalByPortoinModel &total : totals) {
        SaleProductModel *charged = nullptr;
        SaleProductModel *free = nullptr;
        for (SaleProductModel &line : lines) {
            if (line.is_deleted == true || line.product_id != productId || line.portion_id != total.portionId)
                continue;
            if (line.is_free == true) {
                if (!free)
                    free = &line;
            } else if (!charged) {
                charged = &line;
            }
        }
        const double minutes = total.totalMinutes;
        if (charged) {
            // The free part stays as given; the charged line takes the rest, never less than nothing.
            if (const auto quantity = quantityFor(minutes, *charged))
                charged->quantity = std::max(0.0, *quantity - (free ? free->quantity : 0.0));
        } else if (free) {
            if (const auto quantity = quantityFor(minutes, *free))
                free->quantity = *quantity;
        }
    }
    sale.refresh();
    refreshSelectedSaleProduct();
}
