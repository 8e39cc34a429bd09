/*
 * Runs the real keyboard sheet and number pad inside an 800-pixel-high host window and checks them
 * through mouse clicks and typed keys. Each test opens a sheet or dialog by a free function, which
 * reaches the WidgetUi installed by init(), then clicks keys and compares the visible field, the
 * controller and the value handed to the callback. Some tests also save screenshots along the way.
 * The port, the host and the registry are global to a test, so cleanup() takes them down in a
 * fixed order before the next one starts.
 */
#include "core/app/registry.h"
#include "core/constants/app_fonts.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "core/languages/language.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/text_input/keyboard_keys_widget.h"
#include "ui/widgets/text_input/keyboard_widget.h"
#include "ui/widgets/text_input/number_input_modal_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "models/test_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Khmer results are compared by code point, since two strings can look alike and still differ in
// the order of their signs.
QString cps(std::initializer_list<char32_t> points)
{
    QString s;
    for (char32_t p : points)
        s += QString::fromUcs4(&p, 1);
    return s;
}
} // namespace

// The keyboard sheet and the number pad dialog as the terminal shows them: opened by name through
// the widget Ui, driven with mouse clicks.
class TstKeyboardSheets : public QObject
{
    Q_OBJECT

    QWidget *host = nullptr;
    // Made in init() and deleted by hand in cleanup(); the port is given this same pointer.
    WidgetUi *ui = nullptr;

    // Asks for the current sheet on each call, so no pointer to a closed sheet is kept. The result
    // is null when no sheet is open or it is of another type; test for that before using it where
    // the sheet may be gone.
    KeyboardWidget *sheet() const { return qobject_cast<KeyboardWidget *>(ui->currentSheet()); }
    // The null check matters because key lookups can return null, as actionKey() does for a key
    // the layout lacks. A failed check leaves only click(); the test is marked as failed but
    // continues.
    void click(QWidget *b)
    {
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // The key is looked up at the moment of the click, so row and index refer to the layout shown
    // then.
    void clickKey(int row, int index) { click(sheet()->keys()->keyAt(row, index)); }
    // Lets a layout change or a closed sheet take full effect without running an event loop. A
    // plain sendPostedEvents() can leave deleteLater() objects waiting, so the second call asks
    // for them by type.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fonts are registered first so that the family name given to setFont() below can be
        // resolved.
        registerAppFonts();
        // the sheet's buttons wait out a possible double tap; keep that short
        TapSurface::setDoubleTapTimeout(10);
        QApplication::setFont(QFont(QString::fromLatin1(kAppFontFamily)));
        // Tests compare English captions such as "Accept" and "Enter Number", so the language is
        // fixed here.
        Language::setCurrent(QStringLiteral("en"));
    }
    void init()
    {
        host = new QWidget;
        host->resize(1280, 800);
        QPalette pal = host->palette();
        pal.setColor(QPalette::Window, QColor(0xee, 0xf1, 0xf6));
        host->setPalette(pal);
        host->setAutoFillBackground(true);
        ui = new WidgetUi(host);
        // showKeyboardSheet() and showNumberInputDialog() take no Ui argument, so this Ui has to
        // be installed, and its sheets registered by name, before a test calls them.
        ui_port::install(ui);
        registerTextInputSheets(*ui);
        host->show();
        // click() requires visible widgets, so the window must be on screen before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }
    void cleanup()
    {
        // The port is emptied first so that it does not keep a pointer to a deleted Ui. The Ui
        // then goes before the host it was built on, the registry is cleared once the widgets are
        // gone, and settle() comes last to run the deletions these steps queued.
        ui_port::install(nullptr);
        delete ui;
        delete host;
        Registry::instance().clear();
        settle();
    }

    void englishTypingAndAccept()
    {
        // A list rather than a string, so that a callback run twice would show up as a second
        // entry.
        QStringList accepted;
        showKeyboardSheet(
            QStringLiteral("Customer name"), [&](const QString &t) { accepted.append(t); }, QStringLiteral("ab"));
        QVERIFY(sheet());
        QCOMPARE(sheet()->height(), KeyboardWidget::sheetHeight);
        QCOMPARE(sheet()->keys()->height(), KeyboardKeysWidget::controlHeight);
        QCOMPARE(sheet()->textField()->text(), QStringLiteral("ab"));
        QCOMPARE(sheet()->textField()->textEdit()->placeholderText(), QStringLiteral("Customer name"));
        QVERIFY(sheet()->panel()->width() <= KeyboardWidget::maxWidthText);
        QCOMPARE(sheet()->closeButton()->size(), QSize(150, 40));
        QCOMPARE(sheet()->acceptButton()->text(), QStringLiteral("Accept"));

        clickKey(3, 0); // shift
        clickKey(1, 0); // Q
        clickKey(3, 11); // shift off
        clickKey(1, 1); // w
        clickKey(4, 2); // space
        clickKey(0, 0); // 1
        clickKey(1, 10); // backspace
        // From "ab": Q gives "abQ", then "w" and a blank give "abQw ", and the "1" is removed by
        // backspace. Field and controller are both compared because a key press must reach the two
        // of them.
        QCOMPARE(sheet()->textField()->text(), QStringLiteral("abQw "));
        QCOMPARE(sheet()->controller()->text(), QStringLiteral("abQw "));

        QVERIFY(saveScreenshots(host, QStringLiteral("keyboard_english")));

        click(sheet()->acceptButton());
        // The button waits for a possible second tap, so the callback runs after click() has
        // returned and the comparison must be retried. The keypad keys above act at once and need
        // no retry.
        QTRY_COMPARE(accepted, QStringList { QStringLiteral("abQw ") });
        QVERIFY(!ui->isBottomSheetOpen());
    }

    void keysAreTouchSized()
    {
        showKeyboardSheet(QStringLiteral("t"), {});
        // The first round measures English, the second Khmer, whose extra row leaves less height
        // for each key.
        for (int round = 0; round < 2; ++round) {
            KeyboardKeysWidget *keys = sheet()->keys();
            for (int r = 0; r < keys->rowCount(); ++r) {
                for (int i = 0; i < keys->keyCount(r); ++i) {
                    QVERIFY2(keys->keyAt(r, i)->height() >= 34, qPrintable(QStringLiteral("row %1").arg(r)));
                    QVERIFY(keys->keyAt(r, i)->width() >= 40);
                }
            }
            click(keys->actionKey(KeyboardKey::Action::SwitchLanguage)); // and again in Khmer
            // The new layout must be in place before the next round fetches and measures its keys.
            settle();
        }
    }

    void khmerTyping()
    {
        QString accepted;
        showKeyboardSheet(QStringLiteral("Note"), [&](const QString &t) { accepted = t; });
        click(sheet()->keys()->actionKey(KeyboardKey::Action::SwitchLanguage));
        settle();
        // Six rows instead of five show that the Khmer layout is drawn.
        QCOMPARE(sheet()->keys()->rowCount(), 6);
        QCOMPARE(sheet()->keys()->keyCount(2), 14);
        clickKey(2, 0); // ឆ
        clickKey(4, 8); // ុំ
        QCOMPARE(sheet()->controller()->text(), cps({ 0x1786, 0x17BB, 0x17C6 }));
        QVERIFY(saveScreenshots(host, QStringLiteral("keyboard_khmer")));

        clickKey(4, 0); // shift: the shifted layout
        settle();
        QCOMPARE(sheet()->keys()->keyAt(1, 0)->text(), QStringLiteral("!"));
        clickKey(2, 0); // ឈ
        clickKey(2, 13); // backspace
        clickKey(2, 13);
        // The shifted key added U+1788; the first backspace removes it and the second removes
        // U+17C6, half of the two-point key typed earlier.
        QCOMPARE(sheet()->textField()->text(), cps({ 0x1786, 0x17BB }));
        QVERIFY(saveScreenshots(host, QStringLiteral("keyboard_khmer_shift")));
        click(sheet()->acceptButton());
        QTRY_COMPARE(accepted, cps({ 0x1786, 0x17BB }));

        // the next opening keeps Khmer, with shift off
        showKeyboardSheet(QStringLiteral("Again"), {});
        QCOMPARE(sheet()->keys()->rowCount(), 6);
        // This key reads "!" with shift on, so the digit proves that shift was reset.
        QCOMPARE(sheet()->keys()->keyAt(1, 0)->text(), cps({ 0x17E1 }));
        QCOMPARE(sheet()->textField()->text(), QString());
    }

    void closeClearAndBarrier()
    {
        // Counts accept callbacks; neither closing by the button nor clicking outside may raise
        // it.
        int calls = 0;
        showKeyboardSheet(
            QStringLiteral("t"), [&](const QString &) { ++calls; }, QStringLiteral("keep"));
        click(sheet()->clearButton());
        QCOMPARE(sheet()->textField()->text(), QString()); // emptied, still open
        QVERIFY(ui->isBottomSheetOpen());
        // Something is typed before closing to show that edited text is dropped too.
        clickKey(1, 0);
        click(sheet()->closeButton());
        QTRY_VERIFY(!ui->isBottomSheetOpen());
        QCOMPARE(calls, 0);
        settle();

        showKeyboardSheet(
            QStringLiteral("t"), [&](const QString &) { ++calls; }, QStringLiteral("keep"));
        // The sheet's parent is the barrier that covers the host, and a click on its free area
        // dismisses the sheet immediately, with no double-tap wait.
        QWidget *barrier = sheet()->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(20, 20)); // above the sheet
        QVERIFY(!ui->isBottomSheetOpen());
        QCOMPARE(calls, 0);
    }

    void physicalTypingAndReadOnly()
    {
        QString accepted;
        showKeyboardSheet(
            QStringLiteral("t"), [&](const QString &t) { accepted = t; }, QStringLiteral("a"));
        QPlainTextEdit *edit = sheet()->textField()->textEdit();
        QTest::keyClicks(edit, QStringLiteral("bc"));
        // Typing into the edit must flow back to the controller; otherwise the next on-screen key
        // would be appended to the old "a".
        QCOMPARE(sheet()->controller()->text(), QStringLiteral("abc"));
        clickKey(1, 0);
        QCOMPARE(edit->toPlainText(), QStringLiteral("abcq"));
        // Position 4 is the end of "abcq": the cursor follows the appended key, so physical typing
        // can go on behind it.
        QCOMPARE(edit->textCursor().position(), 4);
        click(sheet()->acceptButton());
        QTRY_COMPARE(accepted, QStringLiteral("abcq"));
        settle();

        // The last two arguments are numeric off and read-only on.
        showKeyboardSheet(
            QStringLiteral("t"), [&](const QString &t) { accepted = t; }, QStringLiteral("x"), false, true);
        edit = sheet()->textField()->textEdit();
        QTest::keyClicks(edit, QStringLiteral("zz"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("x")); // only the keys change it
        clickKey(2, 0);
        QCOMPARE(edit->toPlainText(), QStringLiteral("xa"));
    }

    void numericVariant()
    {
        QString accepted;
        showKeyboardSheet(
            QStringLiteral("Width"), [&](const QString &t) { accepted = t; }, QStringLiteral("1"), true);
        // This pointer can be kept for the whole test because the numeric layout has no key that
        // switches to another.
        KeyboardKeysWidget *keys = sheet()->keys();
        QCOMPARE(keys->rowCount(), 4);
        QVERIFY(!keys->actionKey(KeyboardKey::Action::Shift));
        QVERIFY(!keys->actionKey(KeyboardKey::Action::SwitchLanguage));
        QVERIFY(sheet()->panel()->width() <= KeyboardWidget::maxWidthNumeric);
        click(keys->keyAt(3, 0)); // .
        click(keys->keyAt(1, 1)); // 5
        click(keys->keyAt(3, 2)); // backspace
        click(keys->keyAt(3, 1)); // 0
        QVERIFY(saveScreenshots(host, QStringLiteral("keyboard_numeric")));
        click(sheet()->acceptButton());
        // Traced: "1", "1.", "1.5", back to "1.", then "1.0". The text arrives as typed, with the
        // trailing zero, not as a number.
        QTRY_COMPARE(accepted, QStringLiteral("1.0"));
    }

    void numberPadDialog()
    {
        QList<double> received;
        showNumberInputDialog(QStringLiteral("Quantity"), QStringLiteral("2.5"), [&](double v) { received.append(v); });
        QVERIFY(ui->isDialogOpen());
        auto *pad = ui->currentDialog()->findChild<NumberInputModalWidget *>();
        QVERIFY(pad);
        QCOMPARE(pad->display()->text(), QStringLiteral("2.5"));
        QCOMPARE(pad->display()->lineEdit()->placeholderText(), QStringLiteral("Enter Number"));
        QVERIFY(pad->display()->lineEdit()->isReadOnly());
        QVERIFY(pad->key(QStringLiteral("7"))->height() >= NumberInputModalWidget::keyHeight);

        // The first key replaces the preset instead of extending it: "2.5" becomes "7", not
        // "2.57".
        click(pad->key(QStringLiteral("7")));
        QCOMPARE(pad->display()->text(), QStringLiteral("7"));
        click(pad->key(QStringLiteral(".")));
        // The second point is ignored, so 7 . . 5 gives "7.5".
        click(pad->key(QStringLiteral(".")));
        click(pad->key(QStringLiteral("5")));
        QCOMPARE(pad->display()->text(), QStringLiteral("7.5"));
        QVERIFY(saveScreenshots(host, QStringLiteral("number_pad")));

        click(pad->display()->iconButton()); // empties the whole entry
        QCOMPARE(pad->display()->text(), QString());
        click(pad->key(QStringLiteral("00")));
        click(pad->acceptButton());
        // "00" is handed to the callback as 0.0, although a zero does not close the dialog.
        QCOMPARE(received, QList<double> { 0.0 });
        QVERIFY(ui->isDialogOpen()); // 0 keeps it open

        click(pad->key(QStringLiteral("3")));
        click(pad->acceptButton());
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the comma inside the braces.
        QCOMPARE(received, (QList<double> { 0.0, 3.0 }));
        QVERIFY(!ui->isDialogOpen());
    }

    void numberPadCancelAndGetBack()
    {
        bool called = false;
        showNumberInputDialog(QStringLiteral("Seat"), QStringLiteral("1"), [&](double) { called = true; });
        auto *pad = ui->currentDialog()->findChild<NumberInputModalWidget *>();
        click(pad->key(QStringLiteral("9")));
        click(pad->cancelButton());
        QVERIFY(!ui->isDialogOpen());
        // Cancelling discards the 9 already typed and does not report the preset either.
        QVERIFY(!called);
        settle();

        // A start value the pad is not given, so 4.0 can only have come from the callback.
        double got = -1;
        showNumberInputDialog(
            QStringLiteral("Price"), QStringLiteral("4"), [&](double v) { got = v; }, true);
        pad = ui->currentDialog()->findChild<NumberInputModalWidget *>();
        QCOMPARE(pad->display()->text(), QStringLiteral("4")); // a reused controller starts from the preset
        // Accepting with no key pressed reports the preset. With the last argument set to true, a
        // value other than zero leaves the dialog open too.
        click(pad->acceptButton());
        QCOMPARE(got, 4.0);
        QVERIFY(ui->isDialogOpen()); // the handler closes it
        // The handler in this test only stores the value, so the dialog is closed here.
        ui->closeDialog();
    }
};

ORLIX_REGISTER_GUI_TEST(TstKeyboardSheets)
#include "tst_keyboard_sheets.moc"
