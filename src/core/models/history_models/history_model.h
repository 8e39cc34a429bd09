#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One audit entry: who did what, when, on which document and for how much.
// sale_products and sale_payments are snapshots carried as opaque text.
struct HistoryModel
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> note;
    std::optional<DateTime> transaction_date;
    std::optional<QString> document_number;
    std::optional<QString> module;
    std::optional<QString> url;
    std::optional<double> amount = 0.0;
    std::optional<double> old_amount = 0.0;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<QString> customer_id;
    std::optional<QString> sale_id;
    std::optional<QString> sale_product_id;
    std::optional<int> product_id;
    std::optional<QString> expense_id;
    std::optional<QString> outlet_id;
    std::optional<QString> outlet_name;
    std::optional<QString> station_name;
    std::optional<QString> business_branch_name;
    std::optional<QString> table_name;
    std::optional<QString> working_day_id;
    std::optional<QString> cashier_shift_id;
    std::optional<bool> is_synced = false;
    std::optional<QString> shift_name;
    std::optional<QString> currency_format;
    std::optional<QString> expense_item;
    std::optional<QString> sale_products;
    std::optional<QString> sale_payments;

    static HistoryModel fromJson(const Json &j);
    Json toJson() const;
    // The keys of toJson straight as text (json::TextWriter).
    void writeKeys(json::TextWriter &w) const;

private:
    // The one list of the keys, for both writers.
    template <class W> void writeFields(W &w) const;
};
