#pragma once

#include <QString>

// The redeem page of the sale screen, a full screen over SaleRedeemController. Arguments: "sale" (JSON
// text of the open bill; the page finds or registers SaleRedeemController and starts it with that bill)
// and "onSaleProductPressed" (a UiValueCallback given the JSON text of the tapped parked line, exactly as
// loaded). The page does not close itself on a tap: the opener's callback does.
namespace redeem_popup_screen {
inline const QString route = QStringLiteral("RedeemPopupWidget");
inline const QString argSale = QStringLiteral("sale");
inline const QString argOnSaleProductPressed = QStringLiteral("onSaleProductPressed");
} // namespace redeem_popup_screen
