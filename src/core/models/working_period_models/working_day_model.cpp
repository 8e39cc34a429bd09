/*
 * Converts a working day, with its cashier shifts and cash amounts, to and from JSON. The flat
 * fields are handled here, while entries of the two lists go through the converters of
 * CashierShiftModel and CashDrawerAmountModel. Reading starts from a new day's defaults and then
 * assigns over them, so an absent key ends as an empty optional, even for the flags, dates and
 * lists that a new day has filled. Both methods use the same keys, which lets a day survive being
 * written and read back.
 */
#include "core/models/working_period_models/working_day_model.h"

WorkingDayModel WorkingDayModel::fromJson(const Json &j)
{
    json::requireObject(j, "WorkingDayModel");
    WorkingDayModel m;
    m.id = json::optString(j, "id");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.business_branch_name_en = json::optString(j, "business_branch_name_en");
    m.business_branch_name_kh = json::optString(j, "business_branch_name_kh");
    m.created_by = json::optString(j, "created_by");
    // An absent date becomes empty here instead of keeping the current time from the default.
    m.created_date = json::optDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.outlet_id = json::optString(j, "outlet_id");
    // The same holds for the working date: a day read without it has no date, and does not
    // silently become today.
    m.working_date = json::optDateTime(j, "working_date");
    // May be empty after a read although a new day starts with false, so use value_or when
    // deciding whether the day is open.
    m.is_closed = json::optBool(j, "is_closed");
    m.closed_by = json::optString(j, "closed_by");
    m.closed_date = json::optDateTime(j, "closed_date");
    m.close_note = json::optString(j, "close_note");
    m.open_note = json::optString(j, "open_note");
    m.working_day_number = json::optString(j, "working_day_number");
    m.opened_station_id = json::optString(j, "opened_station_id");
    m.closed_station_id = json::optString(j, "closed_station_id");
    m.closed_station_name_en = json::optString(j, "closed_station_name_en");
    m.closed_station_name_kh = json::optString(j, "closed_station_name_kh");
    // The spelling "opended" is part of the key and must match in both methods. CashierShiftModel
    // uses "opened_station_name_en", so a key name cannot be copied from one model to the other.
    m.opended_station_name_en = json::optString(j, "opended_station_name_en");
    m.opended_station_name_kh = json::optString(j, "opended_station_name_kh");
    m.outlet_name_en = json::optString(j, "outlet_name_en");
    m.outlet_name_kh = json::optString(j, "outlet_name_kh");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.last_modified_by = json::optString(j, "last_modified_by");
    m.last_modified_date = json::optDateTime(j, "last_modified_date");
    m.cash_drawer_name = json::optString(j, "cash_drawer_name");
    // The count is a separate value and is not compared with the list. A day may report 3 shifts
    // while cashier_shifts is empty or absent.
    m.total_cashier_shifts = json::optInt(j, "total_cashier_shifts");
    // Without a value_or, an absent list stays an empty optional, unlike tables in
    // TableGroupModel. Check that the optional has a value before looping; a present but empty
    // JSON list gives a vector of size 0.
    m.cashier_shifts = json::optList<CashierShiftModel>(j, "cashier_shifts");
    m.cash_drawer_amounts = json::optList<CashDrawerAmountModel>(j, "cash_drawer_amounts");
    return m;
}

// Nothing is computed or updated on the way out: last_modified_date and total_cashier_shifts are
// written as they stand, so set them first.
Json WorkingDayModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "business_branch_name_en", json::write(business_branch_name_en));
    json::put(j, "business_branch_name_kh", json::write(business_branch_name_kh));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "working_date", json::write(working_date));
    json::put(j, "is_closed", json::write(is_closed));
    json::put(j, "closed_by", json::write(closed_by));
    json::put(j, "closed_date", json::write(closed_date));
    json::put(j, "close_note", json::write(close_note));
    json::put(j, "open_note", json::write(open_note));
    json::put(j, "working_day_number", json::write(working_day_number));
    json::put(j, "opened_station_id", json::write(opened_station_id));
    json::put(j, "closed_station_id", json::write(closed_station_id));
    json::put(j, "closed_station_name_en", json::write(closed_station_name_en));
    json::put(j, "closed_station_name_kh", json::write(closed_station_name_kh));
    json::put(j, "opended_station_name_en", json::write(opended_station_name_en));
    json::put(j, "opended_station_name_kh", json::write(opended_station_name_kh));
    json::put(j, "outlet_name_en", json::write(outlet_name_en));
    json::put(j, "outlet_name_kh", json::write(outlet_name_kh));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "last_modified_by", json::write(last_modified_by));
    json::put(j, "last_modified_date", json::write(last_modified_date));
    json::put(j, "cash_drawer_name", json::write(cash_drawer_name));
    json::put(j, "total_cashier_shifts", json::write(total_cashier_shifts));
    // Passes the optional itself, not just the vector, so an absent list and an empty one reach
    // writeList as different inputs.
    json::put(j, "cashier_shifts", json::writeList(cashier_shifts));
    json::put(j, "cash_drawer_amounts", json::writeList(cash_drawer_amounts));
    return j;
}
