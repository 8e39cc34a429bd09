/*
 * Checks table records, table groups and plan backgrounds against a JSON fixture and against texts
 * written here. The constructor hands the fixture's name and one codec per record type to the base
 * class, and the two slots add what concerns records made in code: their default values and a
 * selection flag that is never written.
 */
#include "core/models/table_models/table_group_model.h"
#include "core/models/table_models/table_model.h"
#include "core/models/table_models/table_plan_background_storage_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>

using namespace record_fixture;

// Tables, table groups and the station's plan backgrounds.
class TstTableModels : public FixtureTest
{
    Q_OBJECT
public:
    TstTableModels()
        : FixtureTest("table_models.json",
            {
                codec<TableModel>("TableModel"),
                codec<TableGroupModel>("TableGroupModel"),
                codec<TablePlanBackgroundStorageModel>("TablePlanBackgroundStorageModel"),
            })
    {
    }

private Q_SLOTS:
    void recordsMadeInCodeKeepDefaults();
    void groupSelectionStaysInMemory();
};

void TstTableModels::recordsMadeInCodeKeepDefaults()
{
    // Defaults here hold for records made in code and for reads alike (the fixture covers the reads).
    QCOMPARE(json::dump(TableModel {}.toJson()), json::dump(TableModel::fromJson(Json::object()).toJson()));
    // The whole text is compared, so a new field, a changed default or another key order in the
    // record breaks this check. Missing tables are written as an empty list, not as null.
    QCOMPARE(json::dump(TableGroupModel {}.toJson()),
        QStringLiteral("{\"id\":null,\"outlet_id\":null,\"table_group_name_en\":null,"
                       "\"table_group_name_kh\":null,\"photo\":null,\"tables\":[]}"));
    QCOMPARE(json::dump(TablePlanBackgroundStorageModel {}.toJson()),
        QStringLiteral("{\"id\":null,\"background\":\"\",\"isNetworkImage\":true}"));
}

void TstTableModels::groupSelectionStaysInMemory()
{
    TableGroupModel g = TableGroupModel::fromJson(json::parse(QStringLiteral("{\"id\":2}")));
    QVERIFY(!g.is_selected);
    QVERIFY(g.tables.empty());
    // Set to true before writing, because the default false could not show whether the flag was
    // lost or kept.
    g.is_selected = true;
    const Json written = g.toJson();
    QVERIFY(!written.contains("is_selected"));
    QVERIFY(!TableGroupModel::fromJson(written).is_selected);
}

ORLIX_REGISTER_TEST(TstTableModels)
#include "tst_table_models.moc"
