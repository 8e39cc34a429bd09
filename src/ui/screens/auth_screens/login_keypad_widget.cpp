/*
 * Builds a PIN keypad: an obscured text field over the digit keys and a login key. The keypad does
 * not keep the PIN in step itself: digit keys only report their label to the owner, who sends the
 * resulting text back through setPinText. m_onLogin decides whether signing in is possible; Enter
 * reads it at the moment of the press, while the login key takes its colour and handler from it
 * when built, so setOnLogin replaces the key when that state flips.
 */
#include "ui/screens/auth_screens/login_keypad_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
KeypadButtonWidget::Params digitParams(
    const QString &label, std::function<void(const QString &)> onPressed, int height, int margin)
{
    KeypadButtonWidget::Params p;
    p.text = label;
    // An empty callback must stay empty. Wrapped in the lambda it would look set, and a press
    // would then throw std::bad_function_call.
    if (onPressed)
        p.onPressed = [label, onPressed] { onPressed(label); };
    p.minHeight = height;
    p.textSize = 16;
    p.textColor = dangerColor();
    p.margin = QMargins(margin, margin, margin, margin);
    p.radius = 3;
    return p;
}

QColor loginColor(bool enabled)
{
    return enabled ? primaryColor() : QColor(0xE0, 0xE0, 0xE0);
}

QWidget *loginFace(bool enabled)
{
    auto *face = new QWidget;
    auto *col = new QVBoxLayout(face);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *icon = new IconLabel(QStringLiteral("login"), 20, loginColor(enabled), face);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = 12;
    st.color = loginColor(enabled);
    st.alignment = Qt::AlignCenter;
    auto *text = new TextWidget(translate(QStringLiteral("login")), st, face);
    text->setObjectName(QStringLiteral("loginKeyCaption"));
    col->addWidget(text, 0, Qt::AlignHCenter);
    return face;
}

KeypadButtonWidget::Params loginParams(std::function<void()> onPressed, int height, int margin)
{
    KeypadButtonWidget::Params p;
    // Has to run before the move below, because the face takes its colour from whether a handler
    // is present and a moved-from function no longer tells.
    p.child = loginFace(bool(onPressed));
    p.onPressed = std::move(onPressed);
    p.minHeight = height;
    p.margin = QMargins(margin, margin, margin, margin);
    p.radius = 3;
    return p;
}
} // namespace

LoginKeypadButtonWidget::LoginKeypadButtonWidget(
    const QString &label, std::function<void(const QString &)> onPressed, int height, int margin, QWidget *parent)
    : KeypadButtonWidget(digitParams(label, std::move(onPressed), height, margin), parent)
{
    setObjectName(QStringLiteral("key_") + label);
}

// The callback is copied into the base rather than moved, since m_color is set afterwards and
// tests it again. An empty callback gives the grey face, and the state is fixed for the life of
// the key.
LoginButtonLoginWidget::LoginButtonLoginWidget(std::function<void()> onPressed, int height, int margin, QWidget *parent)
    : KeypadButtonWidget(loginParams(onPressed, height, margin), parent), m_color(loginColor(bool(onPressed)))
{
    setObjectName(QStringLiteral("loginKey"));
}

// onKeyPressed is copied into each digit key, and m_onLogin is set before the login key is built
// from it. The height and margin are kept because setOnLogin needs them to build a matching key
// later.
LoginKeypadWidget::LoginKeypadWidget(const QString &pinText, std::function<void(const QString &)> onValueChanged,
    std::function<void(const QString &)> onKeyPressed, std::function<void()> onClear, std::function<void()> onLogin,
    int keyHeight, int keyMargin, bool autofocus, QWidget *parent)
    : QWidget(parent), m_onLogin(std::move(onLogin)), m_keyHeight(keyHeight), m_keyMargin(keyMargin)
{
    setObjectName(QStringLiteral("loginKeypad"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    TextFieldWidget::Options o;
    o.autofocus = autofocus;
    o.secret = true;
    o.textAlign = Qt::AlignHCenter;
    o.fontSize = 15;
    o.hintText = translate(QStringLiteral("pin_code"));
    o.contentPadding = QMargins(10, 15, 10, 15);
    o.margin = QMargins(2, 0, 2, 5);
    o.icon = IconGlyph { QStringLiteral("backspace"), QColor(0xF4, 0x43, 0x36), 28 };
    o.iconHeight = 41;
    // Without a clear callback the backspace icon is shown but gets no handler.
    if (onClear)
        o.onIconPressed = [onClear](const QString &) { onClear(); };
    o.onValueChanged = std::move(onValueChanged);
    // Enter signs in only while signing in is possible.
    o.onSubmited = [this](const QString &) {
        // Looks at the member and not at a captured copy, so a callback set later through
        // setOnLogin is the one Enter uses, and an empty one makes Enter do nothing.
        if (m_onLogin)
            m_onLogin();
    };
    m_field = new TextFieldWidget(pinText, o, this);
    m_field->setObjectName(QStringLiteral("pinField"));
    // Focus passed on by a closing overlay arrives as a tab and would select the PIN, so that the next
    // typed digit replaced it; the obscured PIN is never worth selecting.
    m_field->lineEdit()->installEventFilter(this);
    col->addWidget(m_field);

    const QStringList rows[] = { { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") },
        { QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6") },
        { QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9") } };
    for (const QStringList &labels : rows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (const QString &label : labels) {
            auto *key = new LoginKeypadButtonWidget(label, onKeyPressed, keyHeight, keyMargin, this);
            m_digits.append(key);
            row->addWidget(key, 1);
        }
        col->addLayout(row);
    }
    m_lastRow = new QHBoxLayout;
    m_lastRow->setSpacing(0);
    auto *zero = new LoginKeypadButtonWidget(QStringLiteral("0"), onKeyPressed, keyHeight, keyMargin, this);
    m_digits.append(zero);
    m_lastRow->addWidget(zero, 1);
    m_loginKey = new LoginButtonLoginWidget(m_onLogin, keyHeight, keyMargin, this);
    // A stretch of 2 against 1 for the zero lines the last row up with the three equal keys above:
    // at a width of 300 the zero gets 100 and the login key 200, the room of two digits.
    m_lastRow->addWidget(m_loginKey, 2);
    col->addLayout(m_lastRow);
}

// Text equal to what the field already shows is left alone, so the owner may echo each typed
// change back without disturbing the field.
void LoginKeypadWidget::setPinText(const QString &text)
{
    if (m_field->text() != text)
        m_field->setControllerInput(text);
}

// Passing an empty function means that signing in is not possible. The key is rebuilt only when
// the callback goes from empty to set or back, as when a first digit makes signing in possible,
// because its look cannot change after construction.
void LoginKeypadWidget::setOnLogin(std::function<void()> onLogin)
{
    if (bool(onLogin) == bool(m_onLogin)) {
        m_onLogin = std::move(onLogin);
        return;
    }
    m_onLogin = std::move(onLogin);
    auto *key = new LoginButtonLoginWidget(m_onLogin, m_keyHeight, m_keyMargin, this);
    if (m_loginKey) {
        delete m_lastRow->replaceWidget(m_loginKey, key); // the old key's layout item is ours to free
        // Deletion waits for the event loop, which lets this run from the old key's own click.
        // Until then the old key is still a child of the keypad and would show over the new one if
        // not hidden.
        m_loginKey->hide();
        m_loginKey->deleteLater();
    }
    m_lastRow->setStretchFactor(key, 2);
    m_loginKey = key;
}

// Finds a key by its exact label, \"0\" to \"9\"; other text, such as \"10\", gives null.
LoginKeypadButtonWidget *LoginKeypadWidget::digitKey(const QString &label) const
{
    for (LoginKeypadButtonWidget *k : m_digits) {
        if (k->text() == label)
            return k;
    }
    return nullptr;
}

bool LoginKeypadWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_field->lineEdit()) {
        QPointer<QLineEdit> line = m_field->lineEdit();
        // The filter runs before the line edit handles the focus event, so the selection does not
        // exist yet. A zero timer puts the check after that handling, and with the line edit as
        // its context it is dropped if the field is destroyed first.
        QTimer::singleShot(0, line, [line] {
            if (line && line->hasSelectedText()) {
                line->deselect();
                // Puts the cursor at the end without selecting, so with 12 in the field a typed 3
                // gives 123 and not 3.
                line->end(false);
            }
        });
    }
    // The event is passed on, not consumed, so the field still gains the focus as usual.
    return QWidget::eventFilter(watched, event);
}
