#pragma once

#include <QDateTime>

// The demo's working day as seeded: the fixtures hold its moments on a day of their own (opened 07:55, movements
// up to 11:00); the demo moves them to the day it starts on, so that they stand in order and before it, whenever
// it starts.
namespace demo_day {

// How long before the start the fixtures' last moment is placed.
inline constexpr qint64 kLastMomentBeforeStartMs = 5 * 60 * 1000;

// Where a fixture moment goes, given the fixtures' first and last moments and the demo's start (local times): the
// last moment five minutes before the start, every other as long before the last as it stands in the fixtures.
// A span that would begin before the start's midnight is pressed into the part of that day gone by, in the same
// order and proportions.
QDateTime place(const QDateTime &moment, const QDateTime &first, const QDateTime &last, const QDateTime &start);

} // namespace demo_day
