#pragma once

#include "core/models/date_time.h"
#include "core/models/sale_models/sale_status_model.h"

#include <QString>
#include <optional>
#include <vector>

struct SaleModel;
struct TableModel;

// What a table tile shows of the open bills on its table. The tiles compute it each time they are
// drawn; nothing is cached between polls.
struct TableBillSummary
{
    static inline const QString kFreeBackground = QStringLiteral("#bde3ff");
    static inline const QString kFreeForeground = QStringLiteral("#000000");

    int billCount = 0;
    int guestTotal = 0;
    double amountTotal = 0;
    QString background = kFreeBackground; // "#RRGGBB"
    QString foreground = kFreeForeground;
    // Start of the elapsed time: none without bills (or when the first bill has no date).
    std::optional<DateTime> firstDate;
    // End of the elapsed time on the floor plan; none means "now".
    std::optional<DateTime> checkOutDate;
};

namespace table_bill_summary {

// The status that colours a table: walking the bills in order, the kept status gives way to the next
// unless its priority is strictly lower (a missing priority counts as 0). Id 0 and no colours without
// bills.
SaleStatusModel tableStatus(const std::vector<SaleModel> &bills);

// The tile of the phone plan and the table picker: colours, count, amount and the first bill by
// creation date.
TableBillSummary forTile(const std::vector<SaleModel> &bills);

// The tile of the floor plan: as forTile, plus guests and, for a check-in table while the "CHIO"
// feature is on, the first check-in and the matching check-out.
TableBillSummary forFloorPlan(const std::vector<SaleModel> &bills, const TableModel &table, bool checkInFeature);

// Whole hours, ":" and the minutes of the span (each at least two digits): 2 h 5 min reads "02:05",
// 125 h 3 min "125:03". Without noSecond the seconds follow as a third part. A negative span reads as 0.
QString outputTimer(qint64 spanSeconds, bool noSecond = true);

// The elapsed text from the first date to the check-out date (or now); none without a first date.
std::optional<QString> elapsedText(const TableBillSummary &summary, const DateTime &now);

} // namespace table_bill_summary
