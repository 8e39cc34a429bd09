#include "core/writes/kept_twins.h"

namespace kept_twins {

namespace {

bool named(const std::optional<QString> &text)
{
    return !post_match::trimmed(text).isEmpty();
}

} // namespace

bool atInstant(const Marks &held, const Marks &posted)
{
    if (!posted.made || !posted.made->isValid())
        return false;
    // A moment at a whole second says nothing a server of whole seconds would not say as well.
    const qint64 ms = posted.made->msecsSinceEpoch() % 1000;
    return ms != 0 && post_match::sameInstant(held.made, posted.made);
}

bool leftAsMade(const std::optional<DateTime> &made, const std::optional<QString> &madeBy,
    const std::optional<DateTime> &changed, const std::optional<QString> &changedBy, bool deleted)
{
    // A save after the first stamps its moment and its user: seconds after the record was made.
    return !deleted && changed && changed->isValid() && named(madeBy) && post_match::sameMoment(changed, made)
        && post_match::sameText(changedBy, madeBy);
}

bool otherStation(const Marks &held, const Marks &posted)
{
    return named(held.station) && named(posted.station) && !post_match::sameId(held.station, posted.station);
}

} // namespace kept_twins
