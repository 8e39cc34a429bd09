#pragma once

#include <QColor>

// The named colours of every screen; each is made once, from its hex text, at its first use.
const QColor &primaryColor();
const QColor &secondaryColor();
const QColor &successColor();
const QColor &errorColor();
const QColor &infoColor();
const QColor &warningColor();
const QColor &dangerColor();
const QColor &lightColor();
const QColor &textColor();
const QColor &textSecondColor();
const QColor &startingAmountColor();
const QColor &cashInColor();
const QColor &cashOutColor();
const QColor &cashDepositColor();
const QColor &cashExpenseColor();
const QColor &cashCollectedColor();
const QColor &currentBalanceColor();
