/*
 * Compares optional times, texts and ids of two records by rules of differing strictness, each
 * settling absent values itself, so that callers can pass fields unchecked.
 */
#include "core/writes/post_match.h"

#include <cstdlib>

namespace post_match {

bool sameMoment(const std::optional<DateTime> &a, const std::optional<DateTime> &b)
{
    const bool hasA = a && a->isValid();
    const bool hasB = b && b->isValid();
    // An invalid time counts as absent here: two absent times match, one alone does not.
    if (!hasA || !hasB)
        return hasA == hasB;
    // The bound is strict: 999 ms apart match, 1000 do not.
    return std::llabs(a->msecsTo(*b)) < kMomentToleranceMs;
}

bool sameInstant(const std::optional<DateTime> &a, const std::optional<DateTime> &b)
{
    return a && b && a->isValid() && b->isValid() && a->msecsTo(*b) == 0;
}

QString trimmed(const std::optional<QString> &text)
{
    return text.value_or(QString()).trimmed();
}

void trim(std::optional<QString> &text)
{
    if (text)
        *text = text->trimmed();
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return trimmed(a) == trimmed(b);
}

bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()).compare(b.value_or(QString()), Qt::CaseInsensitive) == 0;
}

} // namespace post_match
