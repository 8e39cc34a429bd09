/*
 * Builds the keys and layouts of an on-screen keyboard: English, Khmer with and without shift, and
 * digits. Small helpers make single keys or whole rows through the two KeyboardKey factories, and
 * the layouts join these rows. Each layout is a local static, built on first use and returned by
 * const reference, so all callers share one copy. layoutFor chooses between the language layouts;
 * the numeric one is not among its choices and has to be asked for directly.
 */
#include "core/controllers/keyboard_controllers/custom_layout_keys.h"

#include <initializer_list>

namespace {
using Action = KeyboardKey::Action;

KeyboardKey act(Action a)
{
    return KeyboardKey::actionKey(a);
}

// A key typing the given code points, the same with or without shift.
KeyboardKey cp(std::initializer_list<char32_t> points)
{
    // One key can type several characters: { 0x17BB, 0x17C6 } becomes a single two-character text
    // sent by one press.
    QString s;
    for (char32_t p : points)
        s += QString::fromUcs4(&p, 1);
    return KeyboardKey::textKey(s);
}

// Latin keys: shift types the capital of a letter; digits and signs stay as they are.
KeyboardRow latin(const char *keys)
{
    KeyboardRow row;
    // Each byte up to the closing zero becomes one key, read as Latin-1, so Khmer text cannot be
    // given this way and needs cp. "q" gives q and Q; ";" has no capital and gives the same sign
    // twice.
    for (const char *k = keys; *k; ++k) {
        const QString s = QString(QLatin1Char(*k));
        row.append(KeyboardKey::textKey(s, s.toUpper()));
    }
    return row;
}

// Both Khmer layouts use this row, so it stays the same when shift is pressed and a change here
// affects both.
KeyboardRow khmerTopRow()
{
    return { cp({ 0x17AF }), cp({ 0x17AB }), cp({ 0x17A6 }), cp({ 0x17B1 }), cp({ 0x17B0 }), cp({ 0x17A9 }),
        cp({ 0x17B3 }), cp({ 0x17D6 }), cp({ 0x17C8 }) };
}
} // namespace

KeyboardKey KeyboardKey::textKey(const QString &text, const QString &capsText)
{
    KeyboardKey k;
    k.action = Action::Text;
    k.text = text;
    k.capsText = capsText;
    return k;
}

KeyboardKey KeyboardKey::actionKey(Action action)
{
    KeyboardKey k;
    k.action = action;
    // Space is the one action that also carries text, the same with and without shift.
    if (action == Action::Space) {
        k.text = QStringLiteral(" ");
        k.capsText = k.text;
    }
    return k;
}

// Shift swaps the whole layout for Khmer, whose shifted keys type other characters rather than
// capitals. English needs no second layout, since its letter keys hold their capital in capsText.
// Any index other than khmer gets English.
const KeyboardLayout &CustomLayoutKeys::layoutFor(int languageIndex) const
{
    if (languageIndex == khmer)
        return isShift ? khmerShiftLayout() : khmerLayout();
    return englishLayout();
}

const KeyboardLayout &CustomLayoutKeys::englishLayout()
{
    static const KeyboardLayout layout = {
        latin("1234567890"),
        latin("qwertyuiop") + KeyboardRow { act(Action::Backspace) },
        latin("asdfghjkl;'") + KeyboardRow { act(Action::Return) },
        KeyboardRow { act(Action::Shift) } + latin("zxcvbnm,./") + KeyboardRow { act(Action::Shift) },
        KeyboardRow { act(Action::SwitchLanguage), cp({ '@' }), act(Action::Space), cp({ '&' }), cp({ '_' }) },
    };
    return layout;
}

const KeyboardLayout &CustomLayoutKeys::khmerLayout()
{
    // The second row holds the Khmer digits in the order 1 to 9 and then 0, which is why 0x17E0
    // follows 0x17E9.
    static const KeyboardLayout layout = {
        khmerTopRow(),
        { cp({ 0x17E1 }), cp({ 0x17E2 }), cp({ 0x17E3 }), cp({ 0x17E4 }), cp({ 0x17E5 }), cp({ 0x17E6 }),
            cp({ 0x17E7 }), cp({ 0x17E8 }), cp({ 0x17E9 }), cp({ 0x17E0 }), cp({ 0x002D }) },
        { cp({ 0x1786 }), cp({ 0x17B9 }), cp({ 0x17C1 }), cp({ 0x179A }), cp({ 0x178F }), cp({ 0x1799 }),
            cp({ 0x17BB }), cp({ 0x17B7 }), cp({ 0x17C4 }), cp({ 0x1795 }), cp({ 0x17C0 }), cp({ 0x17AA }),
            cp({ 0x17AE }), act(Action::Backspace) },
        { cp({ 0x17B6 }), cp({ 0x179F }), cp({ 0x178A }), cp({ 0x1790 }), cp({ 0x1784 }), cp({ 0x17A0 }),
            cp({ 0x17D2 }), cp({ 0x1780 }), cp({ 0x179B }), cp({ 0x17BE }), cp({ 0x17CB }), act(Action::Return) },
        { act(Action::Shift), cp({ 0x178B }), cp({ 0x1781 }), cp({ 0x1785 }), cp({ 0x179C }), cp({ 0x1794 }),
            cp({ 0x1793 }), cp({ 0x1798 }), cp({ 0x17BB, 0x17C6 }), cp({ 0x17D4 }), cp({ 0x17CA }),
            act(Action::Shift) },
        { act(Action::SwitchLanguage), cp({ '@' }), act(Action::Space), cp({ '$' }), cp({ '#' }) },
    };
    return layout;
}

const KeyboardLayout &CustomLayoutKeys::khmerShiftLayout()
{
    // Matches khmerLayout place by place, with rows of 9, 11, 14, 12, 12 and 5 keys, so keys do
    // not move when shift is pressed. The eighth key of the fourth row, for example, goes from
    // 0x1780 to 0x1782. A key added to one layout needs its partner in the other.
    static const KeyboardLayout layout = {
        khmerTopRow(),
        { cp({ 0x0021 }), cp({ 0x17D7 }), cp({ 0x0022 }), cp({ 0x17DB }), cp({ 0x0025 }), cp({ 0x17CD }),
            cp({ 0x17D0 }), cp({ 0x17CF }), cp({ 0x0028 }), cp({ 0x0029 }), cp({ 0x17CC }) },
        { cp({ 0x1788 }), cp({ 0x17BA }), cp({ 0x17C2 }), cp({ 0x17AC }), cp({ 0x1791 }), cp({ 0x17BD }),
            cp({ 0x17BC }), cp({ 0x17B8 }), cp({ 0x17C5 }), cp({ 0x1797 }), cp({ 0x17BF }), cp({ 0x17A7 }),
            cp({ 0x17AD }), act(Action::Backspace) },
        { cp({ 0x17B6, 0x17C6 }), cp({ 0x17C3 }), cp({ 0x178C }), cp({ 0x1792 }), cp({ 0x17A2 }), cp({ 0x17C7 }),
            cp({ 0x1789 }), cp({ 0x1782 }), cp({ 0x17A1 }), cp({ 0x17C4, 0x17C7 }), cp({ 0x17C9 }),
            act(Action::Return) },
        { act(Action::Shift), cp({ 0x178D }), cp({ 0x1783 }), cp({ 0x1787 }), cp({ 0x17C1, 0x17C7 }), cp({ 0x1796 }),
            cp({ 0x178E }), cp({ 0x17C6 }), cp({ 0x17BB, 0x17C7 }), cp({ 0x17D5 }), cp({ 0x003F }),
            act(Action::Shift) },
        { act(Action::SwitchLanguage), cp({ '@' }), act(Action::Space), cp({ '&' }), cp({ '_' }) },
    };
    return layout;
}

const KeyboardLayout &CustomLayoutKeys::numericLayout()
{
    // Has no shift, return or language key; Backspace is its only action.
    static const KeyboardLayout layout = {
        latin("123"),
        latin("456"),
        latin("789"),
        latin(".0") + KeyboardRow { act(Action::Backspace) },
    };
    return layout;
}
