// Building the wide invoice of the sale receipt detail for a sale of 300 lines (each with a modifier,
// every tenth deleted with a note, every seventh discounted) and two payments: the lines sorted, every
// row, total and payment laid out. Google Benchmark reports the CPU time per build.
//
//   QT_QPA_PLATFORM=offscreen bench_sale_receipt_invoice

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/languages/language.h"
#include "core/models/sale_models/sale_model.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_screen_widget.h"
#include "ui/widgets/icons.h"

#include <QApplication>
#include <QLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 300;

SaleModel bigSale()
{
    SaleModel sale;
    sale.id = QStringLiteral("5b000099-0000-4000-8000-000000000099");
    sale.document_number = QStringLiteral("INV-000099");
    sale.sale_number = QStringLiteral("S-000099");
    sale.is_closed = true;
    sale.is_paid = true;
    sale.station_name_en = QStringLiteral("Cashier 1");
    sale.cash_drawer_name = QStringLiteral("Main Drawer");
    sale.working_day_number = QStringLiteral("WD-000001");
    sale.cashier_shift_number = QStringLiteral("CS-000001");
    sale.sale_type = QStringLiteral("Dine in");
    sale.table_name = QStringLiteral("T3");
    sale.guest_cover = 4;
    sale.created_by = QStringLiteral("sokha");
    sale.closed_by = QStringLiteral("sokha");
    sale.sale_discount_value = 5;
    // Payments travel as JSON text inside one string field. The first is in a second currency,
    // 400000 R against a base amount of 100, and the second carries a fee of 9 on 900.
    sale.payment_data = QStringLiteral(
        "[{\"payment_type_name_en\":\"Cash\",\"payment_amount\":400000,\"base_payment_amount\":100,\"symbol\":\"R\","
        "\"format\":\"#,##0\",\"change_amount\":0},{\"payment_type_name_en\":\"Card\",\"payment_amount\":900,"
        "\"payment_fee_amount\":9,\"base_payment_amount\":900,\"base_payment_fee_amount\":9,\"symbol\":\"$\","
        "\"format\":\"#,##0.00\",\"change_amount\":0}]");
    std::vector<SaleProductModel> lines;
    for (int i = 0; i < kLines; ++i) {
        SaleProductModel l;
        // Runs 4, 3, 2, 1 and repeats, so the lines do not arrive in ascending status order.
        l.status_id = 4 - i % 4;
        l.product_name_en = QStringLiteral("Product %1").arg(i);
        l.portion_name = i % 2 ? QStringLiteral("Normal") : QStringLiteral("Large");
        l.quantity = 1 + i % 3;
        l.price = 2.5 + i % 5;
        l.is_deleted = i % 10 == 0;
        // The dereference relies on the assignment just above, as the field is optional.
        if (*l.is_deleted)
            l.deleted_note = QStringLiteral("wrong order");
        if (i % 7 == 0)
            l.sale_product_discount_value = 10;
        SaleProductModifierModel m;
        m.modifier_name = QStringLiteral("Extra egg");
        m.price = 0.5;
        l.sale_product_modifiers = std::vector<SaleProductModifierModel> { m };
        lines.push_back(l);
    }
    sale.sale_products = lines;
    return sale;
}

void BM_BuildWideInvoice300Lines(benchmark::State &state)
{
    // The widget's constructor is handed no sale, so the controller is registered and filled
    // before the first build.
    auto *c = Registry::instance().put<SaleReceiptDetailController>();
    c->sale = bigSale();
    c->isOpen = false;
    // Nothing pauses the timer, so each iteration counts construction, layout and the delete.
    for (auto _ : state) {
        auto *w = new SaleReceiptDetailScreenWidget(QStringLiteral("Active"), QColor(QStringLiteral("#28a745")),
            QColor(QStringLiteral("#28a745")), QStringLiteral("Paid"), 1280);
        w->resize(800, 800);
        // The widget is never shown, and Qt would otherwise put off polishing and layout until
        // then; these two calls force both inside the timed loop.
        w->ensurePolished();
        w->layout()->activate();
        benchmark::DoNotOptimize(w);
        delete w;
    }
    // Google Benchmark may call this function several times while it settles the iteration count,
    // so each call leaves the registry empty for the next.
    Registry::instance().clear();
}

} // namespace

// Counts CPU time of the whole process, including any work on other threads.
BENCHMARK(BM_BuildWideInvoice300Lines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // or display already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerWidgetFonts();
    CurrencyModel usd;
    usd.id = 1;
    usd.is_main = true;
    usd.symbol = QStringLiteral("$");
    usd.currency_format = QStringLiteral("#,##0.00");
    App::currencyList = { usd };
    App::currentLanguage = QStringLiteral("en");
    Language::setCurrent(QStringLiteral("en"));
    // QApplication has already taken Qt's own options out of argv, and this call takes out the
    // benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
