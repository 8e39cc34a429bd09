/*
 * Checks what the product records compute and which of their fields reach JSON. The constructor
 * gives the fixture base nine codecs and the name of the fixture file. The table-driven slots
 * cover the display names and the tax override, both worked out from optional texts, where absent
 * and empty can give different results. The remaining slots cover constructor defaults and the
 * working fields, which live in memory and are neither written nor restored by a read.
 */
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_group_model.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/product_models/product_portion_model.h"
#include "core/models/product_models/product_price_model.h"
#include "core/models/product_models/product_printer_model.h"
#include "core/models/product_models/product_tax_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <QVariant>

using namespace record_fixture;

namespace {
// Turns a table cell into an optional field: an invalid QVariant becomes no value, while
// QVariant("") becomes a present, empty text. Without that difference the rows for absent and
// empty would test the same thing.
std::optional<QString> opt(const QVariant &v)
{
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}
} // namespace

// Menus, placements, products and their portions, modifiers, printers, taxes and groups.
class TstProductModels : public FixtureTest
{
    Q_OBJECT
public:
    TstProductModels()
        : FixtureTest("product_models.json",
            {
                codec<MenuModel>("MenuModel"),
                codec<ProductMenuModel>("ProductMenuModel"),
                codec<ProductModel>("ProductModel"),
                codec<ProductPortionModel>("ProductPortionModel"),
                codec<ProductPriceModel>("ProductPriceModel"),
                codec<ProductModifierModel>("ProductModifierModel"),
                codec<ProductPrinterModel>("ProductPrinterModel"),
                codec<ProductTaxModel>("ProductTaxModel"),
                codec<ProductGroupModel>("ProductGroupModel"),
            })
    {
    }

private Q_SLOTS:
    void productNames_data();
    void productNames();
    void productTax_data();
    void productTax();
    void recordsMadeInCodeKeepConstructorDefaults();
    void workingFieldsStayInMemory();
};

void TstProductModels::productNames_data()
{
    QTest::addColumn<QVariant>("code"); // invalid: absent
    QTest::addColumn<QVariant>("nameEn");
    QTest::addColumn<QVariant>("nameKh");
    QTest::addColumn<QString>("expectedEn");
    QTest::addColumn<QString>("expectedKh");

    // The code goes in front of either name, joined by " - ".
    QTest::newRow("code and names") << QVariant("A1") << QVariant("Rice") << QVariant("បាយ") << "A1 - Rice"
                                    << "A1 - បាយ";
    // An empty code is treated like an absent one, so no " - " is left before the name.
    QTest::newRow("empty code") << QVariant("") << QVariant("Rice") << QVariant("បាយ") << "Rice"
                                << "បាយ";
    QTest::newRow("no code") << QVariant() << QVariant("Rice") << QVariant("បាយ") << "Rice"
                             << "បាយ";
    // The two names part here: an absent name gives the code alone, while a present but empty name
    // still gets the separator, hence "A1 - " with its trailing space.
    QTest::newRow("code, no name and an empty name") << QVariant("A1") << QVariant() << QVariant("") << "A1"
                                                     << "A1 - ";
    QTest::newRow("nothing") << QVariant() << QVariant() << QVariant() << ""
                             << "";
}

void TstProductModels::productNames()
{
    QFETCH(QVariant, code);
    QFETCH(QVariant, nameEn);
    QFETCH(QVariant, nameKh);
    QFETCH(QString, expectedEn);
    QFETCH(QString, expectedKh);
    ProductModel p;
    p.product_code = opt(code);
    p.product_name_en = opt(nameEn);
    p.product_name_kh = opt(nameKh);
    QCOMPARE(p.productNameEn(), expectedEn);
    QCOMPARE(p.productNameKh(), expectedKh);
}

// A rate of -1 stands for no override. In the rows that throw, the three zeros are only fillers,
// as the test returns before it looks at them.
void TstProductModels::productTax_data()
{
    QTest::addColumn<QVariant>("text"); // invalid: absent
    QTest::addColumn<bool>("throws");
    QTest::addColumn<double>("tax1");
    QTest::addColumn<double>("tax2");
    QTest::addColumn<double>("tax3");

    QTest::newRow("absent: no override") << QVariant() << false << -1.0 << -1.0 << -1.0;
    QTest::newRow("only tax 1") << QVariant("{\"tax_1_rate\":10}") << false << 10.0 << -1.0 << -1.0;
    // Null and zero are different answers: null gives -1, no override, while 0 is kept as a rate
    // of zero.
    QTest::newRow("null and zero") << QVariant("{\"tax_1_rate\":0.1,\"tax_2_rate\":null,\"tax_3_rate\":0}") << false
                                   << 0.1 << -1.0 << 0.0;
    QTest::newRow("empty object") << QVariant("{}") << false << -1.0 << -1.0 << -1.0;
    // A list is well-formed JSON, but the tax value must be an object.
    QTest::newRow("a list") << QVariant("[]") << true << 0.0 << 0.0 << 0.0;
    QTest::newRow("not JSON") << QVariant("10%") << true << 0.0 << 0.0 << 0.0;
    // An empty text is an error, unlike an absent one, which gives -1 for each rate.
    QTest::newRow("empty text") << QVariant("") << true << 0.0 << 0.0 << 0.0;
    // The text "10" is not converted to a number.
    QTest::newRow("rate as text") << QVariant("{\"tax_1_rate\":\"10\"}") << true << 0.0 << 0.0 << 0.0;
}

void TstProductModels::productTax()
{
    QFETCH(QVariant, text);
    QFETCH(bool, throws);
    QFETCH(double, tax1);
    QFETCH(double, tax2);
    QFETCH(double, tax3);
    ProductModel p;
    p.product_tax_value = opt(text);
    // The tax text is parsed when productTax is called, so the error comes from that call and not
    // from setting the field.
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(JsonError, p.productTax());
        return;
    }
    const ProductTaxModel t = p.productTax();
    // QCOMPARE allows doubles a small relative tolerance, so a rate such as 0.1 need not match to
    // the last bit.
    QCOMPARE(t.tax_1_rate, tax1);
    QCOMPARE(t.tax_2_rate, tax2);
    QCOMPARE(t.tax_3_rate, tax3);
}

void TstProductModels::recordsMadeInCodeKeepConstructorDefaults()
{
    // A node made in code has an empty choice list; one read without "children" has none (see the fixture).
    const ProductModifierModel node;
    // The optional is tested before it is dereferenced; having a list and the list being empty are
    // two separate conditions here.
    QVERIFY(node.children && node.children->empty());
    QCOMPARE(json::dump(node.toJson()["children"]), QStringLiteral("[]"));

    // A sort order starts at 0 and is written as a number, while menu_id and product in the
    // placement below are written as null.
    QCOMPARE(json::dump(MenuModel {}.toJson()["sort_order"]), QStringLiteral("0"));
    QCOMPARE(json::dump(ProductMenuModel {}.toJson()),
        QStringLiteral("{\"menu_id\":null,\"sort_order\":0,\"product\":null}"));
    QCOMPARE(json::dump(ProductGroupModel {}.toJson()["sort_order"]), QStringLiteral("0"));
    // A product made without arguments has every keyed field absent, lists included.
    const Json bare = ProductModel {}.toJson();
    // The loop takes the keys from the record's own output, so a field added to toJson is covered
    // without a change here. The object needs a name because items() refers to it and does not
    // copy it.
    for (const auto &[key, value] : bare.items())
        QVERIFY2(value.is_null(), key.c_str());
}

void TstProductModels::workingFieldsStayInMemory()
{
    // One portion and one modifier with one child are enough to reach a working field at each
    // level: the product, its direct lists and a nested choice.
    ProductModel p = ProductModel::fromJson(
        json::parse(QStringLiteral("{\"id\":7,\"product_portions\":[{\"id\":1}],\"product_modifiers\":[{\"id\":\"g\","
                                   "\"children\":[{\"id\":\"c\"}]}]}")));
    QCOMPARE(p.open_price, 0.0);
    QVERIFY(!p.product_portions->at(0).is_selected);
    QVERIFY(!p.product_modifiers->at(0).children->at(0).is_selected);

    // Each working field gets a value other than its default, so that a field carried through JSON
    // would show up in the checks below.
    p.open_price = 12.5;
    p.product_portions->at(0).is_selected = true;
    p.product_modifiers->at(0).is_selected = true;
    p.product_modifiers->at(0).children->at(0).is_selected = true;
    ProductGroupModel g;
    g.is_selected = true;

    // Searching the dumped text for the key names finds them at any depth, in the product as well
    // as in the group.
    const QString written = json::dump(p.toJson()) + json::dump(g.toJson());
    QVERIFY(!written.contains(QStringLiteral("open_price")));
    QVERIFY(!written.contains(QStringLiteral("is_selected")));

    // A read of the written record starts the working fields afresh: the price of 12.5 is back at
    // 0.0 and the selections are gone, the nested one included.
    const ProductModel copy = ProductModel::fromJson(p.toJson());
    QCOMPARE(copy.open_price, 0.0);
    QVERIFY(!copy.product_portions->at(0).is_selected);
    QVERIFY(!copy.product_modifiers->at(0).is_selected);
    QVERIFY(!copy.product_modifiers->at(0).children->at(0).is_selected);
    QVERIFY(!ProductGroupModel::fromJson(g.toJson()).is_selected);
}

ORLIX_REGISTER_TEST(TstProductModels)
#include "tst_product_models.moc"
