/*
 * Pins how a user's permission text becomes a list of named options. Each table row sets
 * permission_options, or leaves it unset, and the slot either expects JsonError or joins the
 * option names in order into one comparable text. The two record types also go to the base class
 * as codecs, together with the fixture file's name.
 */
#include "core/models/auth_models/user_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <QVariant>

using namespace record_fixture;

// Users and their permissions.
class TstAuthModels : public FixtureTest
{
    Q_OBJECT
public:
    TstAuthModels()
        : FixtureTest("auth_models.json",
            {
                codec<UserModel>("UserModel"),
                codec<PermissionOptionModel>("PermissionOptionModel"),
            })
    {
    }

private Q_SLOTS:
    void permissions_data();
    void permissions();
};

void TstAuthModels::permissions_data()
{
    QTest::addColumn<QVariant>("options"); // invalid: absent
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("names"); // comma-separated, "-" for an absent name

    QTest::newRow("absent") << QVariant() << false << "";
    QTest::newRow("empty list") << QVariant("[]") << false << "";
    // An empty text is no JSON document, so it needs its own case in permissions(); parsed like
    // the others it would fail as the last row does.
    QTest::newRow("empty text counts as none") << QVariant("") << false << "";
    QTest::newRow("two, in order") << QVariant("[{\"option_name\":\"view_report\"},{\"option_name\":\"make_order\"}]")
                                   << false << "view_report,make_order";
    QTest::newRow("letter case kept") << QVariant("[{\"option_name\":\"View_Report\"}]") << false << "View_Report";
    // The entry is kept without its name: "-" proves that one option came back, where "" would
    // mean none.
    QTest::newRow("object without a name") << QVariant("[{\"id\":1}]") << false << "-";
    QTest::newRow("names alone") << QVariant("[\"view_report\"]") << true << "";
    QTest::newRow("an object") << QVariant("{\"option_name\":\"view_report\"}") << true << "";
    QTest::newRow("not JSON") << QVariant("view_report") << true << "";
}

void TstAuthModels::permissions()
{
    QFETCH(QVariant, options);
    QFETCH(bool, throws);
    QFETCH(QString, names);
    UserModel u;
    // An invalid variant must leave the optional unset; toString() on it would give an empty text,
    // which is another row's case.
    if (options.isValid())
        u.permission_options = options.toString();
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(JsonError, u.permissions());
        return;
    }
    QStringList got;
    for (const PermissionOptionModel &p : u.permissions())
        got << p.option_name.value_or(QStringLiteral("-"));
    QCOMPARE(got.join(u','), names);
}

ORLIX_REGISTER_TEST(TstAuthModels)
#include "tst_auth_models.moc"
