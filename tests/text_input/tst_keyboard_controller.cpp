/*
 * Drives the on-screen keyboard's controller without real widgets and checks the text that
 * results. A data table gives a start text, a string of key tokens and the expected outcome;
 * press() turns each token into a controller call, looking positions up in the layout active at
 * that moment. Other tests check the layout tables, the language and shift state, and how the
 * sheet is opened and closed through a fake Ui that records its arguments. The controller pointer
 * is shared by the tests: init() takes it from the registry and cleanup() empties the registry, so
 * language and shift do not leak from one data row to the next.
 */
#include "core/app/registry.h"
#include "core/controllers/keyboard_controllers/keyboard_controller.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "fake_ui.h"
#include "models/test_registry.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Spells Khmer text as code points, so that combining signs stay readable in the tables and their
// order is explicit. The points used here each become one UTF-16 unit.
QString cps(std::initializer_list<char32_t> points)
{
    QString s;
    for (char32_t p : points)
        s += QString::fromUcs4(&p, 1);
    return s;
}
} // namespace

// The registry holds the controller; c is a plain pointer that is valid only between init() and
// cleanup().
class TstKeyboardController : public QObject
{
    Q_OBJECT

    KeyboardController *c = nullptr;

    // Presses one token: "rRkK" is the key at row R, index K of the layout drawn now ("nRkK" of the
    // numeric rows); LANG is the control's language key; CLEAR the red cross.
    void press(const QString &token)
    {
        // Rows and indexes count from 0 and may have several digits: "r3k11" is captured as "r",
        // "3" and "11". The anchors keep a word such as "CLEAR" from matching in part.
        static const QRegularExpression pos(QStringLiteral("^([rn])(\\d+)k(\\d+)$"));
        const auto m = pos.match(token);
        if (m.hasMatch()) {
            // The layout is fetched for each token, so a position after LANG or SHIFT refers to
            // the new layout: "LANG r2k0" types U+1786, but "LANG SHIFT r2k0" types U+1788.
            const KeyboardLayout &layout = c->activeLayout(m.captured(1) == QLatin1String("n"));
            const int row = m.captured(2).toInt();
            const int index = m.captured(3).toInt();
            // The row is tested first because layout.at(row) needs a valid row. A failure here
            // returns from press() only: the test is marked as failed, but the caller's loop goes
            // on with the next token.
            QVERIFY2(row < layout.size() && index < layout.at(row).size(), qPrintable(token));
            c->onKeyPress(layout.at(row).at(index));
        } else if (token == QLatin1String("LANG")) {
            c->onSwitchLanguage();
        } else if (token == QLatin1String("CLEAR")) {
            c->onClear();
        } else if (token == QLatin1String("SHIFT")) {
            c->onKeyPress(KeyboardKey::actionKey(KeyboardKey::Action::Shift));
        } else if (token == QLatin1String("BS")) {
            c->onKeyPress(KeyboardKey::actionKey(KeyboardKey::Action::Backspace));
        } else if (token == QLatin1String("RET")) {
            c->onKeyPress(KeyboardKey::actionKey(KeyboardKey::Action::Return));
        } else if (token == QLatin1String("SPACE")) {
            c->onKeyPress(KeyboardKey::actionKey(KeyboardKey::Action::Space));
        } else {
            // A misspelt token must fail the test; skipped silently, it could leave a row passing
            // without the key it was meant to press.
            QFAIL(qPrintable(QStringLiteral("unknown token ") + token));
        }
    }

private Q_SLOTS:
    // QtTest runs init() and cleanup() around each data row, not just around each test function.
    // put() hands back a controller that is still registered, so a new one depends on the clear()
    // in cleanup().
    void init() { c = Registry::instance().put<KeyboardController>(); }
    void cleanup()
    {
        Registry::instance().clear();
        // Runs deletions queued with deleteLater() now, after the registry was emptied, instead of
        // leaving them to a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void keySequences_data()
    {
        // A row is the text before opening, the tokens separated by blanks, and the whole text
        // afterwards, start text included.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");

        // English
        QTest::newRow("letters and digits") << ""
                                            << "r1k0 r1k1 r0k0 r0k9"
                                            << "qw10";
        // Shift is a toggle, not a one-time modifier: both "A" and "S" come out as capitals, and
        // only the second SHIFT brings back "a".
        QTest::newRow("shift types capitals, stays on") << ""
                                                        << "SHIFT r2k0 r2k1 SHIFT r2k0"
                                                        << "ASa";
        QTest::newRow("shift leaves digits and signs") << ""
                                                       << "SHIFT r0k4 r2k9 r2k10 r3k8 r3k10"
                                                       << "5;',/";
        // The two shift keys flip the same state: r3k0 turns it on for "Z", and r3k11 turns it off
        // for "z".
        QTest::newRow("shift keys at both ends of row 4") << ""
                                                          << "r3k0 r3k1 r3k11 r3k1"
                                                          << "Zz";
        QTest::newRow("bottom row") << ""
                                    << "r4k1 r4k2 r4k3 r4k4"
                                    << "@ &_";
        // Traced: "x", then return gives "x\n", r1k0 adds "q", and backspace at r1k10 takes that
        // "q" away again.
        QTest::newRow("return and backspace keys of the layout") << "x"
                                                                 << "r2k11 r1k0 r1k10"
                                                                 << "x\n";
        QTest::newRow("space appends a blank") << "a"
                                               << "SPACE"
                                               << "a ";
        QTest::newRow("return in a one-line text") << "a"
                                                   << "RET"
                                                   << "a\n";
        // Backspace on an empty text must leave it empty, however often it is pressed.
        QTest::newRow("backspace on empty") << ""
                                            << "BS BS"
                                            << "";
        QTest::newRow("backspace removes one") << "ab"
                                               << "BS"
                                               << "a";
        QTest::newRow("keys append after the initial text") << "Tbl "
                                                            << "r0k0 r0k1"
                                                            << "Tbl 12";
        // Clearing removes the start text as well, and typing goes on from the empty text.
        QTest::newRow("clear") << "abc"
                               << "CLEAR r1k0"
                               << "q";

        // Khmer plain
        QTest::newRow("kh row 3 first") << ""
                                        << "LANG r2k0" << cps({ 0x1786 });
        QTest::newRow("kh row 1") << ""
                                  << "LANG r0k0 r0k8" << cps({ 0x17AF, 0x17C8 });
        // The digit row runs from one to nine and ends with zero, so index 0 is U+17E1 and index 9
        // is U+17E0.
        QTest::newRow("kh digits and dash") << ""
                                            << "LANG r1k0 r1k9 r1k10" << cps({ 0x17E1, 0x17E0, 0x2D });
        QTest::newRow("kh row 3 end") << ""
                                      << "LANG r2k12" << cps({ 0x17AE });
        QTest::newRow("kh row 4") << ""
                                  << "LANG r3k0 r3k6 r3k7 r3k10" << cps({ 0x17B6, 0x17D2, 0x1780, 0x17CB });
        QTest::newRow("kh row 5") << ""
                                  << "LANG r4k1 r4k9 r4k10" << cps({ 0x178B, 0x17D4, 0x17CA });
        // One key may append more than one code point; r4k8 adds a vowel sign and a second sign in
        // a single press.
        QTest::newRow("kh two code points") << ""
                                            << "LANG r4k8" << cps({ 0x17BB, 0x17C6 });
        // Backspace works on UTF-16 units, not on key presses: r4k8 added U+17BB U+17C6, and one
        // BS removes only U+17C6.
        QTest::newRow("kh backspace takes one unit") << ""
                                                     << "LANG r4k8 BS" << cps({ 0x17BB });
        QTest::newRow("kh bottom row") << ""
                                       << "LANG r5k1 r5k2 r5k3 r5k4" << cps({ '@', ' ', '$', '#' });
        // r3k1 types U+179F, the return at r3k11 adds a line break, and the backspace at r2k13
        // removes it, leaving the one letter.
        QTest::newRow("kh return and backspace positions") << ""
                                                           << "LANG r3k1 r3k11 r2k13" << cps({ 0x179F });
        // The subscript sign U+17D2 is a key of its own, so the cluster is stored as four code
        // points in the order typed.
        QTest::newRow("kh consonant cluster") << ""
                                              << "LANG r3k1 r3k6 r2k4 r2k7" // ស ្ ត ិ
                                              << cps({ 0x179F, 0x17D2, 0x178F, 0x17B7 });

        // Khmer shifted
        QTest::newRow("kh shift row 3 first") << ""
                                              << "LANG SHIFT r2k0" << cps({ 0x1788 });
        QTest::newRow("kh shift row 2") << ""
                                        << "LANG SHIFT r1k0 r1k1 r1k2 r1k3 r1k10"
                                        << cps({ '!', 0x17D7, '"', 0x17DB, 0x17CC });
        // U+17AF is also what r0k0 types without shift, so this key must be the same in both Khmer
        // layouts.
        QTest::newRow("kh shift row 1 unchanged") << ""
                                                  << "LANG SHIFT r0k0" << cps({ 0x17AF });
        // Four presses give eight code points, two for each key, in key order.
        QTest::newRow("kh shift two-point keys")
            << ""
            << "LANG SHIFT r3k0 r3k9 r4k4 r4k8"
            << cps({ 0x17B6, 0x17C6, 0x17C4, 0x17C7, 0x17C1, 0x17C7, 0x17BB, 0x17C7 });
        QTest::newRow("kh shift row 5") << ""
                                        << "LANG SHIFT r4k1 r4k7 r4k9 r4k10" << cps({ 0x178D, 0x17C6, 0x17D5, '?' });
        QTest::newRow("kh shift bottom row") << ""
                                             << "LANG SHIFT r5k3 r5k4" << cps({ '&', '_' });
        QTest::newRow("kh shift off again") << ""
                                            << "LANG SHIFT SHIFT r2k0" << cps({ 0x1786 });
        // Both presses use the shifted layout; without shift the same positions type U+17D2 and
        // U+1780.
        QTest::newRow("kh shift stays on") << ""
                                           << "LANG SHIFT r3k6 r3k7" << cps({ 0x1789, 0x1782 });

        // language key alternates
        QTest::newRow("two switches give English") << ""
                                                   << "LANG LANG r1k0"
                                                   << "q";
        // Shift is kept across a language change: set while Khmer is active, it makes r1k0 a
        // capital after the switch back to English.
        QTest::newRow("shift carries into English as capitals") << ""
                                                                << "LANG SHIFT LANG r1k0"
                                                                << "Q";

        // numeric
        QTest::newRow("numeric keys") << ""
                                      << "n0k0 n1k1 n2k2 n3k0 n3k1"
                                      << "159.0";
        QTest::newRow("numeric backspace") << "12"
                                           << "n3k2"
                                           << "1";
        // SHIFT still reaches the controller here, but the numeric key must type the same "1" as
        // without it.
        QTest::newRow("numeric ignores shift") << ""
                                               << "SHIFT n0k0"
                                               << "1";
    }

    void keySequences()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        // The text is set before onInit(), the order in which a sheet opening is imitated here;
        // onInit() resets shift and must keep the text.
        c->text = start;
        c->onInit();
        // Tokens are cut at blanks, which is why the space key has to be written as the word
        // SPACE.
        for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            press(token);
        QCOMPARE(c->text(), expected);
    }

    void layoutShapes_data()
    {
        // "which" is an index into the layouts array in layoutShapes(), so the two must keep the
        // same order. The sizes also bound the tokens above: a row of 12 keys ends at index 11.
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<int>>("rowSizes");
        QTest::newRow("english") << 0 << QList<int> { 10, 11, 12, 12, 5 };
        QTest::newRow("khmer") << 1 << QList<int> { 9, 11, 14, 12, 12, 5 };
        QTest::newRow("khmer shifted") << 2 << QList<int> { 9, 11, 14, 12, 12, 5 };
        QTest::newRow("numeric") << 3 << QList<int> { 3, 3, 3, 3 };
    }

    void layoutShapes()
    {
        QFETCH(int, which);
        QFETCH(QList<int>, rowSizes);
        const KeyboardLayout *layouts[] = { &CustomLayoutKeys::englishLayout(), &CustomLayoutKeys::khmerLayout(),
            &CustomLayoutKeys::khmerShiftLayout(), &CustomLayoutKeys::numericLayout() };
        const KeyboardLayout &layout = *layouts[which];
        QList<int> sizes;
        int shifts = 0;
        int languageKeys = 0;
        for (const KeyboardRow &row : layout) {
            sizes.append(int(row.size()));
            for (const KeyboardKey &k : row) {
                // The comparison adds 1 for a matching key and 0 otherwise.
                shifts += k.action == KeyboardKey::Action::Shift;
                languageKeys += k.action == KeyboardKey::Action::SwitchLanguage;
                // Only text keys must carry text, as an empty one would type nothing; action keys
                // are exempt.
                if (k.isText())
                    QVERIFY(!k.text.isEmpty());
            }
        }
        QCOMPARE(sizes, rowSizes);
        // Letter layouts have a shift key at both ends of one row and a single language key; the
        // numeric layout has neither.
        QCOMPARE(shifts, which == 3 ? 0 : 2);
        QCOMPARE(languageKeys, which == 3 ? 0 : 1);
    }

    void layoutKeysFollowLanguageAndShift()
    {
        CustomLayoutKeys keys;
        // Addresses are compared, not contents: activeLayout() must return a reference to the
        // shared table itself rather than to a copy.
        QCOMPARE(&keys.activeLayout(), &CustomLayoutKeys::englishLayout());
        keys.isShift = true; // the Khmer shift flag does not touch English
        QCOMPARE(&keys.activeLayout(), &CustomLayoutKeys::englishLayout());
        keys.switchLanguage();
        QCOMPARE(keys.activeIndex, 1);
        QCOMPARE(&keys.activeLayout(), &CustomLayoutKeys::khmerShiftLayout());
        // Language and shift are independent, so clearing shift stays in Khmer and only changes
        // the table.
        keys.isShift = false;
        QCOMPARE(&keys.activeLayout(), &CustomLayoutKeys::khmerLayout());
        keys.switchLanguage();
        QCOMPARE(keys.activeIndex, 0);
    }

    void reopeningResetsShiftButKeepsLanguage()
    {
        c->onSwitchLanguage();
        c->onKeyPress(KeyboardKey::actionKey(KeyboardKey::Action::Shift));
        // Shift is visible in two places, on the controller and in its layout keys. A key press
        // must set both and onInit() must clear both, or capitals and the drawn layout would
        // disagree.
        QVERIFY(c->isShift());
        QVERIFY(c->layoutKeys().isShift);

        // a later opening gets the live controller from the registry
        KeyboardController *again = Registry::instance().put<KeyboardController>();
        QCOMPARE(again, c);
        again->text = QStringLiteral("new");
        again->onInit();
        QVERIFY(!again->isShift());
        QVERIFY(!again->layoutKeys().isShift);
        // Index 1 is Khmer: the language chosen before the reopening is still active.
        QCOMPARE(again->layoutKeys().activeIndex, 1);
        QCOMPARE(again->text(), QStringLiteral("new"));
    }

    void showKeyboardSheetPassesItsArguments()
    {
        ScopedFakeUi fake;
        QString accepted = QStringLiteral("untouched");
        showKeyboardSheet(
            QStringLiteral("Note"), [&](const QString &t) { accepted = t; }, QStringLiteral("abc"), true, true);
        const FakeUi::Opened *o = fake.ui.lastOpened(keyboard_sheet::name);
        QVERIFY(o);
        QCOMPARE(o->kind, QStringLiteral("sheet"));
        QCOMPARE(o->args.value(keyboard_sheet::argTitle).toString(), QStringLiteral("Note"));
        QCOMPARE(o->args.value(keyboard_sheet::argText).toString(), QStringLiteral("abc"));
        QCOMPARE(o->args.value(keyboard_sheet::argIsNumeric).toBool(), true);
        QCOMPARE(o->args.value(keyboard_sheet::argReadOnly).toBool(), true);
        // The callback travels as a QVariant argument, so it has to come back out as exactly
        // UiValueCallback; another type would yield an empty function and fail the check below.
        const auto cb = o->args.value(keyboard_sheet::argOnAccept).value<UiValueCallback>();
        QVERIFY(cb);
        cb(QStringLiteral("typed"));
        QCOMPARE(accepted, QStringLiteral("typed"));
        QVERIFY(fake.ui.isBottomSheetOpen());

        // the named flags default to false
        showKeyboardSheet(QStringLiteral("T"), {}, QString());
        // Looked up again because o still refers to the first opening.
        o = fake.ui.lastOpened(keyboard_sheet::name);
        QCOMPARE(o->args.value(keyboard_sheet::argIsNumeric).toBool(), false);
        QCOMPARE(o->args.value(keyboard_sheet::argReadOnly).toBool(), false);
        // An empty callback is left out of the arguments altogether, so a reader must test for the
        // key.
        QVERIFY(!o->args.contains(keyboard_sheet::argOnAccept));
    }

    void acceptAndCloseCloseTheSheet()
    {
        ScopedFakeUi fake;
        // Two sheets are stacked so that accepting can be seen to close one and not both.
        showKeyboardSheet(QStringLiteral("a"), {});
        showKeyboardSheet(QStringLiteral("b"), {});
        QVERIFY(fake.ui.isBottomSheetOpen());
        c->onAcceptPressed();
        QVERIFY(fake.ui.isBottomSheetOpen()); // one of two closed
        c->onClosePressed();
        QVERIFY(!fake.ui.isBottomSheetOpen());
        c->onClosePressed(); // nothing open: nothing happens
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the .moc file has to be included after
// it for the meta-object code to be compiled.
ORLIX_REGISTER_TEST(TstKeyboardController)
#include "tst_keyboard_controller.moc"
