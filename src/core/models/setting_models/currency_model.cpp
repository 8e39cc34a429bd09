#include "core/models/setting_models/currency_model.h"

CurrencyModel CurrencyModel::fromJson(const Json &j)
{
    json::requireObject(j, "CurrencyModel");
    CurrencyModel m;
    m.id = json::optInt(j, "id");
    m.currency_name_en = json::optString(j, "currency_name_en");
    m.currency_name_kh = json::optString(j, "currency_name_kh");
    m.currency_format = json::optString(j, "currency_format");
    m.exchange_rate = json::optDouble(j, "exchange_rate");
    m.exchange_rate_input = json::optDouble(j, "exchange_rate_input");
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
    j["id"] = json::write(id);
    j["currency_name_en"] = json::write(currency_name_en);
    j["currency_name_kh"] = json::write(currency_name_kh);
    j["currency_format"] = json::write(currency_format);
    j["exchange_rate"] = json::write(exchange_rate);
    j["exchange_rate_input"] = json::write(exchange_rate_input);
    j["change_exchange_rate"] = json::write(change_exchange_rate);
    j["change_exchange_rate_input"] = json::write(change_exchange_rate_input);
    j["is_main"] = json::write(is_main);
    j["is_base_exchange_currency"] = json::write(is_base_exchange_currency);
    j["symbol"] = json::write(symbol);
    j["is_prefix_symbol"] = json::write(is_prefix_symbol);
    j["is_show_in_bill"] = json::write(is_show_in_bill);
    j["sort"] = json::write(sort);
    return j;
}
