/*
 * Converts a cashier shift to and from a flat JSON object. Each field is read on its own, with no
 * check that related ones agree, such as the closed flag with the closing date and amount. Reading
 * replaces the defaults of a new shift, so absent keys end as empty optionals. WorkingDayModel
 * uses these methods for the shifts in its list, and CheckWorkingDayModel for its single shift, so
 * a changed key affects both.
 */
#include "core/models/working_period_models/cashier_shift_model.h"

CashierShiftModel CashierShiftModel::fromJson(const Json &j)
{
    json::requireObject(j, "CashierShiftModel");
    CashierShiftModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    // The default false is lost when the key is absent. Code that filters deleted shifts must
    // decide how to treat an empty value.
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.cashier_shift_number = json::optString(j, "cashier_shift_number");
    m.working_day_id = json::optString(j, "working_day_id");
    // An empty is_closed is neither open nor closed. Comparing the optional with false does not
    // match it, whereas value_or(false) treats it as open.
    m.is_closed = json::optBool(j, "is_closed");
    m.closed_by = json::optString(j, "closed_by");
    m.closed_date = json::optDateTime(j, "closed_date");
    // A missing amount stays distinct from a counted 0.0, for example in a shift that has no
    // closing amount yet.
    m.open_amount = json::optDouble(j, "open_amount");
    m.close_amount = json::optDouble(j, "close_amount");
    m.open_note = json::optString(j, "open_note");
    m.close_note = json::optString(j, "close_note");
    m.shift_name = json::optString(j, "shift_name");
    m.outlet_id = json::optString(j, "outlet_id");
    m.opened_station_id = json::optString(j, "opened_station_id");
    m.closed_station_id = json::optString(j, "closed_station_id");
    // Station and outlet names travel as text next to their ids. Changing an id in memory does not
    // refresh them, so both have to be set together.
    m.closed_station_name_en = json::optString(j, "closed_station_name_en");
    m.closed_station_name_kh = json::optString(j, "closed_station_name_kh");
    m.opened_station_name_en = json::optString(j, "opened_station_name_en");
    m.opened_station_name_kh = json::optString(j, "opened_station_name_kh");
    m.outlet_name_en = json::optString(j, "outlet_name_en");
    m.outlet_name_kh = json::optString(j, "outlet_name_kh");
    // The shift carries its own copy of the working date, and nothing here compares it with the
    // date in the enclosing WorkingDayModel.
    m.working_date = json::optDateTime(j, "working_date");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.cash_drawer_name = json::optString(j, "cash_drawer_name");
    m.business_branch_name = json::optString(j, "business_branch_name");
    return m;
}

// Writes the fields as they stand. Closing a shift therefore means setting is_closed, closed_by,
// closed_date and the closing amount before the call, since none of them is filled in here.
Json CashierShiftModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "cashier_shift_number", json::write(cashier_shift_number));
    json::put(j, "working_day_id", json::write(working_day_id));
    json::put(j, "is_closed", json::write(is_closed));
    json::put(j, "closed_by", json::write(closed_by));
    json::put(j, "closed_date", json::write(closed_date));
    json::put(j, "open_amount", json::write(open_amount));
    json::put(j, "close_amount", json::write(close_amount));
    json::put(j, "open_note", json::write(open_note));
    json::put(j, "close_note", json::write(close_note));
    json::put(j, "shift_name", json::write(shift_name));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "opened_station_id", json::write(opened_station_id));
    json::put(j, "closed_station_id", json::write(closed_station_id));
    json::put(j, "closed_station_name_en", json::write(closed_station_name_en));
    json::put(j, "closed_station_name_kh", json::write(closed_station_name_kh));
    json::put(j, "opened_station_name_en", json::write(opened_station_name_en));
    json::put(j, "opened_station_name_kh", json::write(opened_station_name_kh));
    json::put(j, "outlet_name_en", json::write(outlet_name_en));
    json::put(j, "outlet_name_kh", json::write(outlet_name_kh));
    json::put(j, "working_date", json::write(working_date));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "cash_drawer_name", json::write(cash_drawer_name));
    json::put(j, "business_branch_name", json::write(business_branch_name));
    return j;
}
