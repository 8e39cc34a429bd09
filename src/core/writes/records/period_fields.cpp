/*
 * Builds the two lists that say, for a working day and a cashier shift, who may rewrite each
 * listed field and how two copies of it are compared. The small comparers in the unnamed namespace
 * pass optional ids, moments and amounts on to post_match, and field() binds one of them to a
 * member. Each list is a function-local static, built on the first call and handed out by const
 * reference, so callers share it for the life of the program. The templates of record_fields.h
 * pick entries by their Writer mark, so moving an entry to another mark changes which comparisons
 * see it.
 */
#include "core/writes/records/period_fields.h"

#include "core/writes/post_match.h"

namespace period_fields {

namespace {

using W = record_fields::Writer;
using record_fields::field;

bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return post_match::sameId(a, b);
}

bool sameMoment(const std::optional<DateTime> &a, const std::optional<DateTime> &b)
{
    return post_match::sameMoment(a, b);
}

// A missing amount counts as 0.0, so a shift whose close_amount was never set agrees with one that
// holds 0.0 and is not taken for a change somebody typed.
bool sameMoney(const std::optional<double> &a, const std::optional<double> &b)
{
    return post_match::sameAmount(a.value_or(0.0), b.value_or(0.0));
}

} // namespace

// Only the two notes are Typed here. A day's opening count lives in its cash_drawer_amounts rows,
// not in a member of its own, so a check that must cover the count has to compare those rows
// besides this list. is_closed is given no comparer and is compared by plain ==.
const record_fields::Fields<WorkingDayModel> &dayFields()
{
    using D = WorkingDayModel;
    // The working date is the server's to keep as a date.
    static const record_fields::Fields<WorkingDayModel> list {
        field(QStringLiteral("cash_drawer_id"), &D::cash_drawer_id, W::Made, sameId),
        field(QStringLiteral("opened_station_id"), &D::opened_station_id, W::Made, sameId),
        field(QStringLiteral("outlet_id"), &D::outlet_id, W::Made, sameId),
        field(QStringLiteral("business_branch_id"), &D::business_branch_id, W::Made, sameId),
        field(QStringLiteral("created_by"), &D::created_by, W::Made, post_match::sameText),
        field(QStringLiteral("created_date"), &D::created_date, W::Made, sameMoment),
        field(QStringLiteral("open_note"), &D::open_note, W::Typed, post_match::sameText),
        field(QStringLiteral("close_note"), &D::close_note, W::Typed, post_match::sameText),
        field(QStringLiteral("is_closed"), &D::is_closed, W::Stamped),
        field(QStringLiteral("closed_by"), &D::closed_by, W::Stamped, post_match::sameText),
        field(QStringLiteral("closed_date"), &D::closed_date, W::Stamped, sameMoment),
        field(QStringLiteral("closed_station_id"), &D::closed_station_id, W::Stamped, sameId),
        field(QStringLiteral("last_modified_by"), &D::last_modified_by, W::Stamped, post_match::sameText),
        field(QStringLiteral("last_modified_date"), &D::last_modified_date, W::Stamped, sameMoment),
        field(QStringLiteral("working_date"), &D::working_date, W::Server, sameMoment),
        field(QStringLiteral("working_day_number"), &D::working_day_number, W::Server, post_match::sameText),
        field(QStringLiteral("id"), &D::id, W::Server, sameId),
    };
    return list;
}

// Unlike a day, a shift carries its amounts as Typed members, so comparing the Typed fields covers
// the money too: an edit sent with an open_amount of 150 does not match a held copy that still
// says 100.
const record_fields::Fields<CashierShiftModel> &shiftFields()
{
    using S = CashierShiftModel;
    // The counted cash of a shift's open and close are rows of their own (drawer_check.h countFields); the amounts here
    // are their totals, as the form posts them.
    static const record_fields::Fields<CashierShiftModel> list {
        field(QStringLiteral("working_day_id"), &S::working_day_id, W::Made, sameId),
        field(QStringLiteral("cash_drawer_id"), &S::cash_drawer_id, W::Made, sameId),
        field(QStringLiteral("opened_station_id"), &S::opened_station_id, W::Made, sameId),
        field(QStringLiteral("outlet_id"), &S::outlet_id, W::Made, sameId),
        field(QStringLiteral("created_by"), &S::created_by, W::Made, post_match::sameText),
        field(QStringLiteral("created_date"), &S::created_date, W::Made, sameMoment),
        field(QStringLiteral("open_amount"), &S::open_amount, W::Typed, sameMoney),
        field(QStringLiteral("open_note"), &S::open_note, W::Typed, post_match::sameText),
        field(QStringLiteral("close_amount"), &S::close_amount, W::Typed, sameMoney),
        field(QStringLiteral("close_note"), &S::close_note, W::Typed, post_match::sameText),
        field(QStringLiteral("is_closed"), &S::is_closed, W::Stamped),
        field(QStringLiteral("closed_by"), &S::closed_by, W::Stamped, post_match::sameText),
        field(QStringLiteral("closed_date"), &S::closed_date, W::Stamped, sameMoment),
        field(QStringLiteral("closed_station_id"), &S::closed_station_id, W::Stamped, sameId),
        field(QStringLiteral("working_date"), &S::working_date, W::Server, sameMoment),
        field(QStringLiteral("cashier_shift_number"), &S::cashier_shift_number, W::Server, post_match::sameText),
        field(QStringLiteral("id"), &S::id, W::Server, sameId),
    };
    return list;
}

} // namespace period_fields
