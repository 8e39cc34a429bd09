/*
 * Checks the defaults of the organisation records and the joining of a branch's two phone numbers.
 * The constructor gives the fixture base the codecs of the three records. QTest runs phoneNumber
 * once for each row built by phoneNumber_data, and the last slot compares records made in code
 * with records read from an empty object.
 */
#include "core/models/organisation_models/business_branch_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <QVariant>

using namespace record_fixture;

// The business branch, its outlets and their stations.
class TstOrganisationModels : public FixtureTest
{
    Q_OBJECT
public:
    TstOrganisationModels()
        : FixtureTest("organisation_models.json",
            {
                codec<BusinessBranchModel>("BusinessBranchModel"),
                codec<OutletModel>("OutletModel"),
                codec<StationModel>("StationModel"),
            })
    {
    }

private Q_SLOTS:
    void phoneNumber_data();
    void phoneNumber();
    void recordsMadeInCodeKeepDefaults();
};

void TstOrganisationModels::phoneNumber_data()
{
    QTest::addColumn<QVariant>("phone1"); // invalid: absent
    QTest::addColumn<QVariant>("phone2");
    QTest::addColumn<QString>("expected");

    // Two numbers are joined by a space, one backslash and a space; the doubled backslash is only
    // the C++ escape.
    QTest::newRow("both") << QVariant("012 345 678") << QVariant("098 765 432") << "012 345 678 \\ 098 765 432";
    QTest::newRow("first absent") << QVariant() << QVariant("098") << "098";
    // An empty number counts as absent, so no separator is left in front of "098".
    QTest::newRow("first empty") << QVariant("") << QVariant("098") << "098";
    QTest::newRow("second absent") << QVariant("012") << QVariant() << "012";
    QTest::newRow("second empty") << QVariant("012") << QVariant("") << "012";
    QTest::newRow("both absent") << QVariant() << QVariant() << "";
    QTest::newRow("both empty") << QVariant("") << QVariant("") << "";
}

void TstOrganisationModels::phoneNumber()
{
    QFETCH(QVariant, phone1);
    QFETCH(QVariant, phone2);
    QFETCH(QString, expected);
    BusinessBranchModel b;
    // An invalid QVariant leaves the field as constructed, while QVariant("") sets it to an empty
    // text, which keeps absent and empty as separate cases.
    if (phone1.isValid())
        b.phone_1 = phone1.toString();
    if (phone2.isValid())
        b.phone_2 = phone2.toString();
    QCOMPARE(b.phoneNumber(), expected);
}

void TstOrganisationModels::recordsMadeInCodeKeepDefaults()
{
    // The same defaults as a read of {} (the fixture), as the loader's blank outlet and station rely on.
    QCOMPARE(json::dump(StationModel {}.toJson()), json::dump(StationModel::fromJson(Json::object()).toJson()));
    // Comparing the dumps covers every key the record writes in one check.
    QCOMPARE(json::dump(OutletModel {}.toJson()), json::dump(OutletModel::fromJson(Json::object()).toJson()));
    const StationModel s;
    // Of these flags only status starts true; is_order_station starts with no value, which is not
    // the same as false.
    QVERIFY(s.status && !s.is_deleted && !s.is_already_config && !s.order_station_allow_payment && !s.is_terminal_pos
        && !s.is_order_station.has_value());
}

ORLIX_REGISTER_TEST(TstOrganisationModels)
#include "tst_organisation_models.moc"
