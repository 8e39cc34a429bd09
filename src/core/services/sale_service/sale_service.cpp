// Bills built locally and read from the server.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/models/json_depth.h"
#include "core/models/sale_models/sale_currency_model.h"
#include "core/models/sale_models/sale_list_reader.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "core/services/sale_service/sale_bill_discount.h"
#include "core/services/sale_service/sale_surplus.h"

namespace {

// On only when the value is exactly "1": a missing setting, an empty one or "true" counts as off.
bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// A discount the bill came with that was out of bounds is not applied; the cashier is told.
void tellDiscountsNotApplied(bool dropped)
{
    if (dropped) {
        App::warning(
            translate(QStringLiteral("warning")), translate(QStringLiteral("discount_out_of_bounds_not_applied")));
    }
}

} // namespace

QCoro::Task<SaleModel> SaleService::onCreateSale(
    std::optional<int> guestCover, SaleTypeModel saleType, TableModel table)
{
    // Awaited before any App state is read, so the shift, working day, station and tax rates
    // copied below are the ones in force once the tax load has ended.
    auto taxes = locator().get<ILoadDataService>().onLoadTaxConfiguration();
    co_await taxes;

    // Nothing suspends between here and co_return, so the day and station references are read
    // without another coroutine's step in between.
    const CashierShiftModel shift = App::currentCashierShift;
    const WorkingDayModel &day = App::currentWorkingDay;
    const StationModel &station = App::currentStation;
    // The bill gets its own text copy of the currency list, so a later change to App::currencyList
    // does not reach the rates stored on this bill.
    std::vector<SaleCurrencyModel> currencies;
    currencies.reserve(App::currencyList.size());
    for (const CurrencyModel &c : App::currencyList)
        currencies.push_back(SaleCurrencyModel::fromCurrency(c));

    SaleModel sale;
    sale.id = uuid::kEmpty;
    // Setting 63 gates all three taxes: with 63 and 62 on and 64 and 65 off only tax 1 applies,
    // and with 63 off none does, whatever the others say. The rates are copied either way.
    const bool useTaxes = settingIsOn(63);
    sale.is_sale_use_tax_1 = useTaxes && settingIsOn(62);
    sale.is_sale_use_tax_2 = useTaxes && settingIsOn(64);
    sale.is_sale_use_tax_3 = useTaxes && settingIsOn(65);
    sale.tax_1_rate = App::stationTax1Rate;
    sale.tax_2_rate = App::stationTax2Rate;
    sale.tax_3_rate = App::stationTax3Rate;
    sale.status_id = 1;
    sale.guest_cover = guestCover.value_or(0);
    sale.business_branch_id = App::businessBranch.id;
    sale.cash_drawer_id = station.cash_drawer_id;
    sale.cash_drawer_name = station.cash_drawer_name;
    sale.outlet_id = App::currentOutlet.id;
    sale.outlet_name_en = App::currentOutlet.outlet_name_en;
    sale.outlet_name_kh = App::currentOutlet.outlet_name_kh;
    sale.station_id = station.id;
    sale.station_name_en = station.station_name_en;
    sale.station_name_kh = station.station_name_kh;
    sale.working_day_id = day.id;
    sale.closed_working_day_id = day.id;
    sale.working_day_number = day.working_day_number;
    sale.working_date = day.working_date;
    sale.cashier_shift_id = shift.id;
    sale.closed_cashier_shift_id = shift.id;
    sale.cashier_shift_number = shift.cashier_shift_number;
    sale.shift_name = shift.shift_name;
    sale.created_by = App::orderTakerName();
    sale.table_id = table.id;
    sale.table_name = table.table_name;
    sale.old_table_name = table.table_name;
    sale.table_group_name = table.table_group_name;
    sale.currency_exchange_rate_data = json::listToText(currencies);
    sale.sale_type = saleType.sale_type_name;
    sale.discount_code = table.table_name;
    sale.discount_note = QStringLiteral("Default personal discount option.");
    sale.sale_discount_type = table.discount_type;
    sale.sale_discount_value = table.discount_value.value_or(0.0);
    // Has to come after the table's default discount is set just above, or that discount would go
    // onto the bill unchecked.
    tellDiscountsNotApplied(dropDiscountsOutOfBounds(sale));
    co_return sale;
}

// Keeps only the bill of onLoadSaleResult. The message and status code are lost, so a caller sees
// a failed read only by the bill's id being uuid::kEmpty.
QCoro::Task<SaleModel> SaleService::onLoadSale(
    std::optional<CashierShiftModel> cashierShift, bool isEdit, QString saleId)
{
    auto read = onLoadSaleResult(std::move(cashierShift), isEdit, std::move(saleId));
    LoadSaleResult result = co_await read;
    co_return std::move(result.sale);
}

// The steps run as a chain: id check, request, parsing, finite amounts, then the changes to the
// bill. Each failure returns early with a message and the blank bill whose id is uuid::kEmpty. The
// status code is filled in only when the request itself failed.
QCoro::Task<LoadSaleResult> SaleService::onLoadSaleResult(
    std::optional<CashierShiftModel> cashierShift, bool isEdit, QString saleId)
{
    LoadSaleResult result;
    result.sale.id = uuid::kEmpty;
    // The id goes into the path unquoted: anything but an id is refused rather than sent.
    if (!API::isSafeId(saleId)) {
        result.message = QStringLiteral("bad_request");
        co_return result;
    }
    const QString path = QStringLiteral("Sale(") + saleId
        + QStringLiteral(")?$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                         "sale_payments($filter=is_deleted eq false)");
    auto get = API::GET(App::localApi, path);
    const GETResponse r = co_await get;
    if (!r.isSuccess) {
        result.message = r.message;
        result.statusCode = r.statusCode;
        co_return result;
    }
    // Built in a local and moved into the result at the end, so a bill that fails a check halfway
    // never reaches the caller.
    SaleModel sale;
    try {
        sale = SaleModel::fromJson(json::parse(r.content));
    } catch (const JsonError &) {
        result.message = QStringLiteral("error");
        co_return result;
    }
    // Has to precede the discount and payment steps: a NaN makes every less-than or greater-than
    // test false, so it could pass a bounds check unnoticed.
    if (!sale.hasFiniteAmounts()) {
        result.message = QStringLiteral("number_is_not_valid");
        co_return result;
    }
    // Moves the bill to the given shift. A field the shift lacks leaves the bill's value as the
    // server sent it.
    if (cashierShift) {
        if (cashierShift->id)
            sale.cashier_shift_id = cashierShift->id;
        if (cashierShift->working_day_id)
            sale.working_day_id = cashierShift->working_day_id;
        if (cashierShift->working_date)
            sale.working_date = cashierShift->working_date;
    }
    sale.last_modified_by = App::orderTakerName();
    // Done for plain reads as well as for edits, so the cashier can be warned just by opening a
    // bill.
    tellDiscountsNotApplied(dropDiscountsOutOfBounds(sale));
    // Reopens the bill in memory with status 1, the same status onCreateSale gives a new one.
    // Nothing is sent to the server here.
    if (isEdit) {
        sale.is_closed = false;
        sale.is_synced = false;
        sale.is_print_invoice = false;
        sale.status_id = 1;
        // What the removed payments took stays paid on the bill: the drawer holds it.
        sale_surplus::removeTerminalPayments(sale);
    }
    result.sale = std::move(sale);
    result.isSuccess = true;
    co_return result;
}

// Builds text only and sends nothing. An empty result means refused, which onGetSaleListResult
// turns into "bad_request", so it must not be sent as a query.
QString SaleService::saleListQuery(const OutletModel &outlet, bool isIncludeInvoicePrinted,
    const std::optional<SaleTypeModel> &saleType, const std::optional<TableModel> &table)
{
    // The outlet id goes into the filter unquoted.
    const QString outletId = outlet.id.value_or(QString());
    if (!API::isSafeId(outletId))
        return {};
    QString saleTypeCondition;
    // Both sides are lowered, so "Dine In" also finds bills stored as "DINE IN".
    if (saleType) {
        saleTypeCondition = QStringLiteral("and tolower(sale_type) eq ")
            + API::odataLiteral(saleType->sale_type_name.value_or(QString()).toLower());
        // The table narrows the list only for a sale type that uses tables; a table passed without
        // a sale type is ignored.
        if (saleType->is_order_use_table == true && table) {
            // A table without an id asks for "table_id eq null", the bills that have no table,
            // instead of dropping the condition and listing those of every table.
            const QString tableId = table->id ? QString::number(*table->id) : QStringLiteral("null");
            saleTypeCondition += QStringLiteral(" and table_id eq ") + tableId;
        }
    }
    // The fixed conditions come first because each later part, the sale type's included, begins
    // with "and" and needs something before it.
    QString query = QStringLiteral("sale?$select=*&$expand=customer($select=customer_name_en,customer_name_kh)&")
        + QStringLiteral(
            " $filter=is_closed eq false  and is_deleted eq false and sale_status/is_active_order eq true ")
        + QStringLiteral(" and outlet_id eq ") + outletId + u' ' + saleTypeCondition + u' ';
    if (!isIncludeInvoicePrinted)
        query += QStringLiteral(" and is_print_invoice eq false");
    return query;
}

// Gives an empty list both when no bill is open and when the read failed; onGetSaleListResult
// tells the two apart.
QCoro::Task<std::vector<SaleModel>> SaleService::onGetSaleList(OutletModel outlet, bool isIncludeInvoicePrinted,
    std::optional<SaleTypeModel> saleType, std::optional<TableModel> table)
{
    auto read = onGetSaleListResult(std::move(outlet), isIncludeInvoicePrinted, std::move(saleType), std::move(table));
    SaleListResult result = co_await read;
    co_return std::move(result.sales);
}

QCoro::Task<SaleListResult> SaleService::onGetSaleListResult(OutletModel outlet, bool isIncludeInvoicePrinted,
    std::optional<SaleTypeModel> saleType, std::optional<TableModel> table)
{
    SaleListResult result;
    const QString query = saleListQuery(outlet, isIncludeInvoicePrinted, saleType, table);
    // Refused before any request is made.
    if (query.isEmpty()) {
        result.message = QStringLiteral("bad_request");
        co_return result;
    }
    // Read from the reply's bytes: the plan reads every open bill with all its columns once a second.
    auto read = API::ODATA_GET_RAW(App::localApi, query);
    const ODATAGETResponse r = co_await read;
    co_return saleListFromReply(r);
}

// Works on the reply alone, without a request or App state. The list and the success flag are set
// only once the whole body has been read, so a body that throws partway leaves no partial list.
SaleListResult SaleService::saleListFromReply(const ODATAGETResponse &reply)
{
    SaleListResult result;
    if (!reply.isSuccess) {
        result.message = reply.message;
        return result;
    }
    try {
        result.sales = sale_reader::salesFromReply(reply.body);
        result.isSuccess = true;
    } catch (const json::MalformedJson &) {
        // Borrows the message of a reply built with status 0, so text that is not JSON reads to
        // the cashier like a failed read.
        result.message = ODATAGETResponse(0).message;
    } catch (const JsonError &) {
        result.message = QStringLiteral("error");
    }
    return result;
}
