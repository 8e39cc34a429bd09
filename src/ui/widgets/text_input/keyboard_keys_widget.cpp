#include "ui/widgets/text_input/keyboard_keys_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/keyboard_controllers/keyboard_controller.h"
#include "ui/widgets/text_input/icon_glyph.h"
#include "ui/widgets/text_input/text_input_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using Action = KeyboardKey::Action;

// Width share of a key in its row.
int stretchOf(const KeyboardKey &key, bool isNumeric)
{
    if (isNumeric)
        return 1;
    switch (key.action) {
    case Action::Text:
        return 2;
    case Action::Space:
        return 10;
    default:
        return 3;
    }
}

QString glyphOf(Action a)
{
    switch (a) {
    case Action::Backspace:
        return QStringLiteral("backspace");
    case Action::Return:
        return QStringLiteral("keyboard_return");
    case Action::Shift:
        return QStringLiteral("arrow_upward");
    case Action::SwitchLanguage:
        return QStringLiteral("language");
    default:
        return {};
    }
}

// Khmer vowel signs and other marks cannot stand alone; show them on a dotted circle.
QString faceText(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar::Category c = text.at(0).category();
    if (c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining || c == QChar::Mark_Enclosing)
        return QString(QChar(0x25CC)) + text;
    return text;
}
} // namespace

KeyboardKeysWidget::KeyboardKeysWidget(KeyboardController *controller, bool isNumeric, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_isNumeric(isNumeric)
{
    setObjectName(QStringLiteral("keyboardKeys"));
    setFixedHeight(controlHeight);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 3, 2, 3);
    if (!isNumeric) {
        connect(&controller->layoutKeys, &ObservableBase::changed, this, &KeyboardKeysWidget::rebuild);
        connect(&controller->isShift, &ObservableBase::changed, this, &KeyboardKeysWidget::rebuild);
    }
    rebuild();
}

void KeyboardKeysWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), textColor());
}

QPushButton *KeyboardKeysWidget::makeKey(const KeyboardKey &key, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("keyboardKey"));
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setMinimumWidth(20);
    const bool shiftOn = m_controller && m_controller->isShift();
    QString face;
    if (key.action == Action::Text) {
        face = faceText(shiftOn ? key.capsText : key.text);
        b->setFont(text_input_style::font(20));
    } else if (key.action != Action::Space) {
        face = glyphOf(key.action);
        b->setFont(IconGlyph::font(24));
    }
    b->setText(face);
    const bool lit = key.action == Action::Shift && shiftOn;
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 4px;"
                       " padding: 0; } QPushButton:pressed { background: rgba(255, 255, 255, 90); }")
            .arg(lit ? QStringLiteral("rgba(255, 255, 255, 70)") : QStringLiteral("rgba(255, 255, 255, 25)")));
    if (key.action == Action::Backspace) {
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(250);
        b->setAutoRepeatInterval(250);
    }
    connect(b, &QPushButton::clicked, this, [this, key] {
        if (!m_controller)
            return;
        if (key.action == Action::SwitchLanguage)
            m_controller->onSwitchLanguage(); // the control's own key; onKeyPress never sees it
        else
            m_controller->onKeyPress(key);
    });
    return b;
}

void KeyboardKeysWidget::rebuild()
{
    if (!m_controller)
        return;
    // Old keys may be in the middle of their own click: delete them later.
    if (m_rows) {
        m_layout->removeWidget(m_rows);
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_buttons.clear();
    m_keys.clear();
    auto *rows = new QWidget(this);
    m_rows = rows;
    auto *col = new QVBoxLayout(rows);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    const KeyboardLayout &layout = m_controller->activeLayout(m_isNumeric);
    for (const KeyboardRow &keys : layout) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        QList<QPushButton *> buttons;
        for (const KeyboardKey &key : keys) {
            QPushButton *b = makeKey(key, rows);
            line->addWidget(b, stretchOf(key, m_isNumeric));
            buttons.append(b);
        }
        col->addLayout(line, 1);
        m_buttons.append(buttons);
        m_keys.append(keys);
    }
    m_layout->addWidget(rows);
}

QPushButton *KeyboardKeysWidget::keyAt(int row, int index) const
{
    if (row < 0 || row >= m_buttons.size() || index < 0 || index >= m_buttons.at(row).size())
        return nullptr;
    return m_buttons.at(row).at(index);
}

QPushButton *KeyboardKeysWidget::actionKey(KeyboardKey::Action action) const
{
    for (int r = 0; r < m_keys.size(); ++r) {
        for (int i = 0; i < m_keys.at(r).size(); ++i) {
            if (m_keys.at(r).at(i).action == action)
                return m_buttons.at(r).at(i);
        }
    }
    return nullptr;
}

int KeyboardKeysWidget::keyCount(int row) const
{
    return row >= 0 && row < m_buttons.size() ? int(m_buttons.at(row).size()) : 0;
}
