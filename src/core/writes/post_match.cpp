#include "core/writes/post_match.h"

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

} // namespace post_match
