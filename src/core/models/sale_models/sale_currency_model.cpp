/*
 * Copies a currency's identity, rates and display settings into a snapshot, then writes it as JSON
 * under shorter key names. The values are copies, so a later change to the reference currency
 * leaves an existing snapshot as it was.
 */
#include "core/models/sale_models/sale_currency_model.h"

SaleCurrencyModel SaleCurrencyModel::fromCurrency(const CurrencyModel &currency)
{
    SaleCurrencyModel m;
    m.id = currency.id;
    m.ex_rate = currency.exchange_rate;
    // Change has its own rate, kept beside the payment rate, because the two may differ.
    m.ch_ex_rate = currency.change_exchange_rate;
    m.name_en = currency.currency_name_en;
    m.name_kh = currency.currency_name_kh;
    m.format = currency.currency_format;
    m.symbol = currency.symbol;
    m.prefix_symbol = currency.is_prefix_symbol;
    m.show = currency.is_show_in_bill;
    m.sort = currency.sort;
    return m;
}

Json SaleCurrencyModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "ex_rate", json::write(ex_rate));
    json::put(j, "ch_ex_rate", json::write(ch_ex_rate));
    json::put(j, "name_en", json::write(name_en));
    json::put(j, "name_kh", json::write(name_kh));
    json::put(j, "format", json::write(format));
    json::put(j, "symbol", json::write(symbol));
    json::put(j, "prefix_symbol", json::write(prefix_symbol));
    json::put(j, "show", json::write(show));
    json::put(j, "sort", json::write(sort));
    return j;
}
