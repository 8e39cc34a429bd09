#pragma once

#include <QString>

// The membership-card dialog of the sale screen and the card list it opens. Both are dialogs without
// arguments; the list is a full-size one over the card dialog.
namespace membership_card_routes {
inline const QString cardDialog = QStringLiteral("MembershipCardWidget");
inline const QString cardList = QStringLiteral("MembershipCardScreen");
} // namespace membership_card_routes
