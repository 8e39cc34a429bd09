/*
 * Edits a short digit string key by key and turns such a string into a count.
 */
#include "core/controllers/table_plan_controllers/guest_cover_keypad.h"

void GuestCoverKeypad::start(const QString &text)
{
    m_text = text;
    m_firstKey = true;
}

bool GuestCoverKeypad::key(const QString &digit)
{
    // isDigit also accepts digits of other scripts; the bound at '9' keeps those out, since parse
    // reads only 0 to 9.
    if (digit.size() != 1 || !digit.front().isDigit() || digit.front().unicode() > '9')
        return false;
    if (m_firstKey) {
        m_firstKey = false;
        m_text = digit;
        return true;
    }
    if (m_text.size() >= kMaxDigits)
        return false;
    m_text += digit;
    return true;
}

void GuestCoverKeypad::clear()
{
    m_text.clear();
}

int GuestCoverKeypad::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kMaxDigits)
        return 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return t.toInt();
}
