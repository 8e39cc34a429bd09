/*
 * Checks and cleans text for decimal number fields, judging only the characters and never
 * converting them to a number.
 */
#include "core/controllers/widget_controllers/numeric_text_filter.h"

bool isDecimalText(const QString &text)
{
    // digits with at most one point and at least one digit: "12", "12.", ".5", "0.25"
    int digits = 0;
    int points = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

// "1a2.5" becomes "12.5" and "abc" becomes "", while "1.2.3" is refused because two points remain
// after the letters are dropped.
std::optional<QString> filterNumericInput(const QString &newText)
{
    QString kept;
    kept.reserve(newText.size());
    for (const QChar c : newText) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept.append(c);
    }
    if (!kept.isEmpty() && !isDecimalText(kept))
        return std::nullopt;
    return kept;
}
