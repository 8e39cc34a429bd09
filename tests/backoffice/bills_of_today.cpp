/*
 * Loads the open bills into the live "Sale" collection, then generates receipts behind them and
 * fills those with copied lines and a payment. The collection's size taken before each load marks
 * where the new bills begin, so rows already there are left alone. Each new bill finally passes
 * through SaleModel and is written back with computed figures, which is why the taxes are set
 * first.
 */
#include "bills_of_today.h"

#include "back_office.h"
#include "fixture_ids.h"
#include "row_fields.h"

#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "core/services/load_data_service/station_taxes.h"

namespace bills_of_today {

namespace {

using Json = BackOffice::Json;

constexpr int kCashUsd = 1;
constexpr int kFreeOfCharge = 5;

// The bill computation reads the station's taxes from App: set as a terminal of this back office's station sets them.
void useStationTaxes(const BackOffice &bo)
{
    App::taxConfigurationList
        = json::toList<TaxConfigurationModel>(bo.configData(QStringLiteral("tax_config")), "tax_config");
    station_taxes::useStationTax(QString::fromLatin1(backoffice::kStationId));
    station_taxes::useTaxRule(bo.setting(59));
}

// The bill as the terminal writes it: every figure from its lines and payments.
Json asComputed(const Json &bill)
{
    return SaleModel::fromJson(bill).toJson();
}

} // namespace

void add(BackOffice &bo, int n, const QDate &day)
{
    useStationTaxes(bo);
    Json &sales = bo.collection(QStringLiteral("Sale"));
    const std::size_t before = sales.size();
    bo.loadOpenBills();
    Json lines = Json::array();
    for (std::size_t b = before; b < sales.size(); ++b) {
        // The lines are copied before this bill is recomputed. If no loaded bill has this id, the
        // list stays empty and the generated bills get no lines.
        if (row_fields::same(sales[b], "id", QString::fromLatin1(backoffice::kOpenBillId)))
            lines = row_fields::list(sales[b], "sale_products");
        sales[b] = asComputed(sales[b]);
    }

    const std::size_t first = sales.size();
    bo.generateReceipts(1, n, day.toString(Qt::ISODate));
    for (std::size_t b = first; b < sales.size(); ++b) {
        Json &bill = sales[b];
        const std::string id = bill.value("id", std::string());
        Json copies = lines;
        int i = 0;
        for (Json &line : copies) {
            line["id"] = id.substr(0, 24) + QStringLiteral("%1").arg(++i, 12, 10, QLatin1Char('0')).toStdString();
            line["sale_id"] = id;
        }
        bill["sale_products"] = std::move(copies);
        bill["sale_payments"] = Json::array();
        if (row_fields::isTrue(bill, "is_closed")) {
            // Paid in full at its closing, free of charge or in dollars.
            Json given = Json::object();
            given["payment_type_id"] = row_fields::isTrue(bill, "is_foc") ? kFreeOfCharge : kCashUsd;
            // The total comes from the lines set above, so they must be in place before the
            // payment is made. The recomputation at the end of the loop then takes the payment
            // into account.
            given["payment_amount"] = SaleModel::fromJson(bill).get_total_amount();
            given["payment_date"] = bill.value("closed_date", Json(nullptr));
            given["created_date"] = bill.value("closed_date", Json(nullptr));
            bill["sale_payments"].push_back(bo.paymentOf(given, id, 1));
        }
        bill = asComputed(bill);
    }
}

} // namespace bills_of_today
