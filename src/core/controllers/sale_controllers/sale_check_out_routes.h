#pragma once

#include <QString>

// The check-out dialog of a check-in bill, which a tap outside does not close. Arguments: "title"
// (translated) and the footer's UiCallbacks "onCancel" and "onAccept"; the controller closes the dialog.
// The form finds SaleController in the registry, shows its checkInDurationText, and writes the moments it
// edits straight into the open bill (sale's check_in_date and check_out_date, then sale.refresh()).
namespace sale_check_out_dialog {
inline const QString name = QStringLiteral("SaleCheckOutModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argOnCancel = QStringLiteral("onCancel");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace sale_check_out_dialog
