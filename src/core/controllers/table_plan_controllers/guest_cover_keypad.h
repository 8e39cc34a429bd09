#pragma once

#include <QString>

// The guest count as its owner edits it on the guest cover keypad: the first key after opening
// replaces the whole text, later keys append, the clear key empties it. The text never grows beyond
// kMaxDigits, so it always reads back as a number.
class GuestCoverKeypad
{
public:
    static constexpr int kMaxDigits = 4;

    // Starts a new entry on the given text with the first-key flag raised.
    void start(const QString &text = QStringLiteral("0"));
    // A digit key "0".."9"; anything else, or a fifth digit, changes nothing. True when the text changed.
    bool key(const QString &digit);
    void clear();

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    bool isFirstKey() const { return m_firstKey; }

    // The count a text stands for: 0 when empty, not a whole number, negative or beyond kMaxDigits.
    static int parse(const QString &text);

private:
    QString m_text = QStringLiteral("0");
    bool m_firstKey = false;
};
