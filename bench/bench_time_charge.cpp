// The hourly time charge: the minutes per portion of a check-in span of 3 hours, 3 days and 30 days, as
// the sale screen's loop asks every second, and one whole pass of that loop on a bill with four
// time-charge lines (a charged and a free line of the day and of the night rate).

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/app/setup_locator.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/models/uuid.h"
#include "core/services/sale_time_charge_service/i_sale_time_charge_service.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProduct = 501;
constexpr int kDay = 5001;
constexpr int kNight = 5002;

// Day rate from 08:00, night rate from 18:00, both hours break points.
void setUpApp()
{
    App::resetForTests();
    App::currentUser.username = QStringLiteral("bench");
    App::makeOrderUserName = QStringLiteral("bench");
    App::hourTimeChargeList.clear();
    for (int h = 0; h < 24; ++h) {
        HourTimeChargeModel row;
        row.hour = h;
        row.portion_id = (h >= 8 && h < 18) ? kDay : kNight;
        row.is_break_point = h == 8 || h == 18;
        App::hourTimeChargeList.push_back(row);
    }
    SettingModel product;
    product.id = 110;
    product.setting_value = QString::number(kProduct);
    App::settingList = { product };
}

const DateTime kStart = DateTime::local(2024, 6, 1, 16, 30, 45);

void BM_TimeChargeTotalByPortion(benchmark::State &state)
{
    const ISaleTimeChargeService &service = locator().get<ISaleTimeChargeService>();
    const DateTime end = kStart.addSecs(state.range(0) * 3600);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.getTimeChargeTotalByPortion(end, kStart));
    state.SetLabel(std::to_string(state.range(0)) + " h");
}
BENCHMARK(BM_TimeChargeTotalByPortion)->Arg(3)->Arg(3 * 24)->Arg(30 * 24)->Unit(benchmark::kMicrosecond);

SaleProductModel timeLine(int portion, bool isFree)
{
    SaleProductModel l;
    l.id = uuid::v4();
    l.product_id = kProduct;
    l.portion_id = portion;
    l.multiplier = 1.0;
    l.price = portion == kDay ? 5.0 : 8.0;
    l.status_id = 2;
    l.quantity = isFree ? 30 : 1;
    l.is_free = isFree;
    l.is_time_charge = true;
    return l;
}

void BM_CheckInLoopPass(benchmark::State &state)
{
    SaleController *c = Registry::instance().put<SaleController>();
    SaleModel bill;
    bill.id = uuid::v4();
    bill.status_id = 1;
    bill.check_in_date = clock_source::now().addSecs(-5 * 3600);
    bill.sale_products = std::vector<SaleProductModel> { timeLine(kDay, false), timeLine(kDay, true),
        timeLine(kNight, false), timeLine(kNight, true) };
    c->replaceSale(bill);
    for (auto _ : state) {
        c->updateCheckInDuration();
        benchmark::DoNotOptimize(c->sale().get_total_amount());
    }
    state.SetLabel("check-in 5 h ago, four time-charge lines");
}
BENCHMARK(BM_CheckInLoopPass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    LocalStore::openAll(data.path());
    setupLocator();
    setUpApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Registry::instance().clear();
    LocalStore::closeAll();
    return 0;
}
