#pragma once

// The split-bill page (sale_split_bill_screen::route), pushed full screen over the sale screen without
// arguments, is named once with the other routes of the bill header; its controller is
// SaleSplitBillController, found or created in the registry.
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"

#include <QString>

// How much of a line to move: a keypad with "cancel", accept and accept all; a tap outside does not close it.
// Arguments: "title" (translated), "maximum" (the line's quantity, formatted: also the amount shown first) and
// "onAccept" (a UiValueCallback given the amount text, without group separators). The dialog closes itself
// before it calls back; cancel closes it without a call.
namespace split_bill_quantity_dialog {
inline const QString name = QStringLiteral("SaleConfirmItemQuantityModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argMaximum = QStringLiteral("maximum");
inline const QString argOnAccept = QStringLiteral("onAccept");
} // namespace split_bill_quantity_dialog
