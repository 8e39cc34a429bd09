#pragma once

// A day well under way, for the demo, the real-window tests and the benchmarks: the fixture's open bills on their
// tables and paid bills of one day, each bill's figures (totals, taxes, quantity, what was paid) as the terminal
// computes them for the fixture station, so that the receipt list, the receipt's detail, the table plan and the
// bill's own page show one bill alike.

#include <QDate>

class BackOffice;

namespace bills_of_today {

// Adds the fixture's open bills and n bills of `day`, each with the lines of the fixture's open bill: every fifth
// voided before payment, the others paid in full (free of charge where the receipt generator marks one so).
void add(BackOffice &bo, int n, const QDate &day);

} // namespace bills_of_today
