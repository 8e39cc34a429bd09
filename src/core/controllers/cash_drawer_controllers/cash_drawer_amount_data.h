#pragma once

#include <QString>

// A total of the cash drawer: the currency symbol it is shown with ("" when none) and the amount in the
// main currency.
struct CashDrawerAmountData
{
    QString symbol;
    double total = 0.0;
};

namespace cash_drawer {

// The movement types as the server and the drawer spell them.
inline const QString startingAmount = QStringLiteral("Starting Amount");
inline const QString cashIn = QStringLiteral("Cash In");
inline const QString cashOut = QStringLiteral("Cash Out");
inline const QString cashCollected = QStringLiteral("Cash Collected");
inline const QString cashDeposit = QStringLiteral("Cash Deposit");
// The statement's rows of expenses paid in cash out of the drawer.
inline const QString expense = QStringLiteral("Expense");

// The translation key of a movement type or title: lower case, blanks as "_" ("Cash In" gives "cash_in").
QString titleKey(const QString &title);

// The warning text when an amount is entered in a currency whose exchange rate cannot convert it (no
// rate, 0, negative): the currency's name and that its base-currency amount is not set.
QString rateNotSetMessage(const QString &currencyName);

} // namespace cash_drawer
