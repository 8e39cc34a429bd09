#pragma once

#include <QString>

// The one-day calendar dialog, opened by name through the Ui port. Arguments: "cancelText" and
// "confirmText" (already translated), "firstDate" and "lastDate" (the QDate bounds), "initialDate" (QDate,
// the day chosen first) and "onPicked" (a UiValueCallback given the chosen QDate, or nothing when
// dismissed, before the dialog closes).
namespace date_picker {
inline const QString name = QStringLiteral("DatePicker");
inline const QString argCancelText = QStringLiteral("cancelText");
inline const QString argConfirmText = QStringLiteral("confirmText");
inline const QString argFirstDate = QStringLiteral("firstDate");
inline const QString argLastDate = QStringLiteral("lastDate");
inline const QString argInitialDate = QStringLiteral("initialDate");
inline const QString argOnPicked = QStringLiteral("onPicked");
} // namespace date_picker
