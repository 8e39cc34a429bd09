// Totals and JSON forms of a large bill: 200 lines with modifiers, line and bill discounts, three taxes and
// payments in two currencies.

#include "core/app/app.h"
#include "core/models/json_record_writer.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"

#include "thread_cpu_time.h"

#include <benchmark/benchmark.h>

namespace {
SaleModel makeBill(int lines)
{
    App::stationTax1TaxableRate = 1;
    App::stationTax2TaxableRate = 1;
    App::stationTax3TaxableRate = 0.9;

    SaleModel bill;
    bill.id = QStringLiteral("7d4c6a54-5b1e-4c43-9a0e-3f0c6f3d2a11");
    bill.sale_discount_value = 5;
    bill.rounding_amount = 0.01;
    auto &items = bill.get_sale_products();
    for (int i = 0; i < lines; ++i) {
        SaleProductModel line;
        line.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        line.product_id = i;
        line.product_name_en = QStringLiteral("Product %1").arg(i);
        line.product_name_kh = QStringLiteral("ផលិតផល %1").arg(i);
        line.portion_name = QStringLiteral("Normal");
        line.quantity = 1 + i % 4;
        line.price = 2.5 + (i % 7) * 1.25;
        line.cost = 1.1;
        line.tax_1_rate = 0.1;
        line.tax_2_rate = 0.05;
        line.tax_3_rate = 0.02;
        line.is_time_charge = i == 0;
        if (i % 5 == 0) {
            line.sale_product_discount_type = QStringLiteral("Amount");
            line.sale_product_discount_value = 0.5;
        } else if (i % 5 == 1) {
            line.sale_product_discount_value = 10;
        }
        line.is_deleted = i % 50 == 49;
        std::vector<SaleProductModifierModel> modifiers(2);
        modifiers[0].modifier_name = QStringLiteral("Extra cheese");
        modifiers[0].price = 0.75;
        modifiers[1].modifier_name = QStringLiteral("No onion");
        modifiers[1].is_deleted = i % 3 == 0;
        modifiers[1].price = 0.25;
        line.sale_product_modifiers = modifiers;
        line.sale_product_modifier_name = QStringLiteral("Extra cheese, No onion");
        SaleProductPrintQueueModel job;
        job.printer_name = QStringLiteral("Kitchen");
        job.quantity = line.quantity;
        line.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> { job };
        items.push_back(std::move(line));
    }
    SalePaymentModel cash;
    cash.payment_amount = 100;
    cash.exchange_rate = 1;
    SalePaymentModel riel;
    riel.payment_amount = 400000;
    riel.exchange_rate = 4000;
    bill.sale_payments = std::vector<SalePaymentModel> { cash, riel };
    return bill;
}

void BM_BillTotals(benchmark::State &state)
{
    const SaleModel bill = makeBill(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bill.get_sub_total());
        benchmark::DoNotOptimize(bill.get_discountable_amount());
        benchmark::DoNotOptimize(bill.get_total_discount_amount());
        benchmark::DoNotOptimize(bill.get_tax_1_rate() + bill.get_tax_2_rate() + bill.get_tax_3_rate());
        benchmark::DoNotOptimize(bill.get_total_tax_amount());
        benchmark::DoNotOptimize(bill.get_balance()); // total, paid amount and the chain below them
        benchmark::DoNotOptimize(bill.get_total_quantity());
        benchmark::DoNotOptimize(bill.get_total_profit());
        benchmark::DoNotOptimize(bill.get_is_park() || bill.get_is_redeem_park());
    }
}
BENCHMARK(BM_BillTotals)->Arg(200)->Unit(benchmark::kMicrosecond);

// The bill's text from the bill (what a save posts), against the yardstick of a plain library dump of
// the same tree (built beforehand), the two taken in turn in each iteration so a loaded machine weighs on
// both alike. After the totals in the same process, encode_over_yardstick (about 0.67 MB of text): with the
// allocator's own thresholds 5.3-6.5, its free top kept up to 64 MiB 0.51-0.55, up to 8 MiB 0.48-0.52; again
// under a load of 7, five runs of each interleaved: 64 MiB 0.55-0.57, 8 MiB 0.54-0.57.
void BM_BillEncode(benchmark::State &state)
{
    const SaleModel bill = makeBill(int(state.range(0)));
    const Json tree = bill.toJson();
    if (json::textOf(bill) != tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        state.SkipWithError("the bill's text is not the library's");
    double encodeUs = 0;
    double yardstickUs = 0;
    for (auto _ : state) {
        double t0 = 1e3 * threadCpuMs();
        const std::string text = json::textOf(bill);
        benchmark::DoNotOptimize(text.data());
        double t1 = 1e3 * threadCpuMs();
        encodeUs += t1 - t0;
        const std::string plain = tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        benchmark::DoNotOptimize(plain.data());
        yardstickUs += 1e3 * threadCpuMs() - t1;
    }
    const double n = double(state.iterations());
    state.counters["encode_us"] = encodeUs / n;
    state.counters["yardstick_us"] = yardstickUs / n;
    state.counters["encode_over_yardstick"] = yardstickUs > 0 ? encodeUs / yardstickUs : 0;
    state.SetLabel("yardstick: a plain library dump of the same tree; goal: encode_over_yardstick <= 1.0");
}
BENCHMARK(BM_BillEncode)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BillDecode(benchmark::State &state)
{
    const std::string text = json::dumpStd(makeBill(int(state.range(0))).toJson());
    for (auto _ : state) {
        const SaleModel bill = SaleModel::fromJson(json::parse(std::string_view(text)));
        benchmark::DoNotOptimize(bill.get_sale_products().data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_BillDecode)->Arg(200)->Unit(benchmark::kMicrosecond);

// A dialog's copy: write the bill to JSON text and read it back.
void BM_BillCopyThroughJson(benchmark::State &state)
{
    const SaleModel bill = makeBill(int(state.range(0)));
    for (auto _ : state) {
        const SaleModel copy = SaleModel::fromJson(json::parse(json::dumpStd(bill.toJson())));
        benchmark::DoNotOptimize(copy.get_sale_products().data());
    }
}
BENCHMARK(BM_BillCopyThroughJson)->Arg(200)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
