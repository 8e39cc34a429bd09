/*
 * Checks the records of working days, cashier shifts and cash drawer amounts: how they are read
 * from JSON, what they write back and which input they refuse. Two tables, one of records with
 * their constructor defaults and one of refused texts, go to the base class together with a
 * fixture file. The slots below cover what those tables do not spell out, such as fields kept in
 * memory only, differing key names, integer against floating-point numbers, and amounts that are
 * infinite or NaN. JSON in single quotes keeps the texts readable.
 */
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/models/working_period_models/cash_drawer_amount_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "core/models/working_period_models/check_working_day_model.h"
#include "core/models/working_period_models/shift_model.h"
#include "core/models/working_period_models/transaction_model.h"
#include "core/models/working_period_models/working_day_model.h"
#include "fixtures/record_test.h"
#include "test_registry.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace record_checks;

namespace {
// Lists each record type under the name that the refusals and fixture lookups use. The defaults
// are the values a record has when made in code; types without them are listed by name alone.
std::vector<Record> records()
{
    // No reader default in this family: a missing key or a null gives null, even where the constructor fills a
    // date (the clock's 2026-01-15 09:30), a flag or a list.
    return {
        record<WorkingDayModel>("WorkingDayModel",
            { .defaults = "{'created_date':'2026-01-15T09:30:00.000','is_deleted':false,'status':true,"
                          "'working_date':'2026-01-15T09:30:00.000','is_closed':false,"
                          "'last_modified_date':'2026-01-15T09:30:00.000','total_cashier_shifts':0,"
                          "'cashier_shifts':[],'cash_drawer_amounts':[]}" }),
        record<CashierShiftModel>("CashierShiftModel",
            { .defaults = "{'created_date':'2026-01-15T09:30:00.000','is_deleted':false,'status':true,"
                          "'is_closed':false}" }),
        record<CashDrawerAmountModel>("CashDrawerAmountModel",
            { .defaults = "{'created_date':'2026-01-15T09:30:00.000',"
                          "'last_modified_date':'2026-01-15T09:30:00.000','is_deleted':false,'status':true,"
                          "'amount':0.0,'base_currency_amount':0.0,'multiplier_value':1}" }),
        record<CashDrawerAmountInfoModel>("CashDrawerAmountInfoModel",
            { .defaults = "{'created_date':'2026-01-15T09:30:00.000',"
                          "'deleted_date':'2026-01-15T09:30:00.000'}" }),
        record<CheckWorkingDayModel>("CheckWorkingDayModel"),
        record<ShiftModel>("ShiftModel"),
        record<TransactionModel>("TransactionModel"),
    };
}

// Texts a reader must refuse.
std::vector<Refusal> refusals()
{
    // Each entry is a label, the record's name and the text to refuse. Kinds are strict: 2.0 is no
    // integer although it is whole, 0 is no flag, and an empty text is no date. A bad field in a
    // nested shift, amount or day refuses the outer record as well, so no half-read day gets
    // through.
    return {
        { "day from a list", "WorkingDayModel", "[]" },
        { "day from text", "WorkingDayModel", "'day'" },
        { "day from null", "WorkingDayModel", "null" },
        { "total_cashier_shifts 2.0", "WorkingDayModel", "{'total_cashier_shifts':2.0}" },
        { "shift inside a day has a bad amount", "WorkingDayModel", "{'cashier_shifts':[{'open_amount':'100'}]}" },
        { "amount inside a day has multiplier 1.0", "WorkingDayModel",
            "{'cash_drawer_amounts':[{'multiplier_value':1.0}]}" },
        { "shift created_date as a number", "CashierShiftModel", "{'created_date':1768469400}" },
        { "shift closed_date with month 13", "CashierShiftModel", "{'closed_date':'2026-13-01T00:00:00'}" },
        { "amount currency_id 2.0", "CashDrawerAmountModel", "{'currency_id':2.0}" },
        { "amount is_deleted 0", "CashDrawerAmountModel", "{'is_deleted':0}" },
        { "info allow_edit text", "CashDrawerAmountInfoModel", "{'allow_edit':'true'}" },
        { "info deleted_date empty text", "CashDrawerAmountInfoModel", "{'deleted_date':''}" },
        { "check with a shift list", "CheckWorkingDayModel", "{'cashier_shift':[]}" },
        { "check with a bad nested day", "CheckWorkingDayModel", "{'working_day':{'status':'yes'}}" },
        { "shift id as text", "ShiftModel", "{'id':'1'}" },
        { "transaction value as a number", "TransactionModel", "{'value':12.5}" },
    };
}
} // namespace

class TstWorkingPeriodModels : public RecordTest
{
    Q_OBJECT
public:
    // QFINDTESTDATA stays in this source file because Qt also searches for the data relative to
    // the file in which the macro is expanded.
    TstWorkingPeriodModels() : RecordTest(QFINDTESTDATA("fixtures/working_period_records.json"), records(), refusals())
    {
    }

private Q_SLOTS:
    void localFieldsAreNotSerialised();
    void openingStationKeysDifferByRecord();
    void numbersKeepTheirKind();
    void checkWorkingDayReplyWithoutShift();
    void nonFiniteAmountsAreNeverWritten();
};

void TstWorkingPeriodModels::localFieldsAreNotSerialised()
{
    CashDrawerAmountModel amount;
    amount.amount_text = QStringLiteral("12.5");
    amount.amount = 12.5;
    // Neither value is the constructor's default of 1. The 0 matters most, since a reader that
    // took 0 for missing would bring back 1.
    for (int multiplier : { -1, 0 }) {
        amount.multiplier_value = multiplier;
        const Json written = amount.toJson();
        QVERIFY(!written.contains("amount_text"));
        const CashDrawerAmountModel copy = CashDrawerAmountModel::fromJson(written);
        QCOMPARE(copy.multiplier_value, std::optional<int>(multiplier));
        QCOMPARE(copy.amount, std::optional<double>(12.5));
        // The amount itself survived the round trip, yet its typed text is empty again; code that
        // needs the text must rebuild it after a read.
        QCOMPARE(copy.amount_text, QString());
    }
    // A typed amount_text in the JSON is ignored too.
    QCOMPARE(CashDrawerAmountModel::fromJson(jq("{'amount_text':'99'}")).amount_text, QString());

    // The amount is the integer 5, and old_amount is expected to be 0.0, so reading does not copy
    // the amount into it.
    CashDrawerAmountInfoModel row = CashDrawerAmountInfoModel::fromJson(jq("{'title':'Cash In','amount':5}"));
    QCOMPARE(row.old_amount, 0.0);
    // The constructor fills both dates from the clock, but a read record has to leave them empty
    // when the keys are missing.
    QVERIFY(!row.created_date && !row.deleted_date);
    row.old_amount = 5.0;
    const Json written = row.toJson();
    QVERIFY(!written.contains("old_amount"));
    QCOMPARE(CashDrawerAmountInfoModel::fromJson(written).old_amount, 0.0);
}

void TstWorkingPeriodModels::openingStationKeysDifferByRecord()
{
    // The same JSON is given to both record types to show that only the shift picks up these keys.
    const Json j = jq("{'opened_station_name_en':'Bar','opened_station_name_kh':'បារ'}");
    const WorkingDayModel day = WorkingDayModel::fromJson(j);
    // The day's members and keys are spelt opended, so the names under opened are dropped on
    // reading and do not return on writing.
    QVERIFY(!day.opended_station_name_en && !day.opended_station_name_kh);
    QVERIFY(!day.toJson().contains("opened_station_name_en"));

    const CashierShiftModel shift = CashierShiftModel::fromJson(j);
    QCOMPARE(shift.opened_station_name_en, std::optional<QString>(QStringLiteral("Bar")));
    QCOMPARE(shift.opened_station_name_kh, std::optional<QString>(QStringLiteral("បារ")));

    // Shows the key a day does read. Changing the spelling on one side alone would silently lose
    // the station name, because an unknown key raises no error.
    const WorkingDayModel misspelt = WorkingDayModel::fromJson(jq("{'opended_station_name_en':'Bar'}"));
    QCOMPARE(misspelt.opended_station_name_en, std::optional<QString>(QStringLiteral("Bar")));
}

void TstWorkingPeriodModels::numbersKeepTheirKind()
{
    // Whole numbers are given for fields that hold doubles. They are accepted, and 100 has to be
    // written back as 100.0, not as 100.
    const CashierShiftModel shift = CashierShiftModel::fromJson(jq("{'open_amount':100,'close_amount':-3}"));
    QCOMPARE(shift.open_amount, std::optional<double>(100.0));
    const Json written = shift.toJson();
    QVERIFY(written.at("open_amount").is_number_float());
    QCOMPARE(json::dumpStd(written.at("open_amount")), std::string("100.0"));
    QCOMPARE(json::dumpStd(written.at("close_amount")), std::string("-3.0"));

    const WorkingDayModel day = WorkingDayModel::fromJson(jq("{'total_cashier_shifts':2}"));
    QCOMPARE(day.total_cashier_shifts, std::optional<int>(2));
    // The opposite rule for a count: 2 stays an integer, and the refusals above show that 2.0 is
    // not accepted for it.
    QVERIFY(day.toJson().at("total_cashier_shifts").is_number_integer());
}

void TstWorkingPeriodModels::checkWorkingDayReplyWithoutShift()
{
    // The full day from the fixture serves as input and as expected output, so its text must
    // survive reading and writing unchanged.
    const Json &fullDay = fixture("WorkingDayModel");
    Json reply = Json::object();
    reply["working_day"] = fullDay;
    const CheckWorkingDayModel check = CheckWorkingDayModel::fromJson(reply);
    // The reply has no cashier_shift key at all. It is read as no shift, and the last check
    // expects the key to be written as an explicit null.
    QVERIFY(!check.cashier_shift);
    // Has to come before the lines that follow the pointer-like member; QVERIFY leaves the test on
    // failure, so an empty day is not dereferenced.
    QVERIFY(check.working_day);
    QCOMPARE(check.working_day->cashier_shifts->size(), size_t(1));
    QCOMPARE(json::dump(check.working_day->toJson()), json::dump(fullDay));
    QVERIFY(check.toJson().at("cashier_shift").is_null());
}

void TstWorkingPeriodModels::nonFiniteAmountsAreNeverWritten()
{
    // Amounts computed elsewhere from a rate of 0 (x / 0) must not reach the server as NaN or Infinity.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");

    CashDrawerAmountModel amount;
    // A rate of 0 is finite and must be written as 0.0. Only the results of dividing by it turn
    // into null.
    amount.exchange_rate = 0.0;
    amount.amount = inf;
    amount.base_currency_amount = nan;
    const Json a = amount.toJson();
    // Null here, unlike the payment summary for the customer display, which writes 0.0 for the
    // same kind of input.
    QVERIFY(a.at("amount").is_null());
    QVERIFY(a.at("base_currency_amount").is_null());
    QCOMPARE(json::dumpStd(a.at("exchange_rate")), std::string("0.0"));

    CashDrawerAmountInfoModel row;
    // Negative infinity is covered as well, so a check against positive infinity alone would not
    // pass.
    row.base_currency_amount = -inf;
    row.exchange_rate = nan;
    const Json r = row.toJson();
    QVERIFY(r.at("base_currency_amount").is_null() && r.at("exchange_rate").is_null());

    CashierShiftModel shift;
    shift.close_amount = nan;
    QVERIFY(shift.toJson().at("close_amount").is_null());

    for (const Json &j : { a, r, shift.toJson() }) {
        const std::string text = json::dumpStd(j);
        // The search runs over the whole text, keys included, so a future key containing either
        // piece of text would fail here too.
        QVERIFY(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos);
        // Catches a number that is still non-finite in the JSON value but was turned into null
        // when dumped: parsed back it is null, which differs from the number.
        QVERIFY(json::parse(text) == j);
    }
}

ORLIX_REGISTER_TEST(TstWorkingPeriodModels)
#include "tst_working_period_models.moc"
