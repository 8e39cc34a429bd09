// Load more on a receipt list of 2,000 receipts: one reply page of 20 sales read and appended to the list,
// as the closed and void lists take it. Google Benchmark reports the CPU time per page.
//
//   bench_receipt_list

#include "core/app/observable.h"
#include "core/controllers/widget_controllers/paged_rows.h"
#include "core/models/sale_models/sale_model.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kHeld = 2000;
// Held must stay a whole multiple of this: the starting page number is worked out by integer
// division.
constexpr int kPage = 20;

// Builds a closed, paid receipt whose id and numbers come from n, padded to six digits: 7 gives
// INV-R000007. Different n below 1,000,000 give different ids of the same length.
SaleModel receipt(int n)
{
    SaleModel s;
    s.id = QStringLiteral("5c%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0'));
    s.document_number = QStringLiteral("INV-R%1").arg(n, 6, 10, QLatin1Char('0'));
    s.sale_number = QStringLiteral("S-R%1").arg(n, 6, 10, QLatin1Char('0'));
    s.sale_type = QStringLiteral("Dine in");
    s.table_group_name = QStringLiteral("Main Hall");
    s.table_name = QStringLiteral("T1");
    s.shift_name = QStringLiteral("Morning");
    s.guest_cover = 2;
    s.created_by = QStringLiteral("sokha");
    s.closed_by = QStringLiteral("sokha");
    s.is_closed = true;
    s.is_paid = true;
    s.total_quantity = 3;
    s.total_amount = 8.625;
    return s;
}

void BM_AppendPageToReceiptList(benchmark::State &state)
{
    Observable<std::vector<SaleModel>> list;
    std::vector<SaleModel> held;
    for (int i = 0; i < kHeld; ++i)
        held.push_back(receipt(i));
    list = held;
    Json page = Json::array();
    // Numbered on from the held rows, 2000 to 2019, so no id repeats one already in the list.
    for (int i = 0; i < kPage; ++i)
        page.push_back(receipt(kHeld + i).toJson());
    ODATAGETResponse reply(200);
    reply.isSuccess = true;
    reply.value = std::make_shared<const Json>(page);
    // 2000 / 20 + 1 = 101, the page after the 100 already held.
    Observable<int> next { kHeld / kPage + 1 };
    for (auto _ : state) {
        const bool taken = paged_rows::apply(reply, "sale", false, list, next);
        benchmark::DoNotOptimize(taken);
        // Trimming back to 2,000 rows and resetting the page number are not timed, and every
        // iteration starts from the same state. Shrinking a vector keeps its capacity.
        state.PauseTiming();
        list.raw().resize(kHeld);
        next.raw() = kHeld / kPage + 1;
        state.ResumeTiming();
    }
    // Read after the last trim, so it counts the held rows without the appended page.
    state.counters["rows"] = double(list().size());
}
BENCHMARK(BM_AppendPageToReceiptList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
