#pragma once

#include <QString>

// What the payment entry opens through the Ui port. The payment dialog itself is sale_payment_dialog in
// sale_routes.h; the screens read the live SalePaymentController for everything else they draw.

// The phone payment page, pushed full screen. No arguments.
namespace sale_payment_screen {
inline const QString name = QStringLiteral("SalePaymentScreen");
} // namespace sale_payment_screen

// The room chooser of a "Pay to Room" method, a dialog 400 wide. Arguments: "title" (translated), "rooms"
// (QStringList of the method's room numbers, lowest sort order first; the dialog shows those the controller's
// roomSearch lets through) and "onRoomPressed" (a UiValueCallback given the room number; the controller closes
// the dialog).
namespace sale_payment_room_dialog {
inline const QString name = QStringLiteral("SalePaymentRoomModalWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argRooms = QStringLiteral("rooms");
inline const QString argOnRoomPressed = QStringLiteral("onRoomPressed");
} // namespace sale_payment_room_dialog

// The manual fee entry, a dialog. Arguments: "title" (translated) and "onAccepted" (a UiValueCallback given a
// QVariantList of the percent flag and the fee value; the controller closes the dialog).
namespace sale_payment_fee_dialog {
inline const QString name = QStringLiteral("SalePaymentManualFeeEntryWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argOnAccepted = QStringLiteral("onAccepted");
} // namespace sale_payment_fee_dialog

// The amount in every currency, a bottom sheet that does not follow later changes. Arguments: "title"
// (translated) and "rows" (a QVariantList of QVariantMaps with "name", the currency's name, and "amount", the
// formatted amount).
namespace sale_payment_currency_sheet {
inline const QString changeName = QStringLiteral("SalePaymentChangeCurrecyWidget");
inline const QString remainingName = QStringLiteral("SalePaymentRemainingCurrecyWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argRows = QStringLiteral("rows");
inline const QString argName = QStringLiteral("name");
inline const QString argAmount = QStringLiteral("amount");
} // namespace sale_payment_currency_sheet
