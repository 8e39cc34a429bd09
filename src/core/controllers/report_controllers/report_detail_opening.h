#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class ReportDetailController;

// Opening the report detail of a working day or of one of its cashier shifts, the one way every
// opener takes: the live controller (registered when missing) is pointed at the day, and at the shift
// when one is given, its summary starts loading, and then the screen is pushed, which finds the
// controller already pointed.
namespace report_detail {

inline const QString route = QStringLiteral("ReportDetailScreen");

// number: the working-day number, or the cashier-shift number for a shift report.
ReportDetailController *open(const std::optional<QString> &workingDayId, const std::optional<QString> &number,
    const std::optional<QString> &cashierShiftId = std::nullopt);

// The same opening for a page that reads its own figures again when it is back in view: completes once the report
// has been left.
QCoro::Task<void> openUntilLeft(std::optional<QString> workingDayId, std::optional<QString> number,
    std::optional<QString> cashierShiftId = std::nullopt);

} // namespace report_detail
