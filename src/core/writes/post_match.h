#pragma once

// The one rule by which a record the server holds is matched with what the terminal posted, for every record
// kind: a server keeps its own precision, so times match within the second (an SQL datetime keeps 1/300 s, others
// keep whole seconds, rounded or cut) and money within half the currency's smallest unit (a server may keep cents of
// an unrounded total). A time alone never tells two records apart: the other fields of an identity still apply.

#include "core/app/money_precision.h"
#include "core/models/date_time.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace post_match {

// A time the terminal stamped and the server's copy of it differ by less than this: the coarsest precision a server
// may keep is the whole second.
inline constexpr qint64 kMomentToleranceMs = 1000;

// Both absent, or both there and less than the tolerance apart.
bool sameMoment(const std::optional<DateTime> &a, const std::optional<DateTime> &b);
// Both there and the very same millisecond: two copies this station holds of one thing it made (a form's and the body
// it posted), where no server's precision comes between them.
bool sameInstant(const std::optional<DateTime> &a, const std::optional<DateTime> &b);

// Money within half the currency's smallest unit (money_precision.h): the same rule that decides a balance.
using money_precision::sameAmount;
using money_precision::smallestUnit;

// A text as a server stores it: without the blanks around it. Texts are posted so and compared so.
QString trimmed(const std::optional<QString> &text);
void trim(std::optional<QString> &text);
bool sameText(const std::optional<QString> &a, const std::optional<QString> &b);
// Ids ignore letter case, as the server does; absent is empty.
bool sameId(const std::optional<QString> &a, const std::optional<QString> &b);

// One field of a record, compared as the server keeps it.
template <class T> using Same = std::function<bool(const T &a, const T &b)>;

// Pairs each of `mine` with a different one of `theirs` that `may` be it, first among those each of `prefer` holds
// alike to it, in order, then any: records made in the same moment are told apart by what they hold, and none is
// taken twice. -1 where none is left.
template <class A, class B, class May, class... Prefer>
std::vector<int> pairUp(const std::vector<A> &mine, const std::vector<B> &theirs, May may, Prefer... prefer)
{
    std::vector<int> pair(mine.size(), -1);
    std::vector<bool> taken(theirs.size(), false);
    const auto pass = [&](const auto &alike) {
        for (std::size_t i = 0; i < mine.size(); ++i) {
            for (std::size_t j = 0; pair[i] < 0 && j < theirs.size(); ++j) {
                if (taken[j] || !may(theirs[j], mine[i]) || !alike(theirs[j], mine[i]))
                    continue;
                pair[i] = int(j);
                taken[j] = true;
            }
        }
    };
    (pass(prefer), ...);
    pass([](const B &, const A &) { return true; });
    return pair;
}

} // namespace post_match
