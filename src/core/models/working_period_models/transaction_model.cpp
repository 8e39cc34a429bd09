/*
 * Converts one line of a summary report to and from JSON.
 */
#include "core/models/working_period_models/transaction_model.h"

TransactionModel TransactionModel::fromJson(const Json &j)
{
    json::requireObject(j, "TransactionModel");
    TransactionModel m;
    m.group = json::optString(j, "group");
    m.title = json::optString(j, "title");
    // The value stays text even when it shows a number, so it has to be parsed before any
    // arithmetic.
    m.value = json::optString(j, "value");
    // May be empty, so a sort by this field needs a rule for lines without it.
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

Json TransactionModel::toJson() const
{
    Json j;
    json::put(j, "group", json::write(group));
    json::put(j, "title", json::write(title));
    json::put(j, "value", json::write(value));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}
