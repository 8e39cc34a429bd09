/*
 * Pins the JSON form of four sale records. The constructor hands a fixture file name and a list of
 * codecs to the base class, while the two slots cover what needs objects built or changed in code:
 * default values, and a flag that must stay out of the JSON. The slots share no state, so they can
 * run in either order.
 */
#include "core/models/sale_models/sale_product_report_model.h"
#include "core/models/sale_models/sale_product_status_model.h"
#include "core/models/sale_models/sale_status_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>

using namespace record_fixture;

// Statuses, sale types and report rows of the sale family.
class TstSaleModelsReference : public FixtureTest
{
    Q_OBJECT
public:
    TstSaleModelsReference()
        : FixtureTest("sale_models.json",
            {
                codec<SaleStatusModel>("SaleStatusModel"),
                codec<SaleProductStatusModel>("SaleProductStatusModel"),
                codec<SaleTypeModel>("SaleTypeModel"),
                codec<SaleProductReportModel>("SaleProductReportModel"),
            })
    {
    }

private Q_SLOTS:
    void recordsMadeInCodeKeepConstructorDefaults();
    void saleTypeSelectionStaysInMemory();
};

// Whole dumped strings are compared, so key order, null against zero and 1.0 against 1 all count.
// In the report row, for example, quantity starts at 1.0 but the amounts at 0.0. A field added,
// renamed or moved in toJson needs the same change here.
void TstSaleModelsReference::recordsMadeInCodeKeepConstructorDefaults()
{
    // Only records made in code have these defaults; the reader gives absent (see the fixture).
    QCOMPARE(json::dump(SaleProductReportModel {}.toJson()),
        QStringLiteral("{\"product_id\":null,\"product_group_en\":null,\"product_group_kh\":null,"
                       "\"product_category_en\":null,\"product_category_kh\":null,\"product_name_en\":null,"
                       "\"product_name_kh\":null,\"revenue_group_name\":null,\"is_free\":false,"
                       "\"portion_name\":null,\"quantity\":1.0,\"total_amount\":0.0,\"sub_total\":0.0,"
                       "\"total_tax_1_amount\":0.0,\"total_tax_2_amount\":0.0,\"total_tax_3_amount\":0.0,"
                       "\"sale_discount_amount\":0.0,\"sale_product_discount_amount\":0.0,"
                       "\"total_discount_amount\":0.0}"));
    // Only sort_order starts with a value, 0; the other fields stay null until set.
    QCOMPARE(json::dump(SaleTypeModel {}.toJson()),
        QStringLiteral("{\"id\":null,\"sale_type_name\":null,\"is_order_use_table\":null,\"sort_order\":0,"
                       "\"color\":null}"));
    QCOMPARE(json::dump(SaleStatusModel {}.toJson()),
        QStringLiteral("{\"id\":null,\"status_name\":null,\"background\":null,\"foreground\":null,"
                       "\"is_active_order\":null,\"priority\":null,\"is_sale_lock\":null}"));
}

void TstSaleModelsReference::saleTypeSelectionStaysInMemory()
{
    SaleTypeModel t = SaleTypeModel::fromJson(json::parse(QStringLiteral("{\"sale_type_name\":\"Delivery\"}")));
    QVERIFY(!t.is_selected);
    // Must be true here: left at false, the last check would pass even if the flag were written
    // and read back.
    t.is_selected = true;
    const Json written = t.toJson();
    QVERIFY(!written.contains("is_selected"));
    QVERIFY(!SaleTypeModel::fromJson(written).is_selected);
}

ORLIX_REGISTER_TEST(TstSaleModelsReference)
#include "tst_sale_models_reference.moc"
