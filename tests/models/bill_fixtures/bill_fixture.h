#pragma once

// The bill records' fixture (bill_records.json): one full JSON form per record, every key set. Nested records
// of other families appear there as "@Type"; they stand for that record's own all-absent form, so the fixture
// does not repeat other records' keys.

#include "core/models/customer_models/customer_model.h"
#include "core/models/history_models/history_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"

#include <string>

namespace bill_fixture {

inline Json nestedForm(const std::string &type)
{
    if (type == "CashierShiftModel")
        return CashierShiftModel::fromJson(Json::object()).toJson();
    if (type == "CustomerModel")
        return CustomerModel::fromJson(Json::object()).toJson();
    if (type == "HistoryModel")
        return HistoryModel::fromJson(Json::object()).toJson();
    if (type == "PaymentTypeModel")
        return PaymentTypeModel::fromJson(Json::object()).toJson();
    if (type == "SaleModel")
        return SaleModel {}.toJson();
    throw JsonError("unknown fixture marker @" + type);
}

inline void resolveMarkers(Json &j)
{
    if (j.is_string()) {
        const auto &s = j.get_ref<const std::string &>();
        if (s.size() > 1 && s[0] == '@')
            j = nestedForm(s.substr(1));
    } else if (j.is_structured()) {
        for (auto &item : j)
            resolveMarkers(item);
    }
}

} // namespace bill_fixture
