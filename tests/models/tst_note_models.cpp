#include "core/models/clock.h"
#include "core/models/note_models/category_note_model.h"
#include "core/models/note_models/note_model.h"
#include "fake_clock.h"
#include "reference_fixtures/record_fixture.h"

#include <QTest>

using namespace record_fixture;

namespace {
const Codecs &codecs()
{
    static const Codecs c = {
        codec<NoteModel>("NoteModel"),
        codec<CategoryNoteModel>("CategoryNoteModel"),
    };
    return c;
}

const Json &fixture()
{
    static const Json f = load("note_models.json");
    return f;
}
} // namespace

// Notes and note categories.
class TstNoteModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRecordHasAFixture() { checkCoverage(fixture(), codecs()); }
    void roundTrip_data()
    {
        addRoundTripColumns();
        addRoundTripRows(fixture());
    }
    void roundTrip() { checkRoundTrip(codecs()); }
    void malformed_data()
    {
        addMalformedColumns();
        addMalformedRows(fixture());
    }
    void malformed() { checkMalformed(codecs()); }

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
    QVERIFY(!n.note_id && !n.status && !n.created_date && !n.is_predefine_note);
    QVERIFY(!n.is_selected);
}

QTEST_GUILESS_MAIN(TstNoteModels)
#include "tst_note_models.moc"
