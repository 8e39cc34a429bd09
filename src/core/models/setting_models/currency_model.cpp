/*
 * Converts a currency between a JSON object and the record, using the same keys in both
 * directions. Every field is optional, so a partial object still reads, and its gaps stay absent
 * instead of turning into zeros or false.
 */
#include "core/models/setting_models/currency_model.h"

CurrencyModel CurrencyModel::fromJson(const Json &j)
{
    json::requireObject(j, "CurrencyModel");
    CurrencyModel m;
    m.id = json::optInt(j, "id");
    m.currency_name_en = json::optString(j, "currency_name_en");
    m.currency_name_kh = json::optString(j, "currency_name_kh");
    m.currency_format = json::optString(j, "currency_format");
    // A missing rate stays absent, with no fallback to 0 or 1, so code that divides by it must
    // first decide what absence means.
    m.exchange_rate = json::optDouble(j, "exchange_rate");
    m.exchange_rate_input = json::optDouble(j, "exchange_rate_input");
    // The change rates are read on their own: a missing one is not filled from exchange_rate.
    m.change_exchange_rate = json::optDouble(j, "change_exchange_rate");
    m.change_exchange_rate_input = json::optDouble(j, "change_exchange_rate_input");
    m.is_main = json::optBool(j, "is_main");
    m.is_base_exchange_currency = json::optBool(j, "is_base_exchange_currency");
    m.symbol = json::optString(j, "symbol");
    m.is_prefix_symbol = json::optBool(j, "is_prefix_symbol");
    m.is_show_in_bill = json::optBool(j, "is_show_in_bill");
    m.sort = json::optInt(j, "sort");
    return m;
}

Json CurrencyModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "currency_name_en", json::write(currency_name_en));
    json::put(j, "currency_name_kh", json::write(currency_name_kh));
    json::put(j, "currency_format", json::write(currency_format));
    // Each of the four rates is written from its own field, so code that changes one must also set
    // any other that has to agree with it.
    json::put(j, "exchange_rate", json::write(exchange_rate));
    json::put(j, "exchange_rate_input", json::write(exchange_rate_input));
    json::put(j, "change_exchange_rate", json::write(change_exchange_rate));
    json::put(j, "change_exchange_rate_input", json::write(change_exchange_rate_input));
    json::put(j, "is_main", json::write(is_main));
    json::put(j, "is_base_exchange_currency", json::write(is_base_exchange_currency));
    json::put(j, "symbol", json::write(symbol));
    json::put(j, "is_prefix_symbol", json::write(is_prefix_symbol));
    json::put(j, "is_show_in_bill", json::write(is_show_in_bill));
    json::put(j, "sort", json::write(sort));
    return j;
}
