/*
 * Qt Test checks for the tappable widgets and small labels: their colours, sizes and text, and
 * what a mouse tap on them does. A typical test builds a widget with a handler that counts, hands
 * it to Shown, sends mouse events and compares the count. Where a tap is held back until the
 * double-tap time has passed, the count is polled with QTRY_COMPARE; where the handler runs at
 * once, plain QCOMPARE is enough. The fonts, double-tap time and language set in initTestCase are
 * shared by the tests after it, and tests that change static App fields reset them at the end.
 */
#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "ui/widgets/button_card_widget.h"
#include "ui/widgets/button_tab_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/change_langauge_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/popup_menu_item_widget.h"
#include "ui/widgets/powered_by_widget.h"
#include "ui/widgets/text_widget.h"

#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Expected text and icon colour of a control without a handler, used for both ButtonWidget and
// IconButtonThemeWidget.
const QColor kDisabled(0xb1, 0xb1, 0xb1);

// Counts the mouse presses that reach it.
class MouseCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // The base handler is not called, so the event stays accepted and stops here. A child that
    // ignores a press passes it up to this widget, which is how a leak through a button shows up
    // in the count.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Shows a control alone so that taps reach it as they would on screen.
struct Shown
{
    // Takes ownership, so the widget must come from new and must not be deleted elsewhere.
    explicit Shown(QWidget *w) : widget(w)
    {
        // Gives at least 160x60, but the widget's own size limits still win:
        // buttonDefaultsAndSizes ends up with 128x48.
        widget->resize(widget->sizeHint().expandedTo(QSize(160, 60)));
        widget->show();
        (void)QTest::qWaitForWindowExposed(widget);
    }
    // QCOMPARE and QVERIFY return from the test on failure, so the deletion sits in a destructor
    // to happen on that path too. Children go with the widget.
    ~Shown() { delete widget; }
    QWidget *widget;
};
} // namespace

// Qt Test calls the private slots in order of declaration. A slot ending in _data fills the table
// for its namesake, which then runs once per row.
class TstWidgetButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failure here stops the whole class, since Qt Test runs no test function after a failed
        // initTestCase. Later checks on fonts and sizes would mean little without the fonts.
        QVERIFY(registerWidgetFonts());
        // Milliseconds. The waits below are multiples of this value, so a short time keeps the run
        // quick: twice is 160 ms, three times 240 ms.
        TapSurface::setDoubleTapTimeout(80);
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }

    void fontsResolveToTheApplicationAndIconFamilies()
    {
        // QFontInfo reports the font really matched, not the one asked for, so a silent fallback
        // to another family fails here. Lower case makes the family check ignore capitals.
        QCOMPARE(QFontInfo(appFont(14)).family().toLower(), QStringLiteral("khmer os content"));
        QCOMPARE(QFontInfo(iconFont(24)).family(), QStringLiteral("Material Icons"));
        // 58646 is 0xE516 in hexadecimal: the glyph is the single character with that code.
        QCOMPARE(iconGlyph(58646), QString(QChar(0xE516)));
    }

    void buttonWithoutHandlerIsDisabledAndIgnoresTaps_data()
    {
        QTest::addColumn<bool>("ownDisabledFill");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("content");
        QTest::newRow("secondary fill") << false << secondaryColor() << kDisabled;
        // With its own disabled fill the button also changes its content colour, so both columns
        // differ from the first row.
        QTest::newRow("own disabled fill") << true << QColor(Qt::darkGray) << QColor(0x91, 0x91, 0x90);
    }
    void buttonWithoutHandlerIsDisabledAndIgnoresTaps()
    {
        QFETCH(bool, ownDisabledFill);
        QFETCH(QColor, fill);
        QFETCH(QColor, content);
        ButtonWidget::Options o;
        o.text = QStringLiteral("Pay");
        o.icon = QStringLiteral("payments");
        o.radius = 3;
        if (ownDisabledFill)
            o.disabledBackground = QColor(Qt::darkGray);
        // on a panel that would take any tap the button lets through
        auto *panel = new MouseCounter;
        panel->resize(200, 80);
        // The panel is the parent, so Shown deletes the button along with it.
        auto *b = new ButtonWidget(o, panel);
        b->resize(b->sizeHint().expandedTo(QSize(160, 60)));
        Shown s(panel);
        // No onTap was set in the options, and that alone disables the button.
        QVERIFY(!b->isTapEnabled());
        QCOMPARE(b->fillColor(), fill);
        QCOMPARE(b->caption()->color(), content);
        QCOMPARE(b->glyph()->color(), content);
        QCOMPARE(b->cursor().shape(), Qt::ForbiddenCursor);
        QSignalSpy tapped(b, &TapSurface::tapped);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        // A tap may be reported only after the double-tap time, so wait past it before checking
        // that none came.
        QTest::qWait(TapSurface::doubleTapTimeout() * 2);
        QCOMPARE(tapped.count(), 0);
        QCOMPARE(panel->presses, 0); // swallowed
        // a later handler enables it with the enabled look, and the old tap is not run by it
        int taps = 0;
        // Setting a handler must refresh fill, caption colour and cursor at once, even when a
        // disabled fill was given.
        b->setOnTap([&] { ++taps; });
        QCOMPARE(taps, 0);
        QCOMPARE(b->fillColor(), primaryColor());
        QCOMPARE(b->caption()->color(), QColor(Qt::white));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(b, Qt::LeftButton);
        // Polls, because the button holds a single tap back until it can no longer become a double
        // tap.
        QTRY_COMPARE(taps, 1);
    }

    void buttonDefaultsAndSizes()
    {
        ButtonWidget::Options o;
        o.radius = 5;
        o.height = 40;
        o.width = 120;
        o.margin = QMargins(4, 4, 4, 4);
        auto *b = new ButtonWidget(o);
        Shown s(b);
        QCOMPARE(b->text(), QStringLiteral("Button"));
        QCOMPARE(b->caption()->font().pixelSize(), 13);
        // The margin is added outside the requested box: 40 + 4 + 4 = 48 high and 120 + 4 + 4 =
        // 128 wide, with the box itself starting at (4, 4).
        QCOMPARE(b->height(), 48);
        QCOMPARE(b->width(), 128);
        QCOMPARE(b->boxRect(), QRectF(4, 4, 120, 40));
        // No icon was given, so no glyph label exists; callers must expect null.
        QVERIFY(b->glyph() == nullptr);
    }

    void singleTapRunsOnceAndDoubleTapRunsNothing()
    {
        int taps = 0;
        ButtonWidget::Options o;
        o.text = QStringLiteral("Save");
        o.onTap = [&] { ++taps; };
        auto *b = new ButtonWidget(o);
        Shown s(b);

        QTest::mouseClick(b, Qt::LeftButton);
        // Waiting for the first tap to finish keeps it from merging with the gesture that follows.
        QTRY_COMPARE(taps, 1);

        // press, release, double-click, release: one gesture with an empty action
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseDClick(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
        // Long enough for a delayed single tap to fire, so a count still at 1 shows that neither
        // half of the double tap ran the handler.
        QTest::qWait(TapSurface::doubleTapTimeout() * 3);
        QCOMPARE(taps, 1);

        // and the button still takes the next single tap
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(taps, 2);
    }

    void tapOutsideTheBoxOrDraggedAwayDoesNotRun()
    {
        int taps = 0;
        ButtonWidget::Options o;
        o.onTap = [&] { ++taps; };
        o.margin = QMargins(10, 10, 10, 10);
        o.height = 40;
        auto *b = new ButtonWidget(o);
        Shown s(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3)); // in the margin
        // Without a position the press lands in the centre, inside the box; only the release is
        // outside.
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-200, -200)); // released elsewhere (a drag)
        QTest::qWait(TapSurface::doubleTapTimeout() * 2);
        QCOMPARE(taps, 0);
    }

    void fixedVariants_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<double>("radius");
        QTest::newRow("success") << 0 << successColor() << 3.0;
        QTest::newRow("error") << 1 << errorColor() << 3.0;
        // The info button is built without a radius below, so 5 is its default, while the other
        // two are passed 3.
        QTest::newRow("info") << 2 << infoColor() << 5.0;
    }
    void fixedVariants()
    {
        QFETCH(int, kind);
        QFETCH(QColor, fill);
        QFETCH(double, radius);
        int taps = 0;
        // One handler serves the three kinds, as only one button is built per row.
        auto tap = [&] { ++taps; };
        ButtonWidget *b = nullptr;
        if (kind == 0)
            b = new ButtonSuccessWidget(QStringLiteral("OK"), tap, 3, QStringLiteral("check"));
        else if (kind == 1)
            b = new ButtonErrorWidget(QStringLiteral("OK"), tap, 3);
        else
            b = new ButtonInfoWidget(QStringLiteral("OK"), tap);
        Shown s(b);
        QCOMPARE(b->fillColor(), fill);
        QCOMPARE(b->look().radius, radius);
        QCOMPARE(b->height(), 40);
        QCOMPARE(b->caption()->color(), QColor(Qt::white));
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(taps, 1);
    }

    void iconButtonThemeVisibilityAndDisabledColours()
    {
        IconButtonThemeWidget::Params p;
        p.icon = QStringLiteral("print");
        p.label = QStringLiteral("Print");
        p.visible = false;
        auto *hidden = new IconButtonThemeWidget(p);
        QVERIFY(hidden->isHidden());
        // Deleted by hand because Shown would call show() on it and undo the hidden state under
        // test.
        delete hidden;

        p.visible = true;
        auto *b = new IconButtonThemeWidget(p);
        Shown s(b);
        // The params carry no tap handler, so icon and label start in the disabled colour until
        // setOnTap below.
        QCOMPARE(b->iconLabel()->color(), kDisabled);
        QCOMPARE(b->label()->color(), kDisabled);
        QCOMPARE(b->iconLabel()->font().pixelSize(), 18);
        QCOMPARE(b->label()->font().pixelSize(), 12);
        QCOMPARE(b->look().borderColor, QColor(0xE0, 0xE0, 0xE0)); // no background: grey 300 frame
        int taps = 0;
        b->setOnTap([&] { ++taps; });
        QCOMPARE(b->iconLabel()->color(), QColor(Qt::black));
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(taps, 1);
    }

    void keypadKeyCountsEveryTapAndDisabledKeyIsGrey()
    {
        int presses = 0;
        KeypadButtonWidget::Params p;
        p.text = QStringLiteral("7");
        p.onPressed = [&] { ++presses; };
        auto *key = new KeypadButtonWidget(p);
        Shown s(key);
        // typing "77" quickly is two presses, not a swallowed double tap
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseDClick(key, Qt::LeftButton);
        QTest::mouseRelease(key, Qt::LeftButton);
        // Compared without waiting: the key reports each press at once, and the double-click event
        // counts as the second press.
        QCOMPARE(presses, 2);
        QCOMPARE(key->caption()->color(), QColor(0, 0, 0, 222));

        // A key without onPressed is disabled: grey caption and forbidden cursor.
        KeypadButtonWidget::Params off;
        off.text = QStringLiteral("8");
        auto *dead = new KeypadButtonWidget(off);
        Shown s2(dead);
        QCOMPARE(dead->caption()->color(), QColor(0xBD, 0xBD, 0xBD));
        QCOMPARE(dead->cursor().shape(), Qt::ForbiddenCursor);
        QTest::mouseClick(dead, Qt::LeftButton);
        QCOMPARE(presses, 2);
    }

    void tabHeaderUnderlinesOnlyWhenSelected()
    {
        int taps = 0;
        ButtonTabHeaderWidget::Params p;
        p.child = new TextWidget(QStringLiteral("By Percent"));
        p.onTap = [&] { ++taps; };
        auto *tab = new ButtonTabHeaderWidget(p);
        Shown s(tab);
        // An unselected tab has a fully transparent line, so only alpha is compared.
        QCOMPARE(tab->lineColor().alpha(), 0);
        tab->setSelected(true);
        QCOMPARE(tab->lineColor(), dangerColor());
        QTest::mouseClick(tab, Qt::LeftButton);
        // The header runs its handler at once, with no double-tap delay.
        QCOMPARE(taps, 1);
        QCOMPARE(tab->minimumHeight(), 40);
    }

    void cardButtonTaps()
    {
        int taps = 0;
        auto *card = new ButtonCardWidget(
            QStringLiteral("Cash In"), [&] { ++taps; }, cashInColor());
        Shown s(card);
        // A lower bound, not an exact height, so the card may grow with its content.
        QVERIFY(card->minimumHeight() >= 45);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void textLabelJoinsLabelAndValue_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("value") << std::optional<QString>(QStringLiteral("12")) << QStringLiteral("Total: 12");
        // An absent value still leaves the separating space after the label.
        QTest::newRow("absent") << std::optional<QString>() << QStringLiteral("Total: ");
    }
    void textLabelJoinsLabelAndValue()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, shown);
        TextLabelWidget label(QStringLiteral("Total:"), value);
        QCOMPARE(label.plainText(), shown);
    }

    // A finger on the text of a row or card (a label and value line, a plain text) taps the card: the text
    // keeps neither the press nor the release. The tap goes through the window, as a real one does.
    void aTapOnTheTextOfACardTapsTheCard_data()
    {
        QTest::addColumn<bool>("labelAndValue");
        QTest::newRow("label and value") << true;
        QTest::newRow("plain text") << false;
    }
    void aTapOnTheTextOfACardTapsTheCard()
    {
        QFETCH(bool, labelAndValue);
        int taps = 0;
        auto *card = new TapSurface;
        card->setOnTap([&] { ++taps; });
        auto *col = new QVBoxLayout(card);
        // The two branches have different pointer types; casting one to the shared QLabel base
        // lets the other convert to it.
        QLabel *text = labelAndValue
            ? static_cast<QLabel *>(new TextLabelWidget(QStringLiteral("Opened :"), QStringLiteral("admin"), {}, card))
            : new TextWidget(QStringLiteral("Opened"), {}, card);
        col->addWidget(text);
        Shown s(card);
        // The card is the top-level widget, so card coordinates are also the window coordinates
        // the click needs.
        const QPoint at = text->mapTo(card, text->rect().center());
        // Makes sure the text is the widget under the point; otherwise the click could hit bare
        // card and prove nothing.
        QCOMPARE(card->childAt(at), text);
        // windowHandle() exists only once the card has a native window, so this must come after
        // Shown. Sending to the window lets Qt pick the receiving child, whereas a click sent to
        // the card would bypass the text.
        QTest::mouseClick(card->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(taps, 1);
    }

    void textWidgetIsWhiteUnlessColoured()
    {
        TextWidget plain(QStringLiteral("a"));
        QCOMPARE(plain.color(), QColor(Qt::white));
        TextWidget::Style st;
        st.color = textColor();
        st.size = 18;
        st.weight = 700;
        TextWidget styled(QStringLiteral("b"), st);
        QCOMPARE(styled.color(), textColor());
        QCOMPARE(styled.font().pixelSize(), 18);
        // A numeric weight of 700 is the same as QFont::Bold.
        QCOMPARE(styled.font().weight(), QFont::Bold);
    }

    void statusPillPadsTextAndHidesWhenInvisible()
    {
        LabelStatusWidget::Params p;
        p.text = QStringLiteral("Paid");
        p.fill = successColor();
        LabelStatusWidget pill(p);
        // One space is added on each side of the text.
        QCOMPARE(pill.text(), QStringLiteral(" Paid "));
        p.visible = false;
        LabelStatusWidget hidden(p);
        QVERIFY(hidden.isHidden());
    }

    // White is the fallback both for a sale type without a colour and for a name not in the list.
    void saleTypePillTakesTheSaleTypeColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("known") << QStringLiteral("Dine In") << QColor(0x12, 0x34, 0x56);
        QTest::newRow("no colour") << QStringLiteral("Take Away") << QColor(Qt::white);
        QTest::newRow("unknown") << QStringLiteral("Nobody") << QColor(Qt::white);
    }
    void saleTypePillTakesTheSaleTypeColour()
    {
        QFETCH(QString, name);
        QFETCH(QColor, fill);
        SaleTypeModel dine;
        dine.sale_type_name = QStringLiteral("Dine In");
        dine.color = QStringLiteral("#123456");
        SaleTypeModel away;
        away.sale_type_name = QStringLiteral("Take Away");
        // Filled before the pill is built, so the lookup by name has its data.
        App::saleTypeList = { dine, away };
        LabelSaleTypeWidget pill(name);
        QCOMPARE(pill.fillColor(), fill);
        QCOMPARE(pill.textColor(), QColor(Qt::white));
        QCOMPARE(pill.text(), QLatin1Char(' ') + name + QLatin1Char(' '));
        // The list is static, so it is emptied to keep these sale types out of later tests.
        App::saleTypeList.clear();
    }

    void languageButtonsMarkTheLanguageInUse_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QColor>("khmer");
        QTest::addColumn<QColor>("english");
        QTest::newRow("en") << QStringLiteral("en") << QColor(0x61, 0x61, 0x61) << dangerColor();
        QTest::newRow("kh") << QStringLiteral("kh") << dangerColor() << QColor(0x61, 0x61, 0x61);
    }
    void languageButtonsMarkTheLanguageInUse()
    {
        QFETCH(QString, language);
        QFETCH(QColor, khmer);
        QFETCH(QColor, english);
        // Set before the widget is built, as the caption colours depend on it: dangerColor() for
        // the language in use, grey for the other.
        App::currentLanguage = language;
        QString picked;
        auto *w
            = new ChangeLangaugeWidget([&] { picked = QStringLiteral("kh"); }, [&] { picked = QStringLiteral("en"); });
        Shown s(w);
        // The Khmer caption is the same in both rows: it does not follow the current language.
        QCOMPARE(w->khmerCaption()->text(),
            QString::fromUtf8("\xe1\x9e\x81\xe1\x9f\x92\xe1\x9e\x98\xe1\x9f\x82\xe1\x9e\x9a"));
        QCOMPARE(w->khmerCaption()->color(), khmer);
        QCOMPARE(w->englishCaption()->color(), english);
        QCOMPARE(w->englishButton()->height(), 37);
        QTest::mouseClick(w->khmerButton(), Qt::LeftButton);
        // The buttons only run their callbacks here, and at once, so no wait is needed.
        QCOMPARE(picked, QStringLiteral("kh"));
        QTest::mouseClick(w->englishButton(), Qt::LeftButton);
        QCOMPARE(picked, QStringLiteral("en"));
        // Back to the value from initTestCase, since the field is static.
        App::currentLanguage = QStringLiteral("en");
    }

    void smallFixedPieces()
    {
        PoweredByWidget powered;
        QCOMPARE(powered.text(), QStringLiteral("Powered By : Orlix"));
        PopupMenuItemWidget item(58595, QStringLiteral("exit"));
        // The title passed in is a translation key; comparing with translate() keeps the check
        // independent of the wording.
        QCOMPARE(item.title(), translate(QStringLiteral("exit")));
    }
};

ORLIX_REGISTER_GUI_TEST(TstWidgetButtons)
#include "tst_widget_buttons.moc"
