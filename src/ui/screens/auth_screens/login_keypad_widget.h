#pragma once

#include "ui/widgets/keypad_button_widget.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class TextFieldWidget;

// One digit key of the PIN keypad: a tap passes its label on; without a handler the key is inert.
class LoginKeypadButtonWidget : public KeypadButtonWidget
{
    Q_OBJECT
public:
    LoginKeypadButtonWidget(const QString &label, std::function<void(const QString &)> onPressed, int height,
        int margin, QWidget *parent = nullptr);
};

// The login key: the login icon over the word, blue while signing in is possible, light grey and inert
// otherwise.
class LoginButtonLoginWidget : public KeypadButtonWidget
{
    Q_OBJECT
public:
    LoginButtonLoginWidget(std::function<void()> onPressed, int height, int margin, QWidget *parent = nullptr);

    QColor contentColor() const { return m_color; }

private:
    QColor m_color;
};

// The PIN field over the digit keys and the login key. The field shows the PIN obscured; the backspace
// icon empties it; Enter signs in when signing in is possible. The sign-in screen and the authorization
// dialog both use it.
class LoginKeypadWidget : public QWidget
{
    Q_OBJECT
public:
    LoginKeypadWidget(const QString &pinText, std::function<void(const QString &)> onValueChanged,
        std::function<void(const QString &)> onKeyPressed, std::function<void()> onClear, std::function<void()> onLogin,
        int keyHeight, int keyMargin, bool autofocus = false, QWidget *parent = nullptr);

    // Shows a new PIN text (the field keeps its focus).
    void setPinText(const QString &text);
    // Signing in on or off (absent): the login key and Enter follow.
    void setOnLogin(std::function<void()> onLogin);

    TextFieldWidget *pinField() const { return m_field; }
    LoginKeypadButtonWidget *digitKey(const QString &label) const;
    LoginButtonLoginWidget *loginKey() const { return m_loginKey; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onLogin;
    TextFieldWidget *m_field = nullptr;
    QHBoxLayout *m_lastRow = nullptr;
    QPointer<LoginButtonLoginWidget> m_loginKey;
    QList<LoginKeypadButtonWidget *> m_digits;
    int m_keyHeight;
    int m_keyMargin;
};

// A keypad for a PIN controller (the sign-in screen's or the authorization dialog's): the field starts
// from its PIN, and typing, digit keys and clearing go to its handlers while it still exists.
template <typename Controller>
LoginKeypadWidget *pinKeypadFor(QPointer<Controller> c, std::function<void()> onLogin, int keyHeight, int keyMargin,
    bool autofocus, QWidget *parent)
{
    return new LoginKeypadWidget(
        c->pinCode(),
        [c](const QString &t) {
            if (c)
                c->onPINValueChanged(t);
        },
        [c](const QString &d) {
            if (c)
                c->onKeyPressed(d);
        },
        [c] {
            if (c)
                c->onClearPINValuePressed();
        },
        std::move(onLogin), keyHeight, keyMargin, autofocus, parent);
}
