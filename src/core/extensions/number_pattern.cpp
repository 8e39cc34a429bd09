#include "core/extensions/number_pattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr QChar kQuote = u'\'';
constexpr QChar kPerMille = QChar(0x2030);

bool isNumberChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

struct Affix
{
    QString text;
    int multiplierExponent = 0;
};

// Reads literal text up to the digits (prefix) or to the end (suffix). Fails on an unclosed quote, on
// unquoted digit characters in a suffix, and on "%" mixed with "‰".
bool readAffix(QStringView s, qsizetype &i, bool isPrefix, Affix &out)
{
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == kQuote) {
            if (i + 1 < s.size() && s[i + 1] == kQuote) {
                out.text += kQuote;
                i += 2;
                continue;
            }
            ++i;
            for (;;) {
                if (i >= s.size())
                    return false;
                if (s[i] == kQuote) {
                    if (i + 1 < s.size() && s[i + 1] == kQuote) {
                        out.text += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.text += s[i++];
            }
            continue;
        }
        if (isPrefix && isNumberChar(c))
            return true;
        if (!isPrefix && (isNumberChar(c) || c.isDigit()))
            return false;
        if (c == u'%' || c == kPerMille) {
            const int exponent = c == u'%' ? 2 : 3;
            if (out.multiplierExponent != 0 && out.multiplierExponent != exponent)
                return false;
            out.multiplierExponent = exponent;
        }
        out.text += c;
        ++i;
    }
    return true;
}

struct NumberPart
{
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    int grouping = 0;
    int secondaryGrouping = 0;
    bool hasPoint = false;
    int digitCount = 0;
};

bool readNumberPart(QStringView s, qsizetype &i, NumberPart &out)
{
    int lastComma = -1; // index into the integer digits where the last "," stood
    int previousComma = -1;
    int intDigits = 0;
    bool seenZeroInInt = false;
    bool seenHashInFrac = false;
    while (i < s.size() && isNumberChar(s[i])) {
        const QChar c = s[i];
        if (!out.hasPoint) {
            if (c == u'#') {
                if (seenZeroInInt)
                    return false;
                ++intDigits;
            } else if (c == u'0') {
                seenZeroInInt = true;
                ++intDigits;
                ++out.minInt;
            } else if (c == u',') {
                if (lastComma == intDigits)
                    return false; // two marks in a row
                previousComma = lastComma;
                lastComma = intDigits;
            } else { // '.'
                out.hasPoint = true;
            }
        } else {
            if (c == u'0') {
                if (seenHashInFrac)
                    return false;
                ++out.minFrac;
                ++out.maxFrac;
            } else if (c == u'#') {
                seenHashInFrac = true;
                ++out.maxFrac;
            } else {
                return false; // a second point, or grouping in the fraction
            }
        }
        ++i;
    }
    out.digitCount = intDigits + out.maxFrac;
    if (out.digitCount == 0)
        return false;
    if (lastComma >= 0) {
        out.grouping = intDigits - lastComma;
        if (out.grouping == 0)
            return false; // grouping mark right before the point or the end
        out.secondaryGrouping = previousComma >= 0 ? lastComma - previousComma : out.grouping;
    }
    // exponent notation is not supported
    if (i < s.size() && s[i] == u'E')
        return false;
    return true;
}

// Splits at the first ";" outside quotes.
qsizetype findSubpatternSeparator(QStringView s)
{
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == kQuote)
            quoted = !quoted;
        else if (!quoted && s[i] == u';')
            return i;
    }
    return -1;
}

struct Subpattern
{
    Affix prefix;
    NumberPart number;
    Affix suffix;
};

bool readSubpattern(QStringView s, Subpattern &out)
{
    qsizetype i = 0;
    if (!readAffix(s, i, true, out.prefix))
        return false;
    if (!readNumberPart(s, i, out.number))
        return false;
    if (!readAffix(s, i, false, out.suffix))
        return false;
    const int a = out.prefix.multiplierExponent;
    const int b = out.suffix.multiplierExponent;
    return a == 0 || b == 0 || a == b;
}

// Digits of |value| as integer and fraction parts, exactly as its shortest decimal form.
void decimalDigits(double magnitude, int shift, std::string &intPart, std::string &fracPart)
{
    intPart.clear();
    fracPart.clear();
    if (magnitude == 0)
        return;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string digits;
    for (std::size_t k = 0; k < e; ++k)
        if (text[k] != '.')
            digits += text[k];
    const int exponent = std::stoi(text.substr(e + 1)) + shift;
    const int point = exponent + 1; // digits before the decimal point
    const int n = int(digits.size());
    if (point <= 0) {
        fracPart = std::string(std::size_t(-point), '0') + digits;
    } else if (point >= n) {
        intPart = digits + std::string(std::size_t(point - n), '0');
    } else {
        intPart = digits.substr(0, std::size_t(point));
        fracPart = digits.substr(std::size_t(point));
    }
}

// Adds one unit in the last place of intPart+fracPart.
void incrementLast(std::string &intPart, std::string &fracPart)
{
    for (auto it = fracPart.rbegin(); it != fracPart.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    intPart.insert(intPart.begin(), '1');
}

// Rounds intPart+fracPart half away from zero to `decimals` fraction digits (none dropped when it has no more).
void roundHalfUp(std::string &intPart, std::string &fracPart, int decimals)
{
    if (decimals < 0 || int(fracPart.size()) <= decimals)
        return;
    const bool up = fracPart[std::size_t(decimals)] >= '5';
    fracPart.resize(std::size_t(decimals));
    if (up)
        incrementLast(intPart, fracPart);
}

// The decimal value a double stands for, at `shown` decimals: its shortest digits rounded at the ninth decimal, or at
// the fifteenth significant digit when that comes first (the digits a double holds for sure), then at `shown`. What a
// sum left beyond them is binary noise (3.155 - 2 is 1.1549999999999998) and never decides a half. A pattern that shows
// as many decimals as that gets the digits as they are.
void roundDecimalValue(std::string &intPart, std::string &fracPart, int shown)
{
    constexpr int kDecimals = 9;
    constexpr int kSignificant = 15;
    const auto lead = intPart.find_first_not_of('0');
    const int intDigits = lead == std::string::npos ? 0 : int(intPart.size() - lead);
    if (const int noise = std::min(kDecimals, kSignificant - intDigits); noise > shown)
        roundHalfUp(intPart, fracPart, noise);
    roundHalfUp(intPart, fracPart, shown);
}

QString group(const std::string &digits, int size, int secondary)
{
    const int n = int(digits.size());
    if (size <= 0 || n <= size)
        return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    // positions counted from the right where a mark goes
    std::string result;
    int untilMark = size;
    for (int k = n - 1; k >= 0; --k) {
        result.insert(result.begin(), digits[std::size_t(k)]);
        if (--untilMark == 0 && k > 0) {
            result.insert(result.begin(), ',');
            untilMark = secondary;
        }
    }
    return QString::fromLatin1(result.data(), qsizetype(result.size()));
}

} // namespace

std::optional<NumberPattern> NumberPattern::parse(QStringView pattern)
{
    const qsizetype separator = findSubpatternSeparator(pattern);
    Subpattern positive;
    if (!readSubpattern(separator < 0 ? pattern : pattern.left(separator), positive))
        return std::nullopt;

    NumberPattern p;
    p.m_positivePrefix = positive.prefix.text;
    p.m_positiveSuffix = positive.suffix.text;
    p.m_minInt = positive.number.minInt;
    p.m_minFrac = positive.number.minFrac;
    p.m_maxFrac = positive.number.maxFrac;
    p.m_grouping = positive.number.grouping;
    p.m_secondaryGrouping = positive.number.secondaryGrouping;
    p.m_multiplierExponent = std::max(positive.prefix.multiplierExponent, positive.suffix.multiplierExponent);
    p.m_decimalAlwaysShown = positive.number.hasPoint && positive.number.maxFrac == 0;

    if (separator >= 0) {
        Subpattern negative;
        if (!readSubpattern(pattern.mid(separator + 1), negative))
            return std::nullopt;
        p.m_negativePrefix = negative.prefix.text;
        p.m_negativeSuffix = negative.suffix.text;
    } else {
        p.m_negativePrefix = QLatin1Char('-') + p.m_positivePrefix;
        p.m_negativeSuffix = p.m_positiveSuffix;
    }
    return p;
}

QString NumberPattern::format(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        return negative ? m_negativePrefix + QChar(0x221E) + m_negativeSuffix
                        : m_positivePrefix + QChar(0x221E) + m_positiveSuffix;
    }

    std::string intPart, fracPart;
    decimalDigits(std::fabs(value), m_multiplierExponent, intPart, fracPart);

    roundDecimalValue(intPart, fracPart, m_maxFrac);
    while (int(fracPart.size()) > m_minFrac && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    if (int(fracPart.size()) < m_minFrac)
        fracPart.append(std::size_t(m_minFrac - int(fracPart.size())), '0');

    const auto firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    if (int(intPart.size()) < m_minInt)
        intPart.insert(0, std::size_t(m_minInt - int(intPart.size())), '0');
    // assign, not = "0": GCC 12 at -O3 reports a false overlap in the copy of the literal.
    if (intPart.empty() && fracPart.empty())
        intPart.assign(1, '0');

    const bool isZero
        = intPart.find_first_not_of('0') == std::string::npos && fracPart.find_first_not_of('0') == std::string::npos;

    QString number = group(intPart, m_grouping, m_secondaryGrouping);
    if (!fracPart.empty() || m_decimalAlwaysShown)
        number += QLatin1Char('.');
    number += QString::fromLatin1(fracPart.data(), qsizetype(fracPart.size()));

    // a value that rounds to zero shows no minus sign
    if (negative && !isZero)
        return m_negativePrefix + number + m_negativeSuffix;
    return m_positivePrefix + number + m_positiveSuffix;
}

std::optional<QString> formatNumber(double value, QStringView pattern)
{
    const auto p = NumberPattern::parse(pattern);
    if (!p)
        return std::nullopt;
    return p->format(value);
}
