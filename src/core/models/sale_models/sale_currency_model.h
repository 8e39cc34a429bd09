#pragma once

#include "core/models/json_codec.h"
#include "core/models/setting_models/currency_model.h"

#include <QString>
#include <optional>

// A currency with its rates as they stood when a bill was created. The sale engine stores the list of
// them as JSON text on the new bill; the terminal never reads it back, so there is no reader.
struct SaleCurrencyModel
{
    std::optional<int> id;
    std::optional<double> ex_rate;
    std::optional<double> ch_ex_rate;
    std::optional<QString> name_en;
    std::optional<QString> name_kh;
    std::optional<QString> format;
    std::optional<QString> symbol;
    std::optional<bool> prefix_symbol;
    std::optional<bool> show;
    std::optional<int> sort;

    // The snapshot of one reference currency; absent values stay absent.
    static SaleCurrencyModel fromCurrency(const CurrencyModel &currency);
    Json toJson() const;
};
