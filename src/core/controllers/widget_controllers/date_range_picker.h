#pragma once

#include <QString>

// The date-range dialog, opened by name through the Ui port. Arguments: "helpText", "cancelText" and
// "confirmText" (already translated), "firstDate" and "lastDate" (the QDate bounds), "initialStart" and
// "initialEnd" (QDate, the range shown first). It closes with a QVariantList of the first and last day
// (QDate) of the chosen range, or with nothing when dismissed.
namespace date_range_picker {
inline const QString name = QStringLiteral("DateRangePicker");
inline const QString argHelpText = QStringLiteral("helpText");
inline const QString argCancelText = QStringLiteral("cancelText");
inline const QString argConfirmText = QStringLiteral("confirmText");
inline const QString argFirstDate = QStringLiteral("firstDate");
inline const QString argLastDate = QStringLiteral("lastDate");
inline const QString argInitialStart = QStringLiteral("initialStart");
inline const QString argInitialEnd = QStringLiteral("initialEnd");
} // namespace date_range_picker
