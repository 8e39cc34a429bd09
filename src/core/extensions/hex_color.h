#pragma once

#include <QColor>
#include <QString>

struct HexColor
{
    // "#rrggbb" or "rrggbb" gives an opaque colour; eight digits give alpha, red, green and blue.
    // Any other length is read as it is (so "fff" is a transparent blue); an empty or unreadable text
    // gives the fully transparent colour.
    static QColor fromHex(const QString &text);
};
