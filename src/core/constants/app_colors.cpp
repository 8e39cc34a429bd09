/*
 * Each function parses its hex text into a function-local static at the first call and returns a
 * reference to that same object afterwards. The reference stays valid until the program's statics
 * are destroyed, and the language makes the first call safe from several threads. Since nothing is
 * built before it is asked for, the colours do not depend on the initialization order of other
 * files.
 */
#include "core/constants/app_colors.h"

#include "core/extensions/hex_color.h"

#include <QString>

// The hex pairs are red, green and blue: 1f, 3e and f9 are 31, 62 and 249.
const QColor &primaryColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#1f3ef9"));
    return color;
}

const QColor &secondaryColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#f3f3f3"));
    return color;
}

const QColor &successColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#28a745"));
    return color;
}

const QColor &errorColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#dc3545"));
    return color;
}

const QColor &infoColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#17a2b8"));
    return color;
}

const QColor &warningColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#ffc107"));
    return color;
}

// A second, darker red beside errorColor: 202, 11, 0 against 220, 53, 69. Changing one does not
// change the other.
const QColor &dangerColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#CA0B00"));
    return color;
}

// Only two steps per channel lighter than secondaryColor (245 against 243), yet a separate value:
// a change to one leaves the other as it is.
const QColor &lightColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#f5f5f5"));
    return color;
}

const QColor &textColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#364254"));
    return color;
}

const QColor &textSecondColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#8b98ac"));
    return color;
}

const QColor &startingAmountColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#4cc0b7"));
    return color;
}

const QColor &cashInColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#7bb288"));
    return color;
}

const QColor &cashOutColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#e4888b"));
    return color;
}

const QColor &cashDepositColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#dfaa66"));
    return color;
}

// The expenses paid out of the drawer: a plum beside cash out's red.
const QColor &cashExpenseColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#b07fb0"));
    return color;
}

const QColor &cashCollectedColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#4873aa"));
    return color;
}

const QColor &currentBalanceColor()
{
    static const QColor color = HexColor::fromHex(QStringLiteral("#5fc7e4"));
    return color;
}
