// Decoding the reference load that every start reads: the product placements of the menu query (each with
// its product expanded: portions, modifier tree, printers) and the product list.
//
//   bench_reference_models --benchmark_min_time=1
//
// Counters are records per second. BM_KeyLookup compares the cost of finding every key of a product
// object in the insertion-ordered JSON the records use against a key-sorted one.

#include "core/models/json_codec.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_fast_reader.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kProducts = 20000;
constexpr int kPlacements = 50000;
constexpr int kMenus = 400;

// One product as the "ProductMenu" query expands it. About a third of the products carry a modifier tree
// of two groups with four choices each; every product has one to three portions priced under three rules.
Json makeProduct(int id, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> portions(1, 3);
    Json p;
    p["id"] = id;
    p["product_code"] = "P" + std::to_string(id);
    p["product_name_en"] = "Product number " + std::to_string(id);
    p["product_name_kh"] = "ទំនិញលេខ " + std::to_string(id);
    p["product_category_id"] = id % 40;
    p["product_group_id"] = id % 12;
    p["product_category_en"] = "Category " + std::to_string(id % 40);
    p["product_category_kh"] = "ប្រភេទ " + std::to_string(id % 40);
    p["product_tax_value"] = (id % 5 == 0) ? Json("{\"tax_1_rate\":0.1,\"tax_2_rate\":-1,\"tax_3_rate\":-1}") : Json();
    p["kitchen_group_sort_order"] = id % 6;
    p["kitchen_group_name"] = "Kitchen " + std::to_string(id % 6);
    p["keyword"] = "product number " + std::to_string(id);
    p["photo"] = "p" + std::to_string(id) + ".jpg";
    p["note"] = nullptr;
    p["is_allow_discount"] = true;
    p["is_allow_free"] = id % 3 == 0;
    p["is_allow_change_price"] = false;
    p["is_open_product"] = false;
    p["is_inventory_product"] = id % 7 == 0;
    p["allow_append_quantity"] = true;
    p["revenue_group_name"] = "Food";
    p["block_to_business_branch_ids"] = "";

    Json ports = Json::array();
    const int n = portions(rng);
    for (int i = 0; i < n; ++i) {
        Json prices = Json::array();
        for (int rule = 1; rule <= 3; ++rule)
            prices.push_back(
                { { "price_rule_id", rule }, { "is_default", rule == 1 }, { "price", 1.5 + i + rule * 0.25 } });
        ports.push_back({ { "id", id * 10 + i }, { "portion_name", i == 0 ? "Regular" : (i == 1 ? "Large" : "Family") },
            { "cost", 0.4 + i * 0.2 }, { "multiplier", 1.0 + i }, { "prices", json::dumpStd(prices) },
            { "unit_id", 1 } });
    }
    p["product_portions"] = ports;

    Json mods = Json::array();
    if (id % 3 == 0) {
        for (int g = 0; g < 2; ++g) {
            const std::string gid = "g-" + std::to_string(id) + "-" + std::to_string(g);
            Json children = Json::array();
            for (int c = 0; c < 4; ++c) {
                children.push_back({ { "id", gid + "-" + std::to_string(c) }, { "parent_id", gid },
                    { "modifier_id", "m-" + std::to_string(g * 4 + c) },
                    { "modifier_name", "Choice " + std::to_string(c) }, { "is_multiple_select", false },
                    { "is_required", false }, { "is_section", false }, { "sort_order", c }, { "section_name", nullptr },
                    { "price", c * 0.25 }, { "children", Json::array() } });
            }
            mods.push_back({ { "id", gid }, { "parent_id", nullptr }, { "modifier_id", nullptr },
                { "modifier_name", g == 0 ? "Sugar" : "Ice" }, { "is_multiple_select", g == 1 },
                { "is_required", g == 0 }, { "is_section", true }, { "sort_order", g },
                { "section_name", g == 0 ? "Sugar level" : "Ice level" }, { "price", nullptr },
                { "children", children } });
        }
    }
    p["product_modifiers"] = mods;
    p["product_printers"] = Json::array({ { { "printer_name", "Kitchen" }, { "port", 9100 },
        { "ip_address", "192.168.1.50" }, { "product_id", id }, { "group_item_type_id", 1 } } });
    return p;
}

struct Load
{
    Json products = Json::array(); // the distinct products
    Json placements = Json::array(); // the query's "value": placements with their product expanded
    std::string placementsText;
};

const Load &load()
{
    static const Load l = [] {
        Load out;
        std::mt19937 rng(20240611);
        for (int id = 1; id <= kProducts; ++id)
            out.products.push_back(makeProduct(id, rng));
        std::uniform_int_distribution<int> menu(1, kMenus);
        for (int i = 0; i < kPlacements; ++i) {
            // Every product is placed at least twice; the rest are spread at random.
            const int productIndex = i < 2 * kProducts ? i % kProducts : int(rng() % kProducts);
            out.placements.push_back({ { "menu_id", menu(rng) }, { "sort_order", i % 50 },
                { "product", out.products[size_t(productIndex)] } });
        }
        out.placementsText = json::dumpStd(out.placements);
        return out;
    }();
    return l;
}

void setRate(benchmark::State &state, double records, const char *name = "records")
{
    state.counters[name] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
}

// Text to JSON tree only: the parser's share of a load, in the insertion-ordered tree the records read
// and, for comparison, in a key-sorted one.
template <class J> void BM_ParsePlacementText(benchmark::State &state)
{
    const Load &l = load();
    for (auto _ : state) {
        J j = J::parse(l.placementsText);
        benchmark::DoNotOptimize(j);
    }
    setRate(state, kPlacements, "placements");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(l.placementsText.size()));
}
BENCHMARK(BM_ParsePlacementText<nlohmann::ordered_json>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePlacementText<nlohmann::json>)->Unit(benchmark::kMillisecond);

// JSON tree to records: what the record readers cost.
void BM_DecodePlacements(benchmark::State &state)
{
    const Load &l = load();
    for (auto _ : state) {
        auto list = json::toList<ProductMenuModel>(l.placements, "value");
        benchmark::DoNotOptimize(list);
    }
    setRate(state, kPlacements, "placements");
}
BENCHMARK(BM_DecodePlacements)->Unit(benchmark::kMillisecond);

// The whole menu-product step: text to placements.
void BM_ParseAndDecodePlacements(benchmark::State &state)
{
    const Load &l = load();
    for (auto _ : state) {
        auto list = json::toList<ProductMenuModel>(json::parse(std::string_view(l.placementsText)), "value");
        benchmark::DoNotOptimize(list);
    }
    setRate(state, kPlacements, "placements");
}
BENCHMARK(BM_ParseAndDecodePlacements)->Unit(benchmark::kMillisecond);

// The terminal's own reader of the placement reply: bytes straight to records, one CPU.
void BM_FastReadPlacementReply(benchmark::State &state)
{
    const Load &l = load();
    QByteArray body = QByteArrayLiteral("{\"@odata.count\":") + QByteArray::number(kPlacements)
        + ",\"value\":" + QByteArray::fromStdString(l.placementsText) + '}';
    body.reserve(body.size() + 64); // the parser's padding, as the client leaves it
    for (auto _ : state) {
        auto list = product_reader::productMenusFromReply(body);
        benchmark::DoNotOptimize(list);
    }
    setRate(state, kPlacements, "placements");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_FastReadPlacementReply)->Unit(benchmark::kMillisecond);

void BM_DecodeProducts(benchmark::State &state)
{
    const Load &l = load();
    for (auto _ : state) {
        auto list = json::toList<ProductModel>(l.products, "products");
        benchmark::DoNotOptimize(list);
    }
    setRate(state, kProducts, "products");
}
BENCHMARK(BM_DecodeProducts)->Unit(benchmark::kMillisecond);

// Writing the placements back (a menu copy made through JSON does this).
void BM_WritePlacements(benchmark::State &state)
{
    const auto list = json::toList<ProductMenuModel>(load().placements, "value");
    for (auto _ : state) {
        Json j = json::writeList(list);
        benchmark::DoNotOptimize(j);
    }
    setRate(state, kPlacements, "placements");
}
BENCHMARK(BM_WritePlacements)->Unit(benchmark::kMillisecond);

// Finding each of the 25 keys of every product once, as ProductModel::fromJson does: the insertion-ordered
// object searches linearly, the sorted one by tree lookup.
template <class J> void BM_KeyLookup(benchmark::State &state)
{
    const Load &l = load();
    std::vector<J> objects;
    for (const Json &p : l.products)
        objects.push_back(J::parse(json::dumpStd(p)));
    std::vector<std::string> keys;
    for (const auto &[k, v] : l.products.front().items())
        keys.push_back(k);
    for (auto _ : state) {
        size_t found = 0;
        for (const J &o : objects) {
            for (const std::string &k : keys)
                found += o.find(k) != o.end();
        }
        benchmark::DoNotOptimize(found);
    }
    setRate(state, double(l.products.size()), "products");
}
BENCHMARK(BM_KeyLookup<nlohmann::ordered_json>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyLookup<nlohmann::json>)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
