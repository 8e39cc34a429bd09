/*
 * Checks the number pad's entry rules, what accepting or cancelling does to its dialog, and the
 * filter that screens numeric text. Most tests hand a preset to onInitState, press keys through
 * type(), then compare the entry's text and its value, or what reaches a handler. onInitState has
 * to come before the keys, because the first key afterwards replaces the preset instead of
 * extending it. Dialog tests also set up a ScopedFakeUi, which records open dialogs and snackbars.
 * The filter table calls filterNumericInput directly and doesn't use the controller.
 */
#include "core/app/registry.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "core/controllers/widget_controllers/numeric_text_filter.h"
#include "core/languages/language.h"
#include "fake_ui.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QTest>

// Qt Test runs init() and cleanup() around each data row, not just around each test function, so
// no row sees what an earlier one typed.
class TstNumberInput : public QObject
{
    Q_OBJECT

    NumberInputController *c = nullptr;

    // Splitting at spaces lets "00" arrive as one press: "1 00" becomes onKeypress("1") and
    // onKeypress("00"). An empty string presses nothing and leaves the preset as it was. Skipping
    // empty parts matters for the long rows built from repeated "9 ", whose trailing space would
    // otherwise send an empty key.
    void type(const QString &keys)
    {
        for (const QString &k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (k == QLatin1String("C"))
                c->onClearPressed();
            else
                c->onKeypress(k);
        }
    }

private Q_SLOTS:
    // While a controller is registered, put() hands back that same one, as showingAgainResets
    // checks, so a new one here depends on cleanup() having cleared the registry.
    void init() { c = Registry::instance().put<NumberInputController>(); }
    void cleanup()
    {
        Registry::instance().clear();
        // Objects released with deleteLater() normally wait for an event loop. Delivering these
        // events here destroys them before the next row starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void entryRules_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("keys"); // "C" is the display's clear icon
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("value");

        QTest::newRow("preset untouched") << "2.5"
                                          << ""
                                          << "2.5" << 2.5;
        QTest::newRow("first key replaces the preset") << "2.5"
                                                       << "7"
                                                       << "7" << 7.0;
        // The point is written with a zero in front, so the entry never becomes a bare point.
        QTest::newRow("first key point gives 0.") << "1"
                                                  << "."
                                                  << "0." << 0.0;
        QTest::newRow("then a digit") << "1"
                                      << ". 5"
                                      << "0.5" << 0.5;
        // The entry grows as "1", "12", "12.", "12.5", and the last point changes nothing.
        QTest::newRow("second point ignored") << "9"
                                              << "1 2 . 5 ."
                                              << "12.5" << 12.5;
        QTest::newRow("point on an extended entry") << "9"
                                                    << "1 . . 2"
                                                    << "1.2" << 1.2;
        // Clearing empties the text, but the next key still counts as the first, so the point
        // gives "0." and not ".".
        QTest::newRow("clear keeps the first-key state: point") << "3"
                                                                << "C ."
                                                                << "0." << 0.0;
        QTest::newRow("clear keeps the first-key state: digits") << "3"
                                                                 << "C 3 5"
                                                                 << "35" << 35.0;
        // Here the 4 has already replaced the preset, yet a point on the emptied entry still gets
        // its leading zero.
        QTest::newRow("clear after typing, then point") << "3"
                                                        << "4 C ."
                                                        << "0." << 0.0;
        QTest::newRow("clear after typing, then digits") << "3"
                                                         << "4 C 6"
                                                         << "6" << 6.0;
        // The text stays as typed and is not normalised to "0"; only the value is 0.
        QTest::newRow("first key 00") << "5"
                                      << "00"
                                      << "00" << 0.0;
        QTest::newRow("00 appends two zeros") << "5"
                                              << "1 00"
                                              << "100" << 100.0;
        QTest::newRow("leading zeros count for nothing") << "1"
                                                         << "0 0 5"
                                                         << "005" << 5.0;
        QTest::newRow("trailing point reads") << "1"
                                              << "1 2 ."
                                              << "12." << 12.0;
        // An empty entry has a value, 0, unlike unreadable text, which has none.
        QTest::newRow("empty entry reads 0") << "4"
                                             << "C"
                                             << "" << 0.0;
        QTest::newRow("empty preset") << ""
                                      << ""
                                      << "" << 0.0;
        // Twelve digits go far past a 32-bit integer but are still exact in a double.
        QTest::newRow("no length limit") << "0"
                                         << "9 9 9 9 9 9 9 9 9 9 9 9"
                                         << "999999999999" << 999999999999.0;
        QTest::newRow("decimals kept") << "0"
                                       << "0 . 1 2 5"
                                       << "0.125" << 0.125;
        // NaN: the entry is no number.
        QTest::newRow("unreadable preset is no number") << "abc"
                                                        << ""
                                                        << "abc" << qQNaN();
        // The largest double is about 1.8e308, so this well-formed text has no finite value.
        QTest::newRow("past the range is no number") << "1e309"
                                                     << ""
                                                     << "1e309" << qQNaN();
        // The 400 presses are all kept in the text, although the number is too large for a double.
        // The entry doesn't stop growing at the range; only reading it fails.
        QTest::newRow("digits past the range are no number") << "0" << QString(QStringLiteral("9 ")).repeated(400)
                                                             << QString(QStringLiteral("9")).repeated(400) << qQNaN();
    }

    void entryRules()
    {
        QFETCH(QString, preset);
        QFETCH(QString, keys);
        QFETCH(QString, entry);
        QFETCH(double, value);
        c->onInitState(preset);
        type(keys);
        QCOMPARE(c->entry(), entry);
        // NaN is just the table's marker. The controller is expected to return an empty optional,
        // so this branch checks for absence and compares no number.
        if (qIsNaN(value))
            QVERIFY(!c->entryValue());
        else
            QCOMPARE(c->entryValue(), std::optional<double>(value));
    }

    // A second showing gets the same controller, still holding "45". onInitState has to drop that
    // text and also restore the first-key state: the 2 must give "2", not "82".
    void showingAgainResets()
    {
        c->onInitState(QStringLiteral("1"));
        type(QStringLiteral("4 5"));
        NumberInputController *again = Registry::instance().put<NumberInputController>();
        QCOMPARE(again, c);
        again->onInitState(QStringLiteral("8"));
        QCOMPARE(again->entry(), QStringLiteral("8"));
        type(QStringLiteral("2"));
        QCOMPARE(again->entry(), QStringLiteral("2"));
    }

    void acceptRules_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("isUseGetBack");
        QTest::addColumn<bool>("dialogOpenAfter");
        QTest::addColumn<double>("received");

        QTest::newRow("positive closes") << "4" << false << false << 4.0;
        // The handler is still called, with 0, but only a value above zero closes the dialog.
        QTest::newRow("zero keeps it open") << "00" << false << true << 0.0;
        QTest::newRow("empty gives zero, stays open") << "C" << false << true << 0.0;
        // With isUseGetBack set, even a positive value leaves the dialog open when the handler is
        // called.
        QTest::newRow("get-back leaves closing to the handler") << "4" << true << true << 4.0;
        QTest::newRow("decimal") << ". 5" << false << false << 0.5;
    }

    void acceptRules()
    {
        QFETCH(QString, keys);
        QFETCH(bool, isUseGetBack);
        QFETCH(bool, dialogOpenAfter);
        QFETCH(double, received);
        ScopedFakeUi fake;
        // Collecting into a list lets one comparison check the value and also that the handler ran
        // exactly once.
        QList<double> got;
        // Starting as false can't hide a handler that was not called, because the comparison of
        // got fails first.
        bool openWhenCalled = false;
        // No handler is given here, since the test passes its own to onAcceptPressed.
        showNumberInputDialog(QStringLiteral("Qty"), QStringLiteral("1"), {});
        QVERIFY(fake.ui.isDialogOpen());
        c->onInitState(QStringLiteral("1"));
        type(keys);
        c->onAcceptPressed(isUseGetBack, [&](double v) {
            got.append(v);
            openWhenCalled = fake.ui.isDialogOpen();
        });
        QCOMPARE(got, QList<double> { received });
        QCOMPARE(fake.ui.isDialogOpen(), dialogOpenAfter);
        // the dialog closes before the handler runs
        QCOMPARE(openWhenCalled, dialogOpenAfter);
    }

    // Read as 0, such an entry would set a price of nothing: it is refused and the pad stays.
    void anEntryThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("keys");
        QTest::newRow("unreadable preset") << "abc"
                                           << "";
        // The preset is a good number; 400 nines typed over it take the entry out of range.
        QTest::newRow("past the range") << "1" << QString(QStringLiteral("9 ")).repeated(400);
    }
    void anEntryThatIsNoNumberIsRefused()
    {
        QFETCH(QString, preset);
        QFETCH(QString, keys);
        ScopedFakeUi fake;
        bool called = false;
        showNumberInputDialog(QStringLiteral("Price"), preset, {});
        c->onInitState(preset);
        type(keys);
        // With false as the first argument a positive number would close the dialog, so finding it
        // still open shows the entry was refused.
        c->onAcceptPressed(false, [&](double) { called = true; });
        QVERIFY(!called);
        QVERIFY(fake.ui.isDialogOpen());
        // The count comes first: a failed check returns from the test, so lastSnackbar() is read
        // only when there is one.
        QCOMPARE(fake.ui.snackbars.size(), 1);
        QCOMPARE(fake.ui.lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(fake.ui.lastSnackbar().message, translate(QStringLiteral("number_is_not_valid")));
    }

    void cancelClosesWithoutCallingBack()
    {
        ScopedFakeUi fake;
        bool called = false;
        // The optional tells a dialog that has not finished from one that finished with an empty
        // QVariant.
        std::optional<QVariant> closed;
        showNumberInputDialog(QStringLiteral("Qty"), QStringLiteral("3"), [&](double) {
            called = true;
        }).then([&](QVariant v) { closed = v; });
        c->onInitState(QStringLiteral("3"));
        type(QStringLiteral("9"));
        c->onCancelPressed();
        // The continuation may run only after onCancelPressed() has returned, so the test waits up
        // to a second for it.
        QVERIFY(waitUntil([&] { return closed.has_value(); }, 1000));
        QVERIFY(!called);
        QVERIFY(!fake.ui.isDialogOpen());
    }

    void dialogArguments()
    {
        ScopedFakeUi fake;
        double received = -1;
        showNumberInputDialog(
            QStringLiteral("Price"), QStringLiteral("2.5"), [&](double v) { received = v; }, true);
        const FakeUi::Opened *o = fake.ui.lastOpened(number_input_dialog::name);
        // A failed QVERIFY returns at once, so the pointer is not used when no such dialog was
        // opened.
        QVERIFY(o);
        QCOMPARE(o->kind, QStringLiteral("dialog"));
        QCOMPARE(o->args.value(number_input_dialog::argTitle).toString(), QStringLiteral("Price"));
        QCOMPARE(o->args.value(number_input_dialog::argText).toString(), QStringLiteral("2.5"));
        QCOMPARE(o->args.value(number_input_dialog::argIsUseGetBack).toBool(), true);
        // The handler travels among the arguments as a UiValueCallback that takes a QVariant.
        // Calling it with 6.5 checks that the value is turned back into the double the caller's
        // lambda expects.
        o->args.value(number_input_dialog::argOnAccept).value<UiValueCallback>()(QVariant(6.5));
        QCOMPARE(received, 6.5);
    }

    // Two outcomes are told apart: unwanted characters are dropped and the rest is kept, or the
    // whole change is refused. Only points lead to a refusal in these rows.
    void numericFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // "<refused>" when the change is refused

        QTest::newRow("digits") << "123"
                                << "123";
        QTest::newRow("decimal") << "12.5"
                                 << "12.5";
        QTest::newRow("letters dropped") << "1a2b"
                                         << "12";
        // The comma is dropped like the sign and not read as a decimal point, so the digits on
        // both sides join into 35.
        QTest::newRow("signs dropped") << "-3,5"
                                       << "35";
        QTest::newRow("trailing point") << "12."
                                        << "12.";
        QTest::newRow("leading point") << ".5"
                                       << ".5";
        QTest::newRow("empty allowed") << ""
                                       << "";
        // The result is an accepted empty text, which is not the same as a refusal.
        QTest::newRow("only dropped characters") << "abc"
                                                 << "";
        QTest::newRow("second point refused") << "12.5."
                                              << "<refused>";
        // ".5" passes as a whole, but a point with no digit does not.
        QTest::newRow("lone point refused") << "."
                                            << "<refused>";
        QTest::newRow("exponent letters dropped") << "1e5"
                                                  << "15";
        // The literal is split because a hex escape takes in every hex digit that follows, so the
        // 2 would become part of it. Only 0 to 9 may pass: a check by Unicode digit class would
        // let the first character through.
        QTest::newRow("khmer digits dropped") << QString::fromUtf8("\xE1\x9F\xA1"
                                                                   "2")
                                              << "2";
    }

    void numericFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        const std::optional<QString> kept = filterNumericInput(typed);
        // The marker contains letters, which the filter drops, so a kept text can't be mistaken
        // for it.
        QCOMPARE(kept.value_or(QStringLiteral("<refused>")), result);
    }
};

ORLIX_REGISTER_TEST(TstNumberInput)
#include "tst_number_input.moc"
