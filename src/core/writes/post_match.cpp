#include "core/writes/post_match.h"

#include <cmath>
#include <cstdlib>

namespace post_match {

bool sameMoment(const std::optional<DateTime> &a, const std::optional<DateTime> &b)
{
    const bool hasA = a && a->isValid();
    const bool hasB = b && b->isValid();
    if (!hasA || !hasB)
        return hasA == hasB;
    return std::llabs(a->msecsTo(*b)) <= kMomentToleranceMs;
}

double smallestUnit(const std::optional<QString> &format)
{
    if (!format || format->trimmed().isEmpty())
        return 0.01;
    // The digits the pattern always shows after its point.
    const qsizetype point = format->indexOf(u'.');
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < format->size() && format->at(i) == u'0'; ++i)
            ++decimals;
    }
    return std::pow(10.0, -decimals);
}

bool sameAmount(double a, double b, const std::optional<QString> &currencyFormat)
{
    // Half a unit apart still matches (a server rounds halves up), with room for the binary noise of doubles.
    return std::abs(a - b) < smallestUnit(currencyFormat) / 2 + 1e-9;
}

} // namespace post_match
