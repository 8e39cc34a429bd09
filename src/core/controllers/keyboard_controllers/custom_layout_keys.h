#pragma once

#include <QList>
#include <QString>

// One key of the on-screen keyboard: a text key, or one of the action keys.
struct KeyboardKey
{
    enum class Action { Text, Backspace, Return, Shift, Space, SwitchLanguage };

    Action action = Action::Text;
    QString text; // typed while shift is off
    QString capsText; // typed while shift is on

    static KeyboardKey textKey(const QString &text, const QString &capsText);
    static KeyboardKey textKey(const QString &text) { return textKey(text, text); }
    static KeyboardKey actionKey(Action action);

    bool isText() const { return action == Action::Text; }
    bool operator==(const KeyboardKey &) const = default;
};

using KeyboardRow = QList<KeyboardKey>;
using KeyboardLayout = QList<KeyboardRow>;

// The key layouts of the text keyboard: English, and Khmer plain or shifted, chosen by the active
// language and the Khmer shift flag. The numeric rows are fixed and live here too.
class CustomLayoutKeys
{
public:
    static constexpr int english = 0;
    static constexpr int khmer = 1;

    int activeIndex = english;
    bool isShift = false; // picks the shifted Khmer layout

    int languageCount() const { return 2; }
    // Next language; from the last back to the first.
    void switchLanguage() { activeIndex = (activeIndex + 1) % languageCount(); }
    const KeyboardLayout &layoutFor(int languageIndex) const;
    const KeyboardLayout &activeLayout() const { return layoutFor(activeIndex); }

    static const KeyboardLayout &englishLayout();
    static const KeyboardLayout &khmerLayout();
    static const KeyboardLayout &khmerShiftLayout();
    static const KeyboardLayout &numericLayout();

    bool operator==(const CustomLayoutKeys &) const = default;
};
