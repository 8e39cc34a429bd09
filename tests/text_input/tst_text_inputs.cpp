// Options are written as designated initializers, like named arguments; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "core/constants/app_fonts.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "fake_clock.h"
#include "screenshot.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/field_frame.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_input/text_field_area_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_form_field_widget.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// Each widget gets a real window of its own and is driven with key and mouse events, so the checks
// cover what a user's input leads to and what the callbacks receive. A test may show several
// widgets; their windows stay up together until cleanup().
class TstTextInputs : public QObject
{
    Q_OBJECT

    // Shows a widget in a plain window so that layouts and focus work.
    template <class W> W *shown(W *w, int width = 500)
    {
        auto *host = new QWidget;
        host->setAttribute(Qt::WA_DeleteOnClose);
        auto *l = new QVBoxLayout(host);
        // Adding the widget to the layout makes it a child of the host, so it is deleted with the
        // host and a test need not delete it.
        l->addWidget(w);
        // The stretch takes the spare height. Without it the widget could be pulled towards the
        // full 300 pixels and the height checks would measure the window.
        l->addStretch(1);
        host->resize(width, 300);
        host->show();
        m_hosts.append(host);
        // Sizes and focus can be relied on only once the window is up. A window that isn't exposed
        // in time gives a warning and the test goes on.
        if (!QTest::qWaitForWindowExposed(host))
            qWarning("window not exposed");
        return w;
    }
    // Owns the windows of the running test. The hosts delete themselves on close, so a test must
    // not close one: its pointer would stay in this list and be deleted a second time by
    // cleanup().
    QList<QWidget *> m_hosts;

private Q_SLOTS:
    void initTestCase()
    {
        // The family must be registered before the next line names it, or Qt would substitute
        // another font and the measured sizes would change.
        registerAppFonts();
        QApplication::setFont(QFont(QString::fromLatin1(kAppFontFamily)));
        // Some checks compare English text, such as the default search hint.
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup()
    {
        qDeleteAll(m_hosts);
        // qDeleteAll deletes the windows but leaves their pointers in the list, so it has to be
        // emptied before the next test adds to it.
        m_hosts.clear();
    }

    void labelStandsInForAnEmptyHint()
    {
        auto *withLabel = shown(new TextFieldWidget(QString(), { .label = QStringLiteral("Name") }));
        QCOMPARE(withLabel->lineEdit()->placeholderText(), QStringLiteral("Name"));
        QVERIFY(withLabel->labelWidget());
        // label 3 parts, field 7
        const int labelW = withLabel->labelWidget()->width();
        const int fieldW = withLabel->frame()->width();
        // The widths are 3 to 7 when label * 7 equals field * 3, as with 150 and 350, which both
        // give 1050. Moving the split by one pixel changes the difference by 7 + 3 = 10, so the
        // limit of 30 * 10 allows just under 30 pixels for margins, spacing and rounding.
        QVERIFY2(qAbs(labelW * 7 - fieldW * 3) < 30 * 10, qPrintable(QStringLiteral("%1 %2").arg(labelW).arg(fieldW)));

        auto *withHint = shown(
            new TextFieldWidget(QString(), { .hintText = QStringLiteral("Type"), .label = QStringLiteral("Name") }));
        // With both given, the hint wins and the label is shown only beside the field.
        QCOMPARE(withHint->lineEdit()->placeholderText(), QStringLiteral("Type"));

        auto *plain = shown(new TextFieldWidget(QStringLiteral("x")));
        QVERIFY(!plain->labelWidget());
        // Without a label no space is set aside and the frame takes the full width.
        QCOMPARE(plain->frame()->width(), plain->width());
    }

    void typingReportsEveryChangeAndEnterSubmits()
    {
        QStringList changes;
        QStringList submits;
        auto *f = shown(new TextFieldWidget(QStringLiteral("a"),
            {
                .onSubmited = [&](const QString &t) { submits.append(t); },
                .onValueChanged = [&](const QString &t) { changes.append(t); },
            }));
        // The cursor starts behind the preset text, which is why the keys below extend "a" to "ab"
        // and "abc" instead of going in front of it.
        QCOMPARE(f->cursorPosition(), 1);
        QTest::keyClicks(f->lineEdit(), QStringLiteral("bc"));
        QTest::keyClick(f->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(f->lineEdit(), Qt::Key_Return);
        // Backspace is reported like any other change, while Return adds none. The extra
        // parentheses are needed because the macro would split its arguments at the commas inside
        // the braces.
        QCOMPARE(changes, (QStringList { QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("ab") }));
        QCOMPARE(submits, QStringList { QStringLiteral("ab") });
    }

    // The frame outlines its field while the field has the focus. A frame can go while an editor it watches
    // holds the focus (a dialog closed mid-typing) or before that editor takes it: the focus moving then must
    // not reach the frame (under the sanitizers, a call into the gone frame fails this test).
    void theFrameFollowsTheFocusAndGoesQuietly()
    {
        auto *field = shown(new TextFieldWidget(QStringLiteral("x")));
        QWidget *window = field->window();
        auto *outside = new QLineEdit(window);
        // A child created after its window was shown stays hidden until something shows it, and a
        // hidden editor can't take the focus. Adding it to the layout makes it appear.
        window->layout()->addWidget(outside);
        auto *watcher = new FieldFrame(window);
        // This frame watches an editor that is not inside it, so either of the two can be deleted
        // without the other.
        watcher->trackFocus(outside);
        window->activateWindow();
        // Widgets get the keyboard focus only in the active window, and activation arrives through
        // the event loop, so the test has to wait for it before moving the focus.
        QTRY_VERIFY(window->isActiveWindow());

        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->frame()->isFocused());
        QVERIFY(!watcher->isFocused());
        outside->setFocus();
        QTRY_VERIFY(watcher->isFocused());
        // The first frame must also lose its outline; otherwise two fields would look focused at
        // once.
        QVERIFY(!field->frame()->isFocused());

        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        // Deleting the child takes it out of its window as well, so cleanup() won't delete it
        // again.
        delete field; // its editor still has the focus
        delete watcher;
        // The watcher is gone but the editor it tracked lives on. This sends that editor a
        // focus-in and the clearFocus() below a focus-out, the two events a leftover connection or
        // event filter would pass on.
        outside->setFocus();
        QTRY_VERIFY(outside->hasFocus());
        outside->clearFocus();
    }

    void rebuiltFieldPutsTheCursorAtTheEnd()
    {
        int changes = 0;
        auto *f = shown(
            new TextFieldWidget(QStringLiteral("old"), { .onValueChanged = [&](const QString &) { ++changes; } }));
        // Moving the cursor to the start first makes the check meaningful: 8, the length of "new
        // text", can then only come from setControllerInput.
        f->lineEdit()->setCursorPosition(0);
        f->setControllerInput(QStringLiteral("new text"));
        QCOMPARE(f->text(), QStringLiteral("new text"));
        QCOMPARE(f->cursorPosition(), 8);
        QCOMPARE(changes, 0); // a redraw is not a change
    }

    void iconReceivesTheCurrentText()
    {
        QString got = QStringLiteral("none");
        auto *f = shown(new TextFieldWidget(QString(),
            {
                .icon = IconGlyph { QStringLiteral("keyboard") },
                .onIconPressed = [&](const QString &t) { got = t; },
            }));
        // The field was built empty, so receiving "xy" shows that the handler gets the text as it
        // is at the click, not the text from construction.
        QTest::keyClicks(f->lineEdit(), QStringLiteral("xy"));
        QVERIFY(f->iconButton());
        QTest::mouseClick(f->iconButton(), Qt::LeftButton);
        QCOMPARE(got, QStringLiteral("xy"));

        auto *noHandler = shown(new TextFieldWidget(QString(), { .icon = IconGlyph { QStringLiteral("keyboard") } }));
        QVERIFY(!noHandler->iconButton()); // shown, not tappable
    }

    void numericField_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed"); // "<" is a backspace
        QTest::addColumn<QString>("expected");

        QTest::newRow("second point refused") << "12.5"
                                              << "."
                                              << "12.5";
        QTest::newRow("letter dropped") << "12.5"
                                        << "a"
                                        << "12.5";
        QTest::newRow("digits after") << "12.5"
                                      << "0"
                                      << "12.50";
        // The four backspaces pass through "12.", "12" and "1". The filter must accept each of
        // these, the trailing point included, or the field could not be emptied.
        QTest::newRow("clearing allowed") << "12.5"
                                          << "<<<<"
                                          << "";
        QTest::newRow("lone point refused") << ""
                                            << "."
                                            << "";
        // Step by step the text is "1", "1", "12", "12.", "12." and "12.3"; the letters leave it
        // unchanged.
        QTest::newRow("mixed typing") << ""
                                      << "1a2.b3"
                                      << "12.3";
        QTest::newRow("point after digits") << "7"
                                            << ".."
                                            << "7.";
    }

    void numericField()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QString reported = QStringLiteral("<none>");
        auto *f = shown(new TextFieldWidget(start,
            {
                .isAllowOnlyNumeric = true,
                .onValueChanged = [&](const QString &t) { reported = t; },
            }));
        // Keys go in one at a time because the filter judges each change against the text accepted
        // so far.
        for (const QChar ch : typed) {
            if (ch == QLatin1Char('<'))
                QTest::keyClick(f->lineEdit(), Qt::Key_Backspace);
            else
                QTest::keyClicks(f->lineEdit(), QString(ch));
        }
        QCOMPARE(f->text(), expected);
        // A row whose keys are all refused may report nothing, so the marker is allowed. If there
        // was a report, the last one must match the text in the field, so a refused text can't be
        // what the caller saw last.
        if (reported != QLatin1String("<none>"))
            QCOMPARE(reported, expected);
    }

    void readOnlyAndSecret()
    {
        auto *ro = shown(new TextFieldWidget(QStringLiteral("fixed"), { .readyOnly = true }));
        QTest::keyClicks(ro->lineEdit(), QStringLiteral("zz"));
        QCOMPARE(ro->text(), QStringLiteral("fixed"));
        QCOMPARE(ro->lineEdit()->cursor().shape(), Qt::ForbiddenCursor);

        auto *secret = shown(new TextFieldWidget(QStringLiteral("pw"), { .secret = true }));
        QCOMPARE(secret->lineEdit()->echoMode(), QLineEdit::Password);
        // Masking the characters is not enough: this hint also tells input methods, such as an
        // on-screen keyboard, that the text is hidden.
        QVERIFY(secret->lineEdit()->inputMethodHints() & Qt::ImhHiddenText);

        auto *roSecret = shown(new TextFieldWidget(QStringLiteral("pw"), { .readyOnly = true, .secret = true }));
        // A double click normally selects text even in a read-only line edit, so a field that is
        // both read-only and secret needs to prevent that separately.
        QTest::mouseDClick(roSecret->lineEdit(), Qt::LeftButton);
        QVERIFY(!roSecret->lineEdit()->hasSelectedText());
    }

    void multiLineFields()
    {
        QStringList changes;
        // No maxLines means no upper limit, so the field can keep growing with its text.
        auto *f = shown(new TextFieldWidget(QString(),
            {
                .maxLines = std::nullopt,
                .onValueChanged = [&](const QString &t) { changes.append(t); },
                .textInputType = TextInputType::Multiline,
            }));
        QVERIFY(f->textEdit());
        // A field has either a line edit or a text edit. The accessor for the other returns null,
        // so callers must check before using it.
        QVERIFY(!f->lineEdit());
        const int oneLine = f->textEdit()->height();
        QTest::keyClicks(f->textEdit(), QStringLiteral("a"));
        QTest::keyClick(f->textEdit(), Qt::Key_Return);
        QTest::keyClicks(f->textEdit(), QStringLiteral("b"));
        QCOMPARE(f->text(), QStringLiteral("a\nb"));
        QCOMPARE(changes.last(), QStringLiteral("a\nb"));
        // The new height may be applied only after events are processed, hence the retrying check.
        QTRY_VERIFY(f->textEdit()->height() > oneLine); // grows with its lines

        // at most maxLines high
        auto *capped = shown(new TextFieldWidget(QStringLiteral("1\n2\n3\n4\n5"), { .maxLines = 2 }));
        // A maxLines of 2 is enough to get the multi-line editor; the input type was not set here.
        QVERIFY(capped->textEdit());
        const int lineH = capped->textEdit()->fontMetrics().lineSpacing();
        // The bound is three lines plus 30 pixels for padding. With a line spacing of 20 that is
        // 90: two lines fit under it, while the five lines of text would need 100.
        QVERIFY(capped->textEdit()->height() < 3 * lineH + 30);
    }

    void floatingLabel()
    {
        auto *f
            = shown(new TextFieldWidget(QString(), { .hintText = QStringLiteral("Amount"), .isUseLabelText = true }));
        QVERIFY(f->floatingLabel());
        // The field may have been given the focus when its window opened, and the label would then
        // show for that reason.
        f->lineEdit()->clearFocus();
        QTRY_VERIFY(!f->floatingLabel()->isVisible()); // empty and unfocused: the hint shows inside
        // QTest sends the keys straight to the widget without giving it the focus, so the label
        // now shows because of the text alone.
        QTest::keyClicks(f->lineEdit(), QStringLiteral("5"));
        QVERIFY(f->floatingLabel()->isVisible());
        QCOMPARE(f->floatingLabel()->text(), QStringLiteral("Amount"));
    }

    void areaField()
    {
        QString changed;
        QString iconText;
        // The two handlers have the same signature, so swapping them would still compile. The test
        // would catch it, because changed is compared before the icon is clicked.
        auto *a = shown(new TextFieldAreaWidget(
            IconGlyph { QStringLiteral("keyboard") }, [&](const QString &t) { iconText = t; },
            [&](const QString &t) { changed = t; }, QStringLiteral("n"), { .label = QStringLiteral("Note") }));
        QCOMPARE(a->textEdit()->placeholderText(), QStringLiteral("Note"));
        QVERIFY(a->textEdit()->maximumHeight() <= 65);
        // Typing after the preset "n" gives "note"; with the cursor at the start it would give
        // "oten".
        QTest::keyClicks(a->textEdit(), QStringLiteral("ote"));
        QCOMPARE(changed, QStringLiteral("note"));
        QTest::mouseClick(a->iconButton(), Qt::LeftButton);
        QCOMPARE(iconText, QStringLiteral("note"));
        QCOMPARE(a->iconButton()->size(), QSize(38, 38));
    }

    void formField()
    {
        QString changed;
        QString iconText;
        auto *f = shown(new TextFormFieldWidget([&](const QString &t) { iconText = t; },
            [&](const QString &t) { changed = t; }, QStringLiteral("1"), { .label = QStringLiteral("Width") }));
        QVERIFY(f->field()->floatingLabel()->isVisible()); // it has text
        QTest::keyClicks(f->lineEdit(), QStringLiteral("2"));
        QCOMPARE(changed, QStringLiteral("12"));
        QTest::mouseClick(f->iconButton(), Qt::LeftButton);
        QCOMPARE(iconText, QStringLiteral("12"));
        // The button shows its icon by glyph name. The caller passes no icon here, so "dialpad" is
        // the widget's own default.
        QCOMPARE(f->iconButton()->text(), QStringLiteral("dialpad"));
    }

    void searchDebounceReportsOnceAfterABurst()
    {
        FakeClock clock;
        // From here to the end of the test the widget's waits run on the fake clock, so pending
        // sleeps can be counted and elapsed time read from it.
        ScopedClock scoped(&clock);
        QStringList reported;
        auto *s = shown(new TextFieldSearchWidget(
            QStringLiteral("keyboard"), {}, [&](const QString &t) { reported.append(t); }, { .isDebounce = true }));
        const DateTime start = clock.now();
        // The three keys fall within one debounce period, so only the last text, "abc", may be
        // reported; "a" and "ab" are superseded.
        QTest::keyClicks(s->lineEdit(), QStringLiteral("abc"));
        QVERIFY(reported.isEmpty()); // nothing at once
        QTRY_COMPARE(reported, QStringList { QStringLiteral("abc") });
        // the superseded waits run out without reporting
        QVERIFY(waitUntil([&] { return clock.pendingSleeps() == 0; }));
        // Comparing again once no sleep is pending catches a superseded wait that reports late,
        // which the check above could miss.
        QCOMPARE(reported, QStringList { QStringLiteral("abc") });
        // Elapsed time is read from the fake clock, so this checks the length of the wait that was
        // requested, not how long the test really took.
        QVERIFY(start.msecsTo(clock.now()) >= TextFieldSearchWidget::debounceMs);

        // a later burst reports again
        QTest::keyClick(s->lineEdit(), Qt::Key_Backspace);
        // The count goes from one to two, so the first burst has not left the debounce stuck.
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(reported.last(), QStringLiteral("ab"));
    }

    void searchWithoutDebounceReportsEachChange()
    {
        FakeClock clock;
        ScopedClock scoped(&clock);
        QStringList reported;
        auto *s = shown(new TextFieldSearchWidget(QString(), {}, [&](const QString &t) { reported.append(t); }));
        QTest::keyClicks(s->lineEdit(), QStringLiteral("abc"));
        QCOMPARE(reported, (QStringList { QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc") }));
        // No wait was even started: without the option each change is reported directly, not after
        // a delay of zero.
        QCOMPARE(clock.sleeps(), 0);
    }

    void searchHintControllerAndIcon()
    {
        auto *plain = shown(new TextFieldSearchWidget(QStringLiteral("keyboard"), {}, {}));
        QCOMPARE(plain->lineEdit()->placeholderText(), QStringLiteral("Search..."));
        QVERIFY(!qobject_cast<QAbstractButton *>(plain->iconWidget())); // no handler: not tappable

        // This local is destroyed when the test returns, before cleanup() deletes the widget that
        // uses it, so the widget must cope with its controller going first.
        TextEditingController holder(QStringLiteral("tea"));
        QStringList reported;
        int iconTaps = 0;
        auto *s = shown(new TextFieldSearchWidget(
            QStringLiteral("close"), [&] { ++iconTaps; }, [&](const QString &t) { reported.append(t); },
            { .controller = &holder, .hintText = QStringLiteral("Find"), .value = QStringLiteral("ignored") }));
        // The controller's text takes priority over the value option.
        QCOMPARE(s->text(), QStringLiteral("tea"));
        QCOMPARE(s->lineEdit()->placeholderText(), QStringLiteral("Find"));
        QTest::keyClicks(s->lineEdit(), QStringLiteral("s"));
        QCOMPARE(holder.text(), QStringLiteral("teas"));
        // Text flows both ways between field and controller, but only typing is reported. Clearing
        // from outside empties the field, and the list below still holds just "teas".
        holder.clear(); // the screen clears the search
        QCOMPARE(s->text(), QString());
        QCOMPARE(reported, QStringList { QStringLiteral("teas") });
        // With a handler the icon is a button, so the cast succeeds; the plain field above gives
        // null for the same cast.
        QTest::mouseClick(qobject_cast<QAbstractButton *>(s->iconWidget()), Qt::LeftButton);
        QCOMPARE(iconTaps, 1);
    }

    void searchFocusNode()
    {
        // Like the controller in the test above, the node is destroyed before the widget attached
        // to it.
        FocusNode node;
        auto *s = shown(new TextFieldSearchWidget(QString(), {}, {}, { .focusNode = &node }));
        s->window()->activateWindow();
        // The request goes to the node, and the line edit must end up with the real keyboard
        // focus. The window is activated first because focus can't settle in an inactive one.
        node.requestFocus();
        QTRY_VERIFY(node.hasFocus());
        QVERIFY(s->lineEdit()->hasFocus());
        node.unfocus();
        QTRY_VERIFY(!node.hasFocus());
    }

    void dropdownBox()
    {
        QList<int> chosen;
        auto *withTitle = shown(new DropdownButtonWidget<int>({
            .title = QStringLiteral("Printer"),
            .hint = QStringLiteral("Pick"),
            .value = 20,
            .onChanged = [&](const int &v) { chosen.append(v); },
            .items
            = { { 10, QStringLiteral("ten") }, { 20, QStringLiteral("twenty") }, { 30, QStringLiteral("thirty") } },
        }));
        // The selection is found by the item's value, 20, and shown by its text.
        QCOMPARE(withTitle->comboBox()->currentText(), QStringLiteral("twenty"));
        QVERIFY(withTitle->box()->width() < withTitle->width());
        QCOMPARE(withTitle->box()->height(), 40);
        // Down moves from 20 to the next item. The handler receives that item's value, 30, not its
        // index or its text.
        QTest::keyClick(withTitle->comboBox(), Qt::Key_Down);
        QCOMPARE(chosen, QList<int> { 30 });

        auto *noTitle = shown(new DropdownButtonWidget<QString>({
            .hint = QStringLiteral("Pick"),
            .onChanged = [](const QString &) {},
            .items = { { QStringLiteral("a"), QStringLiteral("A") } },
        }));
        QVERIFY(!noTitle->titleLabel());
        QCOMPARE(noTitle->box()->width(), noTitle->width()); // the box takes the whole width
        // With no value given nothing is preselected, not even the only item, because the
        // placeholder shows only at index -1.
        QCOMPARE(noTitle->comboBox()->currentIndex(), -1); // the hint shows
        QCOMPARE(noTitle->comboBox()->placeholderText(), QStringLiteral("Pick"));

        auto *disabled = shown(new DropdownButtonWidget<int>({ .items = { { 1, QStringLiteral("one") } } }));
        QVERIFY(!disabled->comboBox()->isEnabled()); // no handler: disabled
    }

    void dropdownFormField()
    {
        QStringList chosen;
        auto *f = shown(new DropdownButtonFormFieldWidget<QString>({
            .label = QStringLiteral("Outlet"),
            .onChanged = [&](const QString &v) { chosen.append(v); },
            .items
            = { { QStringLiteral("o1"), QStringLiteral("Main") }, { QStringLiteral("o2"), QStringLiteral("Patio") } },
        }));
        QCOMPARE(f->comboBox()->placeholderText(), QStringLiteral("Outlet"));
        // Nothing is selected yet, so Down goes from index -1 to the first item, "o1".
        QTest::keyClick(f->comboBox(), Qt::Key_Down);
        QCOMPARE(chosen, QStringList { QStringLiteral("o1") });
        // The label has no accessor used here and is looked up by object name, so renaming that
        // object breaks this check. The null test must come before isVisible().
        auto *floating = f->box()->findChild<QLabel *>(QStringLiteral("floatingLabel"));
        QVERIFY(floating && floating->isVisible());
    }

    void filterChip()
    {
        int removed = 0;
        auto *chip = shown(new FilterChipWidget(QStringLiteral("Status"), QStringLiteral("Open"), [&] { ++removed; }));
        QCOMPARE(chip->textLabel()->text(), QStringLiteral("Status: Open"));
        QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
        QCOMPARE(removed, 1);
    }

    void screenshotOfTheControls()
    {
        // QSKIP returns from the test, so without a target directory no page is built.
        if (screenshotDir().isEmpty())
            QSKIP("ORLIX_SCREENSHOT_DIR not set");
        auto *page = new QWidget;
        page->setAttribute(Qt::WA_DeleteOnClose);
        // Added to the list at once, so cleanup() deletes the page even if the final check fails
        // and returns early.
        m_hosts.append(page);
        page->setStyleSheet(QStringLiteral("background: #f5f5f5;"));
        auto *l = new QVBoxLayout(page);
        l->addWidget(new TextFieldWidget(
            QString(), { .hintText = QStringLiteral("Hint text"), .label = QStringLiteral("Label") }));
        // An empty handler is still passed, because an icon without one gets no button and would
        // not be the tappable kind.
        l->addWidget(new TextFieldWidget(QStringLiteral("Typed text"),
            { .icon = IconGlyph { QStringLiteral("keyboard") }, .onIconPressed = [](const QString &) {} }));
        l->addWidget(new TextFieldWidget(QStringLiteral("Read only"), { .readyOnly = true }));
        l->addWidget(new TextFieldWidget(QStringLiteral("secret"), { .secret = true }));
        l->addWidget(new TextFieldWidget(
            QStringLiteral("12.5"), { .hintText = QStringLiteral("Amount"), .isUseLabelText = true }));
        l->addWidget(new TextFieldWidget(
            QString::fromUtf8("\xE1\x9E\x9F\xE1\x9E\xBD\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x8F\xE1\x9E\xB8"),
            { .label = QStringLiteral("Khmer") }));
        l->addWidget(new TextFieldAreaWidget(
            IconGlyph { QStringLiteral("keyboard") }, [](const QString &) {}, [](const QString &) {}, QString(),
            { .label = QStringLiteral("Note") }));
        l->addWidget(new TextFormFieldWidget([](const QString &) {}, [](const QString &) {}, QStringLiteral("4"),
            { .label = QStringLiteral("Guests") }));
        l->addWidget(new TextFieldSearchWidget(QStringLiteral("keyboard"), [] {}, {}));
        // The empty onChanged keeps the box enabled; without a handler it would be drawn as
        // disabled.
        l->addWidget(new DropdownButtonWidget<int>({ .title = QStringLiteral("Printer"),
            .value = 1,
            .onChanged = [](const int &) {},
            .items = { { 1, QStringLiteral("Kitchen") } } }));
        l->addWidget(new DropdownButtonFormFieldWidget<int>({ .label = QStringLiteral("Outlet"),
            .value = 1,
            .onChanged = [](const int &) {},
            .items = { { 1, QStringLiteral("Main") } } }));
        // Left alignment keeps the chip at its own width; otherwise the layout could stretch it
        // across the page.
        l->addWidget(new FilterChipWidget(QStringLiteral("Status"), QStringLiteral("Open"), [] {}), 0, Qt::AlignLeft);
        l->addStretch(1);
        QVERIFY(saveScreenshots(page, QStringLiteral("text_inputs")));
    }
};

ORLIX_REGISTER_GUI_TEST(TstTextInputs)
#include "tst_text_inputs.moc"
