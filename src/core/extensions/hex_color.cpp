/*
 * Reads the text as one hexadecimal number laid out as alpha, red, green and blue. Six plain
 * digits first get "ff" as alpha, so "#336699" is read as ff336699.
 */
#include "core/extensions/hex_color.h"

QColor HexColor::fromHex(const QString &text)
{
    const QColor transparent = QColor::fromRgba(0);
    if (text.isEmpty())
        return transparent;
    QString digits;
    if (text.size() == 6 || text.size() == 7)
        digits = QStringLiteral("ff");
    QString rest = text;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    digits += rest;

    // at most 64 bits, of which the low 32 are the colour
    if (digits.isEmpty() || digits.size() > 16)
        return transparent;
    quint64 value = 0;
    for (const QChar c : std::as_const(digits)) {
        const int d = c.isDigit()      ? c.digitValue()
            : (c >= u'a' && c <= u'f') ? c.unicode() - 'a' + 10
            : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10
                                       : -1;
        // isDigit also accepts digits of other scripts, which the ASCII test turns away.
        if (d < 0 || c.unicode() > 0x7f)
            return transparent;
        value = value << 4 | quint64(d);
    }
    // With nine to sixteen digits, only the last eight decide the colour.
    return QColor::fromRgba(QRgb(value & 0xffffffffu));
}
