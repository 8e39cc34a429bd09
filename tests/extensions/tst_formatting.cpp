/*
 * Checks how money, numbers, dates and charge times turn into text, and that the figures of a
 * payment agree with one another once rounded for display. Most checks are table driven: QTest
 * runs a slot ending in _data first, then calls the slot of the same name once per row, which
 * fetches the columns by name. The zone is fixed once before any row is built, because the date
 * rows hold local times. The language and the list of currencies are global state, so the language
 * is put back after each test and the list is filled only while a guard object lives. The later
 * tests go from single roundings to whole payments, ending with a sweep over many totals, held
 * amounts and payments.
 */
#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/payment_basis.h"
#include "core/extensions/amount_parsing.h"
#include "core/extensions/date_pattern.h"
#include "core/extensions/formatting.h"
#include "core/extensions/number_pattern.h"
#include "core/languages/language.h"
#include "models/test_registry.h"

#include <QTest>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

// A stand-alone carrier of the three optional currency fields. It is local to this file, so the
// formatting functions that take a pointer to it must accept the type as a template argument;
// renaming a field here can break that.
struct Currency
{
    std::optional<QString> currency_format;
    std::optional<QString> symbol;
    std::optional<bool> is_prefix_symbol;
};

// The main currency shown in cents while it lives, as the payment figures are.
struct MainInCents
{
    // Replaces the whole list of currencies, and the destructor empties it instead of putting back
    // what was there. Two of these must not overlap in time: the first to go would leave the other
    // without its main currency.
    MainInCents()
    {
        CurrencyModel usd;
        usd.id = 1;
        usd.is_main = true;
        usd.currency_format = QStringLiteral("#,##0.00");
        App::currencyList = { usd };
    }
    ~MainInCents() { App::currencyList.clear(); }
};

// made after the test has fixed the zone
DateTime friday()
{
    // The last two arguments are 123 milliseconds and 456 microseconds; the "fractions" row reads
    // them back as 123 and 123456.
    return DateTime::local(2024, 1, 5, 14, 3, 9, 123, 456);
}

} // namespace

// QTest keeps column values in a form that needs a metatype for each column type, so these
// declarations must come before the first addColumn or QFETCH that uses one of the types.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(DateTime)

class TstFormatting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest finds these slots by name: initTestCase runs once before the first test and its data,
    // cleanup after every row.
    void initTestCase();
    // timeChargeQuantity switches the language for each row, and without this reset the last
    // choice would carry over into the tests that follow.
    void cleanup() { Language::setCurrent(QStringLiteral("kh")); }

    void numberPattern_data();
    void numberPattern();
    void rejectedNumberPatterns_data();
    void rejectedNumberPatterns();
    void datePattern_data();
    void datePattern();
    void currencyAmount_data();
    void currencyAmount();
    void currencyPattern_data();
    void currencyPattern();
    void numberAndPercent();
    void dates();
    void timeChargeQuantity_data();
    void timeChargeQuantity();
    void couponCode();
    void decimalText_data();
    void decimalText();
    void aFigureShowsItsDecimalValue_data();
    void aFigureShowsItsDecimalValue();
    void aPaymentsFiguresAddUp_data();
    void aPaymentsFiguresAddUp();
    void aPaymentsFiguresAddUpForEveryAmount();
    void aCoarseCurrencysRemainingPaysTheBill();
};

// In a POSIX TZ value the number is what must be added to local time to reach UTC, so minus 7
// means seven hours ahead: 20:30 UTC on January 5 is 03:30 on January 6.
void TstFormatting::initTestCase()
{
    // a fixed zone east of UTC, so that a UTC moment falls on another local hour and day
    qputenv("TZ", "ICT-7");
    // Changing the environment alone is not enough; this makes the C library read TZ again before
    // any local time is made.
    tzset();
}

// In these patterns a 0 is a digit that must show and a # one that shows only when needed. The
// expected texts also fix the rounding: to the decimals the pattern allows, with halves going away
// from zero.
void TstFormatting::numberPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("currency default") << "#,###.00##" << 1234.5 << "1,234.50";
    // No 0 stands before the point, so the integer part may vanish: 0.5 gives ".50". Compare "#"
    // with 0.4 further down, where a pattern without decimals still shows a single "0".
    QTest::newRow("no digit before the point") << "#,###.00##" << 0.5 << ".50";
    QTest::newRow("zero with optional integer") << "#,###.00##" << 0.0 << ".00";
    QTest::newRow("four decimals at most") << "#,###.00##" << 1234.56789 << "1,234.5679";
    QTest::newRow("number default") << "#,###,##0.####" << 1234567.891 << "1,234,567.891";
    QTest::newRow("number default, zero") << "#,###,##0.####" << 0.0 << "0";
    QTest::newRow("number default, whole") << "#,###,##0.####" << 2.0 << "2";
    // A percent sign in the pattern multiplies the value by 100, so 0.125 becomes 12.5.
    QTest::newRow("percent") << "#,###,##0.#### %" << 0.125 << "12.5 %";
    QTest::newRow("percent of a tenth") << "#,###,##0.#### %" << 0.1 << "10 %";
    // Per mille multiplies by 1000: 0.0125 becomes 12.5, and the half goes up to 13.
    QTest::newRow("per mille") << "0\u2030" << 0.0125 << "13\u2030";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected 1.01 needs rounding to work on the decimal form of the number; 2.675 is
    // the same case.
    QTest::newRow("half rounds away, decimal form") << "0.00" << 1.005 << "1.01";
    QTest::newRow("half rounds away, 2.675") << "0.00" << 2.675 << "2.68";
    QTest::newRow("half rounds away, negative") << "0.00" << -1.005 << "-1.01";
    QTest::newRow("below half rounds down") << "0.00" << 1.0049 << "1.00";
    QTest::newRow("negative with grouping") << "#,##0.00" << -1234.5 << "-1,234.50";
    // The sign has to be settled after rounding: -0.001 becomes 0.00, which must not carry a
    // minus.
    QTest::newRow("rounds to zero: no minus") << "0.00" << -0.001 << "0.00";
    // Rounding has to come before grouping, since 999.5 becomes 1000 and only then needs a
    // separator.
    QTest::newRow("carry into a new group") << "#,##0" << 999.5 << "1,000";
    QTest::newRow("carry into a new digit") << "0" << 9.5 << "10";
    QTest::newRow("optional digit shows zero") << "#" << 0.4 << "0";
    // The group nearest the end has three digits, and the distance between the two commas sets the
    // size of those further left, here two: 12,34,567.
    QTest::newRow("secondary grouping") << "#,##,###" << 1234567.0 << "12,34,567";
    QTest::newRow("no grouping") << "0.00" << 1234567.0 << "1234567.00";
    QTest::newRow("minimum integer digits") << "00000" << 42.0 << "00042";
    QTest::newRow("symbol after") << "#,##0.00 $" << 5.0 << "5.00 $";
    // The minus goes ahead of the whole prefix, not between the symbol and the digits.
    QTest::newRow("symbol before, negative") << "$#,##0.00" << -5.0 << "-$5.00";
    // The part after the semicolon supplies the text around a negative number and takes the place
    // of the minus sign; a positive value uses the first part.
    QTest::newRow("negative form") << "#,##0.00;(#,##0.00)" << -5.0 << "(5.00)";
    QTest::newRow("negative form, positive value") << "#,##0.00;(#,##0.00)" << 5.0 << "5.00";
    // Quotes turn a pattern character into plain text, and a doubled apostrophe stands for one
    // apostrophe, as the next row shows.
    QTest::newRow("quoted special") << "'#'0" << 7.0 << "#7";
    QTest::newRow("quoted apostrophe") << "0 'o''clock'" << 5.0 << "5 o'clock";
    QTest::newRow("riel symbol") << "#,##0 \u17DB" << 40000.0 << "40,000 \u17DB";
    QTest::newRow("large value") << "0.0" << 1e20 << "100000000000000000000.0";
    QTest::newRow("tiny value") << "0.##" << 1e-10 << "0";
    // 1234567.125 is exact in binary, a true tie. Half away from zero gives .13, where rounding
    // half to even would give .12.
    QTest::newRow("odd cents") << "#,##0.00" << 1234567.125 << "1,234,567.13";
    QTest::newRow("point always shown") << "#." << 3.0 << "3.";
    QTest::newRow("not a number") << "0.0" << std::nan("") << "NaN";
    QTest::newRow("infinity") << "#,##0" << std::numeric_limits<double>::infinity() << "\u221E";
    QTest::newRow("minus infinity") << "#,##0" << -std::numeric_limits<double>::infinity() << "-\u221E";
}

void TstFormatting::numberPattern()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    const auto text = formatNumber(value, pattern);
    // QVERIFY leaves the function when it fails, so the optional is not read below unless it holds
    // a value.
    QVERIFY(text.has_value());
    QCOMPARE(*text, expected);
}

// Each pattern breaks one rule of the syntax, and the whole pattern is refused rather than used in
// part. The last row shows that a point in the text after the number counts as a second decimal
// point unless it is quoted.
void TstFormatting::rejectedNumberPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("empty") << "";
    QTest::newRow("no digits") << "abc";
    QTest::newRow("two points") << "0.0.0";
    QTest::newRow("zero after hash in fraction") << "#,##0.0#0";
    QTest::newRow("hash after zero in integer") << "0#";
    QTest::newRow("grouping before the point") << "#,.00";
    QTest::newRow("grouping in the fraction") << "#,##0.0,0";
    QTest::newRow("two grouping marks") << "#,,##0";
    QTest::newRow("unclosed quote") << "'abc 0";
    QTest::newRow("exponent") << "0.00E0";
    QTest::newRow("percent and per mille") << "0 %\u2030";
    QTest::newRow("unquoted point in suffix") << "#,##0 pcs.";
}

void TstFormatting::rejectedNumberPatterns()
{
    QFETCH(QString, pattern);
    // Both ways in must agree: the parser gives no pattern, and formatNumber gives no text instead
    // of choosing a default itself. The fallbacks tested further down belong to the functions in
    // formatting.
    QVERIFY(!NumberPattern::parse(pattern).has_value());
    QVERIFY(!formatNumber(1.5, pattern).has_value());
}

void TstFormatting::datePattern_data()
{
    QTest::addColumn<DateTime>("moment");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("system date") << friday() << "yyyy-MM-dd"
                                 << "2024-01-05";
    QTest::newRow("day first, 12-hour") << friday() << "dd/MM/yyyy hh:mm:ss a"
                                        << "05/01/2024 02:03:09 PM";
    QTest::newRow("default long") << friday() << QString::fromUtf16(date_pattern::kDefaultLongPattern)
                                  << "January 5, 2024 2:03:09 PM";
    QTest::newRow("short names") << friday() << "EEE, MMM d, yy"
                                 << "Fri, Jan 5, 24";
    QTest::newRow("full weekday") << friday() << "EEEE"
                                  << "Friday";
    QTest::newRow("24-hour") << friday() << "HH:mm"
                             << "14:03";
    QTest::newRow("upload name, 12-hour") << friday() << "yyyyMMddhhmmss"
                                          << "20240105020309";
    // Three S letters give milliseconds and six give the full fraction in microseconds, so the
    // same moment prints 123 and 123456.
    QTest::newRow("fractions") << friday() << "ss.SSS SSSSSS"
                               << "09.123 123456";
    QTest::newRow("quoted text") << friday() << "'at' h 'o''clock'"
                                 << "at 2 o'clock";
    QTest::newRow("quarter and day of year") << friday() << "QQQ D"
                                             << "Q1 5";
    QTest::newRow("era") << friday() << "G y"
                         << "AD 2024";
    QTest::newRow("midnight, 12-hour") << DateTime::local(2024, 3, 1, 0, 15) << "hh:mm a"
                                       << "12:15 AM";
    // The two letters count the hour differently: k runs from 1 to 24 and K from 0 to 11, so a
    // quarter past midnight is 24 in one and 0 in the other.
    QTest::newRow("midnight, k and K") << DateTime::local(2024, 3, 1, 0, 15) << "k K"
                                       << "24 0";
    QTest::newRow("noon") << DateTime::local(2024, 3, 1, 12, 0) << "h a"
                          << "12 PM";
    // A UTC moment is converted to the local zone before printing, so with the zone fixed at seven
    // hours ahead both hour and date change.
    QTest::newRow("utc moment in local time") << DateTime::utc(2024, 1, 5, 20, 30) << "yyyy-MM-dd HH:mm"
                                              << "2024-01-06 03:30";
}

void TstFormatting::datePattern()
{
    QFETCH(DateTime, moment);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(date_pattern::format(moment, pattern), expected);
}

void TstFormatting::currencyAmount_data()
{
    QTest::addColumn<std::optional<double>>("amount");
    QTest::addColumn<std::optional<QString>>("pattern");
    QTest::addColumn<std::optional<QString>>("symbol");
    QTest::addColumn<std::optional<bool>>("prefix");
    QTest::addColumn<QString>("expected");

    const std::optional<QString> none;
    const std::optional<QString> dollar = QStringLiteral("$");
    const std::optional<QString> standard = QStringLiteral("#,###.00##");
    QTest::newRow("symbol behind") << std::optional(1234.5) << standard << dollar << std::optional(false)
                                   << "1,234.50 $";
    // A symbol in front is set between two spaces, so the text begins with one. Code that compares
    // or trims these texts has to allow for it.
    QTest::newRow("symbol in front") << std::optional(1234.5) << standard << dollar << std::optional(true)
                                     << " $ 1,234.50";
    // An amount with no word on the prefix gets its symbol in front. currencyPatternText does the
    // opposite and puts it behind, so the two defaults cannot be shared.
    QTest::newRow("prefix not said: in front")
        << std::optional(1234.5) << standard << dollar << std::optional<bool>() << " $ 1,234.50";
    QTest::newRow("below one, default pattern")
        << std::optional(0.5) << none << dollar << std::optional(false) << ".50 $";
    QTest::newRow("absent amount is zero")
        << std::optional<double>() << standard << dollar << std::optional(false) << ".00 $";
    // The space that separates amount and symbol stays even when there is no symbol.
    QTest::newRow("no symbol") << std::optional(1234.5) << standard << none << std::optional(false) << "1,234.50 ";
    QTest::newRow("riel") << std::optional(40000.0) << std::optional<QString>(QStringLiteral("#,##0"))
                          << std::optional<QString>(QStringLiteral("\u17DB")) << std::optional(false)
                          << "40,000 \u17DB";
    // A refused pattern is treated like an absent one: the amount still prints, using the default
    // pattern.
    QTest::newRow("rejected pattern falls back")
        << std::optional(1234.5) << std::optional<QString>(QStringLiteral("0.0.0")) << dollar << std::optional(false)
        << "1,234.50 $";
}

void TstFormatting::currencyAmount()
{
    QFETCH(std::optional<double>, amount);
    QFETCH(std::optional<QString>, pattern);
    QFETCH(std::optional<QString>, symbol);
    QFETCH(std::optional<bool>, prefix);
    QFETCH(QString, expected);
    QCOMPARE(formatting::currencyAmountText(amount, pattern, symbol, prefix), expected);
    // The overload that takes a currency must give the same text as the one that takes its three
    // fields, so every row goes through both.
    const Currency currency { pattern, symbol, prefix };
    QCOMPARE(formatting::currencyAmountText(&currency, amount), expected);
}

void TstFormatting::currencyPattern_data()
{
    QTest::addColumn<std::optional<QString>>("pattern");
    QTest::addColumn<std::optional<QString>>("symbol");
    QTest::addColumn<std::optional<bool>>("prefix");
    QTest::addColumn<QString>("expected");

    const std::optional<QString> dollar = QStringLiteral("$");
    // The default here is "#,##0.00", while a null currency gives "#,##0.00##" in
    // numberAndPercent.
    QTest::newRow("no pattern, symbol in front")
        << std::optional<QString>() << dollar << std::optional(true) << "$ #,##0.00";
    QTest::newRow("prefix not said: behind")
        << std::optional<QString>(QStringLiteral("#,##0.00##")) << dollar << std::optional<bool>() << "#,##0.00## $";
    QTest::newRow("symbol behind") << std::optional<QString>(QStringLiteral("#,##0")) << dollar << std::optional(false)
                                   << "#,##0 $";
    QTest::newRow("nothing said") << std::optional<QString>() << std::optional<QString>() << std::optional<bool>()
                                  << "#,##0.00 ";
}

void TstFormatting::currencyPattern()
{
    QFETCH(std::optional<QString>, pattern);
    QFETCH(std::optional<QString>, symbol);
    QFETCH(std::optional<bool>, prefix);
    QFETCH(QString, expected);
    QCOMPARE(formatting::currencyPatternText(pattern, symbol, prefix), expected);
    const Currency currency { pattern, symbol, prefix };
    QCOMPARE(formatting::currencyPatternText(&currency), expected);
}

void TstFormatting::numberAndPercent()
{
    using formatting::numberText;
    // The variable gives the null pointer a type; a bare nullptr would not tell the template which
    // currency type is meant. With no currency at all the text has neither symbol nor separating
    // space.
    const Currency *noCurrency = nullptr;
    QCOMPARE(formatting::currencyAmountText(noCurrency, 1234.5), QStringLiteral("1,234.50"));
    QCOMPARE(formatting::currencyPatternText(noCurrency), QStringLiteral("#,##0.00##"));

    const std::optional<QString> setting = QStringLiteral("#,##0.00");
    // The pattern is chosen in order: the one given, then the setting, then a built-in default.
    // Given "0.0" it wins over the setting and yields 1234.5; the setting "0#" is refused, so the
    // default yields 1,234.5.
    QCOMPARE(numberText(1234.5, std::nullopt, setting), QStringLiteral("1,234.50"));
    QCOMPARE(numberText(1234.5, QString(), setting), QStringLiteral("1,234.50")); // "" is as absent
    QCOMPARE(numberText(1234.5, QStringLiteral("0.0"), setting), QStringLiteral("1234.5"));
    QCOMPARE(numberText(1234.5, std::nullopt, std::nullopt), QStringLiteral("1,234.5"));
    QCOMPARE(numberText(1234.5, std::nullopt, QStringLiteral("0#")), QStringLiteral("1,234.5"));

    // The argument is already in percent, so 12.5 prints as 12.5 and not 1250, unlike a bare
    // percent pattern, which multiplies by 100.
    QCOMPARE(formatting::percentText(12.5), QStringLiteral("12.5 %"));
    QCOMPARE(formatting::percentText(10), QStringLiteral("10 %"));
    QCOMPARE(formatting::percentText(33.333333), QStringLiteral("33.3333 %"));
    QCOMPARE(formatting::percentText(0), QStringLiteral("0 %"));
}

void TstFormatting::dates()
{
    const DateTime moment = DateTime::local(2024, 1, 5, 14, 3, 9);
    const std::optional<QString> dayFirst = QStringLiteral("dd/MM/yyyy");
    QCOMPARE(formatting::dateTimeText(moment, dayFirst), QStringLiteral("05/01/2024 02:03:09 PM"));
    QCOMPARE(formatting::dateTimeText(moment, std::nullopt), QStringLiteral("2024-01-05 02:03:09 PM"));
    QCOMPARE(formatting::dateText(moment, dayFirst), QStringLiteral("05/01/2024"));
    // unlike dateTimeText, the date alone falls back to the formatter's long default
    QCOMPARE(formatting::dateText(moment, std::nullopt), QStringLiteral("January 5, 2024 2:03:09 PM"));
    QCOMPARE(formatting::timeText(moment), QStringLiteral("02:03 PM"));
    QCOMPARE(formatting::systemDateText(moment), QStringLiteral("2024-01-05"));

    // dayOf cuts a moment down to local midnight and the result stays a local time, which the
    // isUtc check below confirms.
    const DateTime day = formatting::dayOf(moment);
    QCOMPARE(day, DateTime::local(2024, 1, 5));
    QVERIFY(!day.isUtc());
    // a UTC evening is already the next local day
    QCOMPARE(formatting::dayOf(DateTime::utc(2024, 1, 5, 20, 30)), DateTime::local(2024, 1, 6));
}

void TstFormatting::timeChargeQuantity_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<std::optional<double>>("multiplier");
    QTest::addColumn<QString>("expected");

    // Quantity times multiplier gives minutes, printed as hours and minutes: 2.5 times 30 is 75,
    // so 01:15.
    QTest::newRow("hour and a quarter") << "en" << 2.5 << std::optional(30.0) << "01:15 min";
    // Hours run past 24 and past two digits: 3665 minutes are 61 hours and 5 minutes, and 6003 are
    // 100 hours and 3.
    QTest::newRow("hours are not wrapped") << "en" << 3665.0 << std::optional(1.0) << "61:05 min";
    QTest::newRow("a hundred hours") << "en" << 6003.0 << std::optional(1.0) << "100:03 min";
    QTest::newRow("rounded down") << "en" << 1.99 << std::optional(1.0) << "00:01 min";
    // A missing multiplier counts as zero, not as one, so the 7 has no effect.
    QTest::newRow("no multiplier") << "en" << 7.0 << std::optional<double>() << "00:00 min";
    QTest::newRow("Khmer unit") << "kh" << 2.5 << std::optional(30.0) << "01:15 នាទី";
}

void TstFormatting::timeChargeQuantity()
{
    QFETCH(QString, language);
    QFETCH(double, quantity);
    QFETCH(std::optional<double>, multiplier);
    QFETCH(QString, expected);
    Language::setCurrent(language);
    QCOMPARE(formatting::timeChargeQuantityText(quantity, multiplier), expected);
}

void TstFormatting::couponCode()
{
    // Every placeholder in the template is replaced, not just the first. If either the code or the
    // template is absent the result is empty, with no placeholder left in it.
    QCOMPARE(formatting::couponCodeText(QStringLiteral("[CODE]-CPV-[CODE]"), QStringLiteral("A1")),
        QStringLiteral("A1-CPV-A1"));
    QCOMPARE(formatting::couponCodeText(QStringLiteral("[CODE]"), std::nullopt), QString());
    QCOMPARE(formatting::couponCodeText(std::nullopt, QStringLiteral("A1")), QString());
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// here, after the class, for its slots to be found.
ORLIX_REGISTER_TEST(TstFormatting)
#include "tst_formatting.moc"

void TstFormatting::decimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 5.0 << "5.0";
    QTest::newRow("nothing") << 0.0 << "0.0";
    QTest::newRow("a fraction") << 12.5 << "12.5";
    QTest::newRow("shortest") << 0.1 << "0.1";
    QTest::newRow("negative") << -2.25 << "-2.25";
    // Never in exponent form: these go to the server and into entry fields.
    QTest::newRow("tiny") << 1e-05 << "0.00001";
    QTest::newRow("tiny fraction") << 0.000123 << "0.000123";
    QTest::newRow("large whole") << 1e15 << "1000000000000000.0";
    QTest::newRow("large") << 1.5e20 << "150000000000000000000.0";
    // Unlike formatNumber, which prints NaN, this text falls back to zero so that it still reads
    // as a number.
    QTest::newRow("not a number") << std::nan("") << "0.0";
}

void TstFormatting::decimalText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(amount_parsing::decimalText(value), text);
}

// A figure shows one rounding of its decimal value, half away from zero at the decimals its pattern shows, however the
// sum that reached it left its binary noise (3.155 - 2 is 1.1549999999999998 as a double, 1.1 + 0.055 is 1.155).
void TstFormatting::aFigureShowsItsDecimalValue_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    const QString cents = QStringLiteral("#,##0.00");
    const QString riel = QStringLiteral("#,##0");
    QTest::newRow("1.155 as typed") << cents << 1.155 << "1.16";
    QTest::newRow("1.155 as 1.1 + 0.055") << cents << 1.1 + 0.055 << "1.16";
    QTest::newRow("1.155 as 3.155 - 2") << cents << 3.155 - 2.0 << "1.16";
    QTest::newRow("1.155 as 5 - 3.845") << cents << 5 - 3.845 << "1.16";
    QTest::newRow("1.155 as 1.15 + 0.005") << cents << 1.15 + 0.005 << "1.16";
    QTest::newRow("0.805 as 0.7 + 0.1 + 0.005") << cents << 0.7 + 0.1 + 0.005 << "0.81";
    QTest::newRow("0.435 as 3 times 0.145") << cents << 0.145 * 3 << "0.44";
    QTest::newRow("half a cent as 1.005 - 1") << cents << 1.005 - 1.0 << "0.01";
    // 1.154999 really is below the half, so whatever absorbs binary noise must be finer than a
    // millionth here, or this would wrongly become 1.16.
    QTest::newRow("below half stays below") << cents << 1.154999 << "1.15";
    // The same 2.0975 is shown at two, three and four decimals. Each figure is rounded straight
    // from the value, not from an already rounded one.
    QTest::newRow("kept change in cents") << cents << 2.0975 << "2.10";
    QTest::newRow("kept change in mills") << QStringLiteral("#,##0.000") << 2.0975 << "2.098";
    QTest::newRow("kept change in the amount pattern") << QStringLiteral("#,###.00##") << 2.0975 << "2.0975";
    QTest::newRow("negative: 2 - 3.155") << cents << 2.0 - 3.155 << "-1.16";
    QTest::newRow("negative half a cent: 1 - 1.005") << cents << 1.0 - 1.005 << "-0.01";
    // 2.01 times 4050 is 8140.5 and 16.13 times 4050 is 65326.5; both are halves in decimal and go
    // up, even if the product comes out slightly low in binary.
    QTest::newRow("riel: 2.01 dollars at 4050") << riel << 2.01 * 4050 << "8,141";
    QTest::newRow("riel: 16.13 dollars at 4050") << riel << 16.13 * 4050 << "65,327";
    // The exact result is 1234567.895. Doubles of this size are about 2e-10 apart, far wider than
    // near 1, so the noise to absorb grows with the value and a fixed tiny allowance would not do.
    QTest::newRow("large: 1234568.005 - 0.11") << cents << 1234568.005 - 0.11 << "1,234,567.90";
    QTest::newRow("large: 2000000 - 765432.105") << cents << 2000000 - 765432.105 << "1,234,567.90";
    QTest::newRow("large negative") << cents << 0.11 - 1234568.005 << "-1,234,567.90";
}

void TstFormatting::aFigureShowsItsDecimalValue()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(value, pattern).value_or(QString()), expected);
    const std::optional<QString> symbol = QStringLiteral("$");
    QCOMPARE(formatting::currencyAmountText(value, pattern, symbol, false), expected + QStringLiteral(" $"));
    // The figure as shown, as a number, is the same rounding.
    QCOMPARE(money_precision::shown(value, pattern), QString(expected).remove(QLatin1Char(',')).toDouble());
}

// A payment's figures come from one basis, the amount due as shown, and the payments as they are: the paid shown once,
// the remaining the amount due less it, the change the paid less the amount due; in riel (at 4,100) the amount due less
// the payments, in whole riel. A bill that held a payment before is due its balance as shown, and what it holds with
// the payments entered is shown once, as its receipt will show it.
void TstFormatting::aPaymentsFiguresAddUp_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("payments");
    QTest::addColumn<double>("surplus");
    QTest::addColumn<double>("due");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<double>("change");
    QTest::addColumn<double>("rielRemaining");
    QTest::addColumn<double>("rielChange");
    // The value of one riel in dollars, so that a payment in riel can be added to one in dollars.
    const double riel = 1 / 4100.0;
    // Due is 1.155 shown as 1.16. 1,000 riel are 0.2439, shown as 0.24, which leaves 0.92. In riel
    // it is 1.16 times 4100, or 4756, less 1000: 3756, not 0.92 converted, which would be 3772.
    QTest::newRow("1.155 less 1,000 riel")
        << 1.155 << 0.0 << 1000 * riel << 0.0 << 1.16 << 0.24 << 0.92 << 0.0 << 3756.0 << 0.0;
    QTest::newRow("3.155 less 3.15: a cent shown is a cent to pay")
        << 3.155 << 0.0 << 3.15 << 0.0 << 3.16 << 3.15 << 0.01 << 0.0 << 41.0 << 0.0;
    QTest::newRow("18.845 less 10 and 8.84")
        << 18.845 << 0.0 << 18.84 << 0.0 << 18.85 << 18.84 << 0.01 << 0.0 << 41.0 << 0.0;
    QTest::newRow("1.005 shows and is due 1.01")
        << 1.005 << 0.0 << 1.0 << 0.0 << 1.01 << 1.0 << 0.01 << 0.0 << 41.0 << 0.0;
    QTest::newRow("3.155 less 12,935 riel")
        << 3.155 << 0.0 << 12935 * riel << 0.0 << 3.16 << 3.15 << 0.01 << 0.0 << 21.0 << 0.0;
    // 12,900 riel are 3.1463 and show as 3.15, the amount due. In riel 15 would still be open
    // (12915 less 12900), but since nothing remains in dollars nothing is told in riel either.
    QTest::newRow("3.1549 less 12,900 riel: paid as shown")
        << 3.1549 << 0.0 << 12900 * riel << 0.0 << 3.15 << 3.15 << 0.0 << 0.0 << 0.0 << 0.0;
    // 8.09 times 4100 is 33169 riel, and the payments make 20500 plus 13000, or 33500; the change
    // is the difference, 331.
    QTest::newRow("8.085 less $5 and 13,000 riel")
        << 8.085 << 0.0 << 5 + 13000 * riel << 0.0 << 8.09 << 8.17 << 0.0 << 0.08 << 0.0 << 331.0;
    QTest::newRow("1.155 less $1 and 1,000 riel")
        << 1.155 << 0.0 << 1 + 1000 * riel << 0.0 << 1.16 << 1.24 << 0.0 << 0.08 << 0.0 << 344.0;
    QTest::newRow("58.905 less $20 and 160,000 riel")
        << 58.905 << 0.0 << 20 + 160000 * riel << 0.0 << 58.91 << 59.02 << 0.0 << 0.11 << 0.0 << 469.0;
    // 1,006 riel held shows 0.25, 3,711 riel alone 0.91; together 4,717 riel show 1.15, a cent short of 1.16.
    QTest::newRow("1.16 holding 1,006 riel, less 3,711 riel")
        << 1.16 << 1006 * riel << 3711 * riel << 0.0 << 0.91 << 0.90 << 0.01 << 0.0 << 39.0 << 0.0;
    // The total counts as shown, 1.16, so 0.2439 held leaves 0.92 due, although the unrounded
    // balance of 0.9111 would show 0.91. The 3,756 riel then complete 4756, exactly 1.16.
    QTest::newRow("1.155 holding 1,000 riel, less 3,756 riel")
        << 1.155 << 1000 * riel << 3756 * riel << 0.0 << 0.92 << 0.92 << 0.0 << 0.0 << 0.0 << 0.0;
    // The surplus is handed in as its own figure and goes straight into the change: 6.15 times
    // 4100 is 25215 riel.
    QTest::newRow("nothing due, a surplus of 6.15 given back")
        << 3.845 << 10.0 << 0.0 << 6.15 << 0.0 << 0.0 << 0.0 << 6.15 << 0.0 << 25215.0;
    QTest::newRow("a surplus and a payment entered beside it")
        << 3.845 << 10.0 << 5.0 << 6.15 << 0.0 << 5.0 << 0.0 << 11.15 << 0.0 << 45715.0;
}

void TstFormatting::aPaymentsFiguresAddUp()
{
    QFETCH(double, total);
    QFETCH(double, held);
    QFETCH(double, payments);
    QFETCH(double, surplus);
    QFETCH(double, due);
    QFETCH(double, paid);
    QFETCH(double, remaining);
    QFETCH(double, change);
    QFETCH(double, rielRemaining);
    QFETCH(double, rielChange);
    // Has to stay alive through all the calls below, as the list of currencies is emptied when it
    // goes.
    const MainInCents cents;
    const QString wholeRiel = QStringLiteral("#,##0");
    // The balance of a bill holding `held`, as the bill works it out: never below 0.
    const double rest = std::max(0.0, total - held);
    QCOMPARE(payment_basis::dueOf(total, rest), due);
    const payment_basis::Figures f = payment_basis::figuresOf(total, rest, payments, surplus);
    // QCOMPARE allows doubles a small relative difference, which is no allowance at all when one
    // side is zero. Rows that expect 0.0 therefore demand an exact zero, with no leftover from the
    // subtraction.
    QCOMPARE(f.due, due);
    QCOMPARE(f.paid, paid);
    QCOMPARE(f.remaining, remaining);
    QCOMPARE(f.change, change);
    QCOMPARE(f.remainingAt(4100, wholeRiel), rielRemaining);
    QCOMPARE(f.changeAt(4100, wholeRiel), rielChange);
    // At a rate of 1 with the cents pattern the conversion must change nothing, so the result has
    // to match the plain figure.
    QCOMPARE(f.remainingAt(1, QStringLiteral("#,##0.00")), remaining);
    QCOMPARE(f.changeAt(1, QStringLiteral("#,##0.00")), change);
    // A rate that cannot convert tells nothing.
    QCOMPARE(f.remainingAt(0, wholeRiel), 0.0);
    QCOMPARE(f.changeAt(std::nan(""), wholeRiel), 0.0);
}

// Over totals up to 30.00, nothing or a payment held before, a typed amount and a riel note: the figures add up, only
// one of remaining and change shows, the remaining told in either currency pays the bill leaving nothing shown to pay
// nor to give back, and the change told in riel is the change in dollars as shown.
void TstFormatting::aPaymentsFiguresAddUpForEveryAmount()
{
    const MainInCents cents;
    const QString wholeRiel = QStringLiteral("#,##0");
    const double before[] = { 0.0, 1006 / 4100.0, 2.5 };
    const double typed[] = { 0.0, 0.5, 1.004, 2.995, 7.0, 20.0 };
    const double notes[] = { 0.0, 100.0, 1000.0, 13000.0, 50000.0 };
    int checked = 0;
    // The step of 29 tenths of a cent shares no factor with 10, so the last digit takes all ten
    // values in turn, the half cents included: the sixth total is 0.145.
    for (int tenthsOfCents = 0; tenthsOfCents <= 30000; tenthsOfCents += 29) {
        const double total = tenthsOfCents / 1000.0;
        // With nothing held, rounding may move the amount due by half a cent at most; the 1e-9
        // only allows for binary noise.
        QVERIFY(std::abs(payment_basis::dueOf(total, total) - total) <= 0.005 + 1e-9);
        for (double held : before) {
            const double rest = std::max(0.0, total - held);
            for (double dollars : typed) {
                for (double riel : notes) {
                    const double payments = dollars + riel / 4100;
                    const payment_basis::Figures f = payment_basis::figuresOf(total, rest, payments);
                    const QByteArray at = QStringLiteral("%1 holding %2, less %3 and %4 riel")
                                              .arg(total)
                                              .arg(held)
                                              .arg(dollars)
                                              .arg(riel)
                                              .toUtf8();
                    // The figures must balance, as in 8.17 paid, nothing remaining, 0.08 change
                    // and 8.09 due. The sum is compared with a tolerance because adding cents in
                    // binary is not exact.
                    QVERIFY2(std::abs(f.paid + f.remaining - f.change - f.due) < 1e-9, at);
                    QVERIFY2(!(f.remaining > 0 && f.change > 0), at);
                    QVERIFY2(f.paid >= 0 && f.remaining >= 0 && f.change >= 0, at);
                    for (const auto &[rate, format] :
                        { std::pair<double, QString> { 1.0, QStringLiteral("#,##0.00") }, { 4100.0, wholeRiel } }) {
                        const double left = f.remainingAt(rate, format);
                        // The amount told must already be rounded for its own currency, so showing
                        // it again may not alter it.
                        QVERIFY2(money_precision::shown(left, format) == left, at);
                        // Pays exactly the remaining that was told, turned back into dollars, on
                        // top of the earlier payments.
                        const payment_basis::Figures after
                            = payment_basis::figuresOf(total, rest, payments + left / rate);
                        // Nothing may then be left to pay. Change must be zero too, except where
                        // nothing was left before: such a payment may already have been too large,
                        // and its change rightly stays.
                        QVERIFY2(after.remaining == 0 && (left == 0 || after.change == 0), at);
                    }
                    const double rielChange = f.changeAt(4100, wholeRiel);
                    QVERIFY2(money_precision::shown(rielChange, wholeRiel) == rielChange, at);
                    // Turned back into dollars, the riel change must show the same cents: 331 riel
                    // are 0.0807, shown as 0.08.
                    QVERIFY2(money_precision::shownInMain(rielChange / 4100) == f.change, at);
                    ++checked;
                }
            }
        }
    }
    // Guards against loops that quietly stop covering the range: 1035 totals times 3 held amounts,
    // 6 typed amounts and 5 notes make 93,150 checks.
    QVERIFY(checked > 50000);
}

// A currency whose unit is worth more than a cent tells a remaining that pays what is left: whole units at a rate of
// 1 round 3.16 up to 4, never down to 3.
void TstFormatting::aCoarseCurrencysRemainingPaysTheBill()
{
    const MainInCents cents;
    // Total and balance are equal, so nothing was held before, and no payment has been entered
    // yet.
    const payment_basis::Figures f = payment_basis::figuresOf(3.16, 3.16, 0.0);
    QCOMPARE(f.remainingAt(1, QStringLiteral("#,##0")), 4.0);
    // Paying the 4 that was told covers the bill, and the excess comes back as change: 4 less 3.16
    // is 0.84.
    QCOMPARE(payment_basis::figuresOf(3.16, 3.16, 4.0).change, 0.84);
}
