/*
 * Checks how a note record starts out, is written to JSON and is read back. The constructor hands
 * the fixture base a fixture name and two record codecs, while the slots cover values given by the
 * note's constructor and a field kept out of the JSON. Each slot installs a FakeClock through
 * ScopedClock before it makes a note, since a new note takes its created_date from the clock.
 */
#include "core/models/clock.h"
#include "core/models/note_models/category_note_model.h"
#include "core/models/note_models/note_model.h"
#include "fake_clock.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>

using namespace record_fixture;

// Notes and note categories.
class TstNoteModels : public FixtureTest
{
    Q_OBJECT
public:
    TstNoteModels()
        : FixtureTest("note_models.json",
            {
                codec<NoteModel>("NoteModel"),
                codec<CategoryNoteModel>("CategoryNoteModel"),
            })
    {
    }

private Q_SLOTS:
    void constructedNoteIsReadyToSave();
    void readerDoesNotKeepConstructorDefaults();
};

void TstNoteModels::constructedNoteIsReadyToSave()
{
    FakeClock clock(DateTime::local(2026, 2, 3, 18, 45, 12, 250));
    ScopedClock scope(&clock);
    NoteModel n;
    n.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
    n.category_note_id = 11;
    n.note = QStringLiteral("Special soup");
    n.product_id = 42;
    n.is_selected = true;
    // note_id, status and created_date were not set above, so their values here come from the
    // constructor; the clock's 250 milliseconds appear as ".250".
    QCOMPARE(json::dump(n.toJson()),
        QStringLiteral("{\"id\":\"00000000-0000-0000-0000-000000000000\",\"note_id\":0,\"category_note_id\":11,"
                       "\"note\":\"Special soup\",\"product_id\":42,\"is_predefine_note\":false,\"status\":true,"
                       "\"created_date\":\"2026-02-03T18:45:12.250\"}"));
    // The selection is lost in a copy made through JSON.
    QVERIFY(!NoteModel::fromJson(n.toJson()).is_selected);
}

void TstNoteModels::readerDoesNotKeepConstructorDefaults()
{
    FakeClock clock;
    ScopedClock scope(&clock);
    const NoteModel n = NoteModel::fromJson(Json::object());
    // A new note has status true, yet a read of {} must not leave it so.
    QVERIFY(!n.note_id && !n.status && !n.created_date && !n.is_predefine_note);
    QVERIFY(!n.is_selected);
}

ORLIX_REGISTER_TEST(TstNoteModels)
#include "tst_note_models.moc"
