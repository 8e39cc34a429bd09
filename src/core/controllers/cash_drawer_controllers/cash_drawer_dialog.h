#pragma once

#include <QString>

// The add/edit dialog of a cash-drawer movement, opened by name through the Ui port. Arguments:
// "title" (already translated) and "transactionType" ("Cash In", "Cash Out" or "Cash Deposit"). The
// form it shows works on CashDrawerController: the movement in cashDrawerAmount and the chosen currency.
namespace cash_drawer_dialog {
inline const QString name = QStringLiteral("AddCashDrawerScreenWidget");
inline const QString argTitle = QStringLiteral("title");
inline const QString argTransactionType = QStringLiteral("transactionType");
} // namespace cash_drawer_dialog
