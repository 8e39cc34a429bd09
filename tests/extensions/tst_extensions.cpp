/*
 * Checks the small helpers for colours, dates, booleans and screen width, and then that the
 * program's own text and icon fonts draw what they should. The helpers are tested with tables of
 * input and expected result. For the fonts, a test registers them, lays out or paints a text, and
 * asks which font the glyphs came from, since a fallback font would otherwise hide a missing
 * glyph. Registration has to come before any font is asked for, and a separate run without system
 * fonts shows that nothing is borrowed from the machine.
 */
#include "core/constants/app_colors.h"
#include "core/constants/app_fonts.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/app_controller/window_menu.h"
#include "core/extensions/bool_parsing.h"
#include "core/extensions/date_time_extension.h"
#include "core/extensions/hex_color.h"
#include "core/extensions/responsive_screen.h"
#include "fake_platform.h"
#include "models/test_registry.h"
#include "ui/widgets/icons.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

// Lets a DateTime travel through QVariant, which addColumn and QFETCH use for the isBetween table.
// It has to stand at global scope and before that use.
Q_DECLARE_METATYPE(DateTime)

class TstExtensions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexColor_data();
    void hexColor();
    void namedColours();
    void isBetween_data();
    void isBetween();
    void parseBool_data();
    void parseBool();
    void getDesktop();
    // Test slots run in the order they are declared, so this one reads the font families before
    // the slots below register the program's own.
    void systemFontsAreHidden();
    void khmerTextRendersInTheAppFont();
    void iconsDrawFromTheBuiltInFont();
    void everyIconCodeIsTheGlyphItNames_data();
    void everyIconCodeIsTheGlyphItNames();
    void whatTheIconFontCannotDrawIsNoted_data();
    void whatTheIconFontCannotDrawIsNoted();
};

namespace {
// Dark pixels of the text drawn in the font.
int inkOf(const QFont &font, const QString &text)
{
    // A fixed canvas, filled white so that only the text can be dark; whatever does not fit into
    // 600 by 80 is cut off and not counted.
    QImage image(600, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished drawing before the pixels are
        // read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
    }
    // Adds one for each pixel darker than mid grey, so the pale edges of smoothed letters do not
    // count.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 128;
    return inked;
}
} // namespace

// Six digits get full alpha in front, so b72323 becomes ffb72323, and eight digits are taken as
// alpha and colour. What cannot be read as hex gives 0, which is black and fully transparent.
void TstExtensions::hexColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("argb");

    QTest::newRow("with hash") << "#b72323" << 0xffb72323u;
    QTest::newRow("without hash") << "b72323" << 0xffb72323u;
    QTest::newRow("upper-case digits") << "#CA0B00" << 0xffca0b00u;
    QTest::newRow("eight digits") << "80b72323" << 0x80b72323u;
    QTest::newRow("eight digits with hash") << "#80b72323" << 0x80b72323u;
    // Not the short form known from CSS: the three digits are read as the number fff, so the alpha
    // stays 0 and the colour is invisible.
    QTest::newRow("three digits get no alpha") << "fff" << 0x00000fffu;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("a word") << "none" << 0u;
    QTest::newRow("not hex") << "#12345g" << 0u;
    QTest::newRow("prefix is not hex") << "0x1234" << 0u;
    // Eighteen digits do not fit the number and give 0; they are not cut down to the last eight.
    QTest::newRow("too long for a number") << "#1234567890abcdef12" << 0u;
}

void TstExtensions::hexColor()
{
    QFETCH(QString, text);
    QFETCH(uint, argb);
    // rgba() includes the alpha, so an opaque and a transparent reading of the same digits are
    // told apart.
    QCOMPARE(HexColor::fromHex(text).rgba(), QRgb(argb));
}

void TstExtensions::namedColours()
{
    QCOMPARE(primaryColor().rgba(), QRgb(0xff1f3ef9));
    QCOMPARE(dangerColor().rgba(), QRgb(0xffca0b00));
    QCOMPARE(currentBalanceColor().rgba(), QRgb(0xff5fc7e4));
}

// Both ends belong to the range. One microsecond either way is the smallest step tried, so a
// comparison by milliseconds would be caught.
void TstExtensions::isBetween_data()
{
    QTest::addColumn<DateTime>("value");
    QTest::addColumn<bool>("between");

    QTest::newRow("at the start") << DateTime::local(2024, 1, 5, 8) << true;
    QTest::newRow("at the end") << DateTime::local(2024, 1, 5, 17) << true;
    QTest::newRow("inside") << DateTime::local(2024, 1, 5, 12) << true;
    QTest::newRow("a microsecond before") << DateTime::local(2024, 1, 5, 8).addMicros(-1) << false;
    QTest::newRow("a microsecond after") << DateTime::local(2024, 1, 5, 17).addMicros(1) << false;
    // toUtc() keeps the moment and changes the clock reading, so this row demands that moments are
    // compared and not hours.
    QTest::newRow("same moment in UTC") << DateTime::local(2024, 1, 5, 17).toUtc() << true;
    QTest::newRow("UTC, a microsecond after") << DateTime::local(2024, 1, 5, 17).toUtc().addMicros(1) << false;
}

void TstExtensions::isBetween()
{
    QFETCH(DateTime, value);
    QFETCH(bool, between);
    const DateTime start = DateTime::local(2024, 1, 5, 8);
    const DateTime end = DateTime::local(2024, 1, 5, 17);
    QCOMPARE(DateTimeExtension::isBetween(value, start, end), between);
    // Comparing a value with itself tests the "or equal" half of both helpers.
    QVERIFY(DateTimeExtension::isBeforeOrEqualTo(start, start));
    QVERIFY(DateTimeExtension::isAfterOrEqualTo(end, end));
}

// Only the words true and false are accepted, in any mix of case and with no blanks around them.
// In the failing rows the last column is a filler that is never compared.
void TstExtensions::parseBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("value");

    QTest::newRow("true") << "true" << false << true;
    QTest::newRow("TRUE") << "TRUE" << false << true;
    QTest::newRow("False") << "False" << false << false;
    QTest::newRow("yes") << "yes" << true << false;
    QTest::newRow("empty") << "" << true << false;
    QTest::newRow("1") << "1" << true << false;
    QTest::newRow("blank around") << " true" << true << false;
}

void TstExtensions::parseBool()
{
    QFETCH(QString, text);
    QFETCH(bool, fails);
    QFETCH(bool, value);
    try {
        const bool parsed = BoolParsing::parseBool(text);
        // Reached only when nothing was thrown, so a row that should have failed is caught here.
        QVERIFY(!fails);
        QCOMPARE(parsed, value);
    } catch (const BoolParseError &e) {
        QVERIFY(fails);
        // The message repeats the input in quotes, so "yes" gives "yes" in quotes followed by the
        // fixed text.
        QCOMPARE(e.message(), QLatin1Char('"') + text + QStringLiteral("\" can not be parsed to boolean."));
    }
}

void TstExtensions::getDesktop()
{
    QObject view;
    // 799.5 is not yet a desktop and 800 is, so the limit itself counts as one. Asking also
    // records the width and the view, which currentScreen() then returns.
    QVERIFY(!(MyResponsiveScreen { 799.5, &view }.getDesktop()));
    QVERIFY(currentScreen().has_value());
    QCOMPARE(currentScreen()->width, 799.5);
    QCOMPARE(currentScreen()->view.data(), &view);
    QVERIFY((MyResponsiveScreen { 800, nullptr }.getDesktop()));
    QCOMPARE(currentScreen()->width, 800.0); // the last one asked
}

void TstExtensions::khmerTextRendersInTheAppFont()
{
    QVERIFY(registerAppFonts());
    QVERIFY(registerAppFonts()); // a second call is harmless

    const QFont font(QString::fromLatin1(kAppFontFamily), 24);
    // QFont only holds the name asked for, while QFontInfo tells which font was really found.
    // Lower case keeps the check independent of how the font file spells its name.
    QCOMPARE(QFontInfo(font).family().toLower(), QStringLiteral("khmer os content"));
    // control: a name nobody maps does not land on the Khmer font by chance (without system fonts every
    // name falls back to it)
    if (!qEnvironmentVariableIsSet("ORLIX_NO_SYSTEM_FONTS"))
        QVERIFY(QFontInfo(QFont(QStringLiteral("NoSuchFamilyXyz"))).family().toLower()
            != QStringLiteral("khmer os content"));

    // every glyph of the Khmer text comes from the Khmer font, not from a fallback
    const QString text = QStringLiteral("សួស្តី ក្រុមហ៊ុន 1,234.50 ៛");
    // Drawing alone would not show a fallback, so the text is laid out and its glyph runs are
    // examined.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough for the whole text, as only one line is created and anything beyond it would go
    // unchecked.
    line.setLineWidth(2000);
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // A run holds glyphs of one font, so a single letter, digit or currency sign taken from
        // elsewhere would appear as a run with another family.
        QCOMPARE(run.rawFont().familyName().toLower(), QStringLiteral("khmer os content"));
        QVERIFY(!run.glyphIndexes().isEmpty());
    }

    const int inked = inkOf(font, text);
    // Having glyphs does not prove that anything is painted; the count of dark pixels does, and it
    // is printed when the check fails.
    QVERIFY2(inked > 200, qPrintable(QString::number(inked)));
}

// Run with a font setup that sees no system font (see the CMake file): the checks below then show that
// the program brings its own fonts.
void TstExtensions::systemFontsAreHidden()
{
    if (!qEnvironmentVariableIsSet("ORLIX_NO_SYSTEM_FONTS"))
        QSKIP("system fonts are visible in this run");
    const QStringList families = QFontDatabase::families();
    // The families are compared by their whole name, so the bundled "Khmer OS Content" would not
    // be mistaken for "Khmer OS".
    QVERIFY2(!families.contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive), qPrintable(families.join(',')));
    QVERIFY2(!families.contains(QStringLiteral("Khmer OS"), Qt::CaseInsensitive), qPrintable(families.join(',')));
}

void TstExtensions::iconsDrawFromTheBuiltInFont()
{
    QVERIFY(registerWidgetFonts());
    const QFont font = iconFont(40);
    QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(kIconFontFamily));
    // The raw font is the one physical font without fallbacks, so supportsCharacter() answers for
    // the icon font alone.
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());

    // Every glyph of the window menus, on Windows where it has all its entries, is in the font.
    FakePlatform windows;
    // The menu depends on the platform, so the system is set before items() is called.
    windows.info->currentOs = IPlatformInfo::Os::Windows;
    const auto entries = window_menu::items();
    QCOMPARE(entries.size(), size_t(4));
    for (const PopupMenuItemModel &entry : entries) {
        QVERIFY2(raw.supportsCharacter(char32_t(entry.iconCode)), qPrintable(entry.key.value_or(QString())));
        // Some ink is asked for besides the lookup, as a glyph can exist and still be blank.
        QVERIFY(inkOf(font, iconGlyph(char32_t(entry.iconCode))) > 50);
    }
    // control: a code point the font lacks is told apart
    QVERIFY(!raw.supportsCharacter(char32_t(61105)));

    // A name draws through the font's ligatures: one glyph of the icon font, not its letters.
    QTextLayout layout(QStringLiteral("more_vert"), font);
    layout.beginLayout();
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    // The nine characters of "more_vert" must shrink to a single glyph; drawn as letters they
    // would give several.
    int glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        QCOMPARE(run.rawFont().familyName(), QString::fromLatin1(kIconFontFamily));
        glyphs += run.glyphIndexes().size();
    }
    QCOMPARE(glyphs, 1);
}

// Every code point the menus give their entries: the bundled font has it, and it is the glyph the font names
// so (a code from another icon set may be missing, an empty box, or stand for another picture).
void TstExtensions::everyIconCodeIsTheGlyphItNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    for (const icon_code::Entry &entry : icon_code::all) {
        // Built from pointer and length, so the name need not end in a null character.
        const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        QTest::newRow(qPrintable(name)) << name << entry.code;
    }
}

// The code and the name must lead to the same picture, since a code that merely exists could still
// show a different icon.
void TstExtensions::everyIconCodeIsTheGlyphItNames()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QVERIFY(registerWidgetFonts());
    const QFont font = iconFont(40);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.supportsCharacter(char32_t(code)));
    QVERIFY(iconFontDraws(iconGlyph(char32_t(code))));
    QVERIFY(iconFontDraws(name));
    // Maps the character straight to its glyph without shaping. The name needs the layout below
    // instead, because ligatures are formed only when text is shaped.
    const QList<quint32> byCode = raw.glyphIndexesForString(iconGlyph(char32_t(code)));
    QTextLayout layout(name, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    QList<quint32> byName;
    for (const QGlyphRun &run : layout.glyphRuns())
        byName += run.glyphIndexes();
    // Also fails when the name has no ligature, as the list would then hold a glyph for each
    // letter.
    QCOMPARE(byName, byCode);
}

// An icon text the font cannot draw is noted once where a label or a menu icon is made of it.
void TstExtensions::whatTheIconFontCannotDrawIsNoted_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("a name") << QStringLiteral("more_vert") << true;
    QTest::newRow("a code point") << iconGlyph(char32_t(icon_code::print)) << true;
    QTest::newRow("a code point of another icon set") << iconGlyph(char32_t(62158)) << false;
    QTest::newRow("a name the font lacks") << QStringLiteral("print_outlined_x") << false;
    // Several icons in one text are refused, because a label or menu icon is made of one glyph.
    QTest::newRow("two names") << QStringLiteral("print edit") << false;
}

void TstExtensions::whatTheIconFontCannotDrawIsNoted()
{
    QFETCH(QString, glyph);
    QFETCH(bool, drawn);
    QVERIFY(registerWidgetFonts());
    // Empties the list first, so that icons noted by earlier tests or rows do not show up in the
    // result.
    takeUndrawnIcons();
    QCOMPARE(iconFontDraws(glyph), drawn);
    IconLabel label(glyph);
    // The same text is used for a label and then for an icon, yet the list must hold it once.
    materialIcon(glyph, Qt::black, 24);
    QCOMPARE(takeUndrawnIcons(), drawn ? QStringList() : QStringList { glyph });
}

// Registered as a GUI test because fonts and font lookups need a running GUI application.
ORLIX_REGISTER_GUI_TEST(TstExtensions)
#include "tst_extensions.moc"
