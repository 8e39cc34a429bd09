/*
 * Checks how the settings records turn into JSON and back, and how a payment type's room text is
 * parsed into a list. The constructor gives the base class a fixture file name and the codecs, and
 * the slots add cases built in code. Two of the slots are table driven: Qt Test runs the function
 * ending in _data first, then calls the slot of the same name once for each row. Each slot call
 * builds its own records, so no case depends on another.
 */
#include "core/models/setting_models/config_data_model.h"
#include "core/models/setting_models/currency_model.h"
#include "core/models/setting_models/discount_code_model.h"
#include "core/models/setting_models/hour_time_charge_model.h"
#include "core/models/setting_models/language_model.h"
#include "core/models/setting_models/machine_setting_model.h"
#include "core/models/setting_models/payment_type_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"
#include "core/models/setting_models/predefine_payment_amount_model.h"
#include "core/models/setting_models/price_rule_model.h"
#include "core/models/setting_models/printer_model.h"
#include "core/models/setting_models/setting_model.h"
#include "core/models/setting_models/sort_order_model.h"
#include "core/models/setting_models/system_feature_model.h"
#include "core/models/setting_models/tax_configuration_model.h"
#include "core/models/setting_models/tax_rule_model.h"
#include "core/models/setting_models/unit_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <QVariant>

using namespace record_fixture;

// Tax rule and rates, currencies, payment types, settings, printers, discounts and the other lookups.
class TstSettingModels : public FixtureTest
{
    Q_OBJECT
public:
    // PopupMenuItemModel and SortOrderModel are not in this codec list; in this class their JSON
    // is checked only by the rows of the defaults table below.
    TstSettingModels()
        : FixtureTest("setting_models.json",
            {
                codec<TaxRuleModel>("TaxRuleModel"),
                codec<TaxConfigurationModel>("TaxConfigurationModel"),
                codec<CurrencyModel>("CurrencyModel"),
                codec<PaymentTypeModel>("PaymentTypeModel"),
                codec<RoomModel>("RoomModel"),
                codec<SettingModel>("SettingModel"),
                codec<PriceRuleModel>("PriceRuleModel"),
                codec<PrinterModel>("PrinterModel"),
                codec<DiscountCodeModel>("DiscountCodeModel"),
                codec<HourTimeChargeModel>("HourTimeChargeModel"),
                codec<PredefinePaymentAmountModel>("PredefinePaymentAmountModel"),
                codec<UnitModel>("UnitModel"),
                codec<ConfigDataModel>("ConfigDataModel"),
                codec<MachineSettingModel>("MachineSettingModel"),
                codec<SystemFeatureModel>("SystemFeatureModel"),
                codec<LanguageModel>("LanguageModel"),
            })
    {
    }

private Q_SLOTS:
    void recordsMadeInCodeKeepConstructorDefaults_data();
    void recordsMadeInCodeKeepConstructorDefaults();
    void roomList_data();
    void roomList();
    void discountCodeDialogFieldsStayInMemory();
};

void TstSettingModels::recordsMadeInCodeKeepConstructorDefaults_data()
{
    // Every row must supply its values in the order of these columns. Plain string literals are
    // stored as QString by Qt Test, so they fit the column type.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");

    // The tax rule before the settings load: the defaults true, true, true, true, false, false, true, true, true.
    QTest::newRow("tax rule") << json::dump(TaxRuleModel {}.toJson())
                              << "{\"tax_1_name\":null,\"tax_2_name\":null,\"tax_3_name\":null,"
                                 "\"calc_tax_1_after_discount\":true,\"calc_tax_2_after_discount\":true,"
                                 "\"calc_tax_2_after_adding_tax_1\":true,"
                                 "\"calc_tax_2_taxable_rate_after_adding_tax_1\":true,"
                                 "\"calc_tax_3_taxable_rate_after_adding_tax_1\":false,"
                                 "\"calc_tax_3_taxable_rate_after_adding_tax_2\":false,"
                                 "\"calc_tax_3_after_discount\":true,\"calc_tax_3_after_adding_tax_1\":true,"
                                 "\"calc_tax_3_after_adding_tax_2\":true}";
    // A station without a tax row: no tax, everything taxable.
    QTest::newRow("tax configuration")
        << json::dump(TaxConfigurationModel {}.toJson())
        << "{\"station_id\":null,\"tax_1_rate\":0.0,\"tax_1_taxable_rate\":1.0,\"tax_2_rate\":0.0,"
           "\"tax_2_taxable_rate\":1.0,\"tax_3_rate\":0.0,\"tax_3_taxable_rate\":1.0}";
    // is_credit and is_allow_zero start as false, while the other flags, such as is_foc and
    // is_single_payment, start as null. The exact text match keeps "not set" apart from "no".
    QTest::newRow("payment type") << json::dump(PaymentTypeModel {}.toJson())
                                  << "{\"id\":null,\"currency_id\":null,\"payment_type_name_en\":null,"
                                     "\"payment_type_name_kh\":null,\"photo\":null,\"sort_order\":null,\"note\":null,"
                                     "\"is_credit\":false,\"is_foc\":null,\"is_allow_zero\":false,"
                                     "\"payment_type_group\":null,\"is_single_payment\":null,\"room_numbers\":null,"
                                     "\"is_expense_payment_type\":null,\"manual_payment_fee\":null,"
                                     "\"allow_change\":null,\"payment_fee\":null}";
    // The id starts at 0 here, not null as in the payment type, and the discount type is already
    // Percent before anything is set.
    QTest::newRow("discount code") << json::dump(DiscountCodeModel {}.toJson())
                                   << "{\"id\":0,\"discount_code\":null,\"discount_value\":null,"
                                      "\"discount_type\":\"Percent\"}";
    QTest::newRow("quick-pay amount") << json::dump(PredefinePaymentAmountModel {}.toJson())
                                      << "{\"id\":null,\"predefine_value\":null,\"payment_type_id\":null,"
                                         "\"currency_id\":null,\"sort_order\":0}";
    // Expects a record made in code to equal one read from an empty object. Neither side is a
    // literal, so this row holds the two paths together but does not pin the values themselves: a
    // default changed on both paths would still pass.
    QTest::newRow("currency of a failed lookup")
        << json::dump(CurrencyModel {}.toJson()) << json::dump(CurrencyModel::fromJson(Json::object()).toJson());
    // The icon code is given in hex and written as a decimal number: 0xe5cd is 58829. The key
    // names are matched exactly as spelled in the expected text.
    QTest::newRow("window menu entry") << json::dump(
        PopupMenuItemModel { 0xe5cd, true, QStringLiteral("exit") }.toJson())
                                       << "{\"iconCode\":58829,\"isVisable\":true,\"key\":\"exit\"}";
    // With nothing passed in, the icon code is written as 0, while the flag and the key are null.
    QTest::newRow("window menu entry, bare")
        << json::dump(PopupMenuItemModel {}.toJson()) << "{\"iconCode\":0,\"isVisable\":null,\"key\":null}";
    QTest::newRow("receipt sort choice") << json::dump(
        SortOrderModel { QStringLiteral("Number"), QStringLiteral("document_number asc") }.toJson())
                                         << "{\"label\":\"Number\",\"value\":\"document_number asc\"}";
}

void TstSettingModels::recordsMadeInCodeKeepConstructorDefaults()
{
    // QFETCH looks a column up by the variable's name and type, so both must agree with addColumn
    // in the data function.
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

void TstSettingModels::roomList_data()
{
    // A QVariant lets the table tell a field that was never set from one that holds empty text;
    // both cases appear below.
    QTest::addColumn<QVariant>("roomNumbers"); // invalid: absent
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("rooms"); // room_number:sort_order, comma-separated

    QTest::newRow("absent") << QVariant() << false << "";
    QTest::newRow("empty list") << QVariant("[]") << false << "";
    // Empty text is not a valid JSON document, yet it must give an empty list, unlike the other
    // unparsable text in the last row, which must throw.
    QTest::newRow("empty text counts as no rooms") << QVariant("") << false << "";
    QTest::newRow("one room") << QVariant("[{\"room_number\":\"101\",\"sort_order\":1}]") << false << "101:1";
    // Room 205 comes first in the text and must stay first, so the list is not sorted by room
    // number. The second room has no sort_order, which shows as a dash: "101:-".
    QTest::newRow("array order kept") << QVariant(
        "[{\"room_number\":\"205\",\"sort_order\":2},{\"room_number\":\"101\"}]")
                                      << false << "205:2,101:-";
    // Valid JSON is not enough: the outermost value must be an array, even when there is a single
    // room.
    QTest::newRow("an object") << QVariant("{\"room_number\":\"101\"}") << true << "";
    // The array is right but its elements are not objects, so reading them as rooms must throw.
    QTest::newRow("numbers") << QVariant("[101,102]") << true << "";
    // A room number must be JSON text; the number 101 is rejected, not converted to "101".
    QTest::newRow("numeric room number") << QVariant("[{\"room_number\":101}]") << true << "";
    QTest::newRow("not JSON") << QVariant("101,102") << true << "";
}

void TstSettingModels::roomList()
{
    QFETCH(QVariant, roomNumbers);
    QFETCH(bool, throws);
    QFETCH(QString, rooms);
    PaymentTypeModel p;
    // isValid is true for empty text, so that row does assign an empty string. Only the absent row
    // leaves room_numbers at its null default.
    if (roomNumbers.isValid())
        p.room_numbers = roomNumbers.toString();
    if (throws) {
        // The assignment above sits outside this check, so the error has to come from roomList
        // itself, and it must be a JsonError. The return that follows skips the list comparison,
        // which has no meaning for these rows.
        QVERIFY_THROWS_EXCEPTION(JsonError, p.roomList());
        return;
    }
    QStringList got;
    // Builds one "number:order" entry per room, with a dash for a missing part, so room 205 with
    // order 2 becomes "205:2". With no rooms the joined text is empty, which matches the empty
    // expectation.
    for (const RoomModel &r : p.roomList())
        got << r.room_number.value_or(QStringLiteral("-")) + u':'
                + (r.sort_order ? QString::number(*r.sort_order) : QStringLiteral("-"));
    QCOMPARE(got.join(u','), rooms);
}

void TstSettingModels::discountCodeDialogFieldsStayInMemory()
{
    DiscountCodeModel d;
    QVERIFY(!d.is_selected);
    QCOMPARE(d.sort_index, 1);
    // Both fields are moved off their defaults, true instead of false and 0 instead of 1.
    // Otherwise the checks on the copy could not tell a value that was carried over from a fresh
    // default.
    d.is_selected = true;
    d.sort_index = 0;
    const Json written = d.toJson();
    QVERIFY(!written.contains("is_selected"));
    QVERIFY(!written.contains("sort_index"));
    // Reading back what was written must restore the defaults, so a copy made through JSON loses
    // the selection and returns to sort_index 1.
    const DiscountCodeModel copy = DiscountCodeModel::fromJson(written);
    QVERIFY(!copy.is_selected);
    QCOMPARE(copy.sort_index, 1);
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, and it must come after the class definition.
ORLIX_REGISTER_TEST(TstSettingModels)
#include "tst_setting_models.moc"
