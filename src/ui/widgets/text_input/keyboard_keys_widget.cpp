/*
 * Shows the controller's active key layout as rows of buttons and sends each click back to the
 * controller. The constructor builds the rows once; in the text variant, changes of the layout or
 * of shift then run rebuild(), which replaces all the buttons. makeKey() fixes a button's face and
 * lit state when it is made, so a new state needs new buttons. The lists of buttons and of key
 * descriptions are filled in step, which lets the lookups use one index pair for both.
 */
#include "ui/widgets/text_input/keyboard_keys_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/keyboard_controllers/keyboard_controller.h"
#include "ui/widgets/text_input/icon_glyph.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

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
    // The numbers are relative to the row's sum: with eight Text keys, Shift and Backspace the sum
    // is 8 * 2 + 3 + 3 = 22, so a letter gets about 2/22 of the width and Shift 3/22.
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
    // at(0) below needs at least one character.
    if (text.isEmpty())
        return text;
    // Only the first character is looked at: a text that starts with a base letter and carries
    // marks after it is shown unchanged.
    const QChar::Category c = text.at(0).category();
    if (c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining || c == QChar::Mark_Enclosing)
        return QString(QChar(0x25CC)) + text;
    return text;
}
// A key face: white text on a translucent rounded face. The text shrinks to fit a narrow key (phone
// widths) instead of being clipped; it is drawn as is, so "&" needs no escaping.
class KeyButton : public QPushButton
{
public:
    KeyButton(const QString &face, const QFont &font, bool lit, QWidget *parent) : QPushButton(face, parent), m_lit(lit)
    {
        setFont(font);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(16, 24);
    }

    // The hints ignore the face text, so a long caption cannot widen its key; the width comes from
    // the stretch shares.
    QSize sizeHint() const override { return QSize(40, 40); }
    QSize minimumSizeHint() const override { return QSize(16, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Being pressed wins over being lit: a lit Shift key goes from 70 to 90 while held down,
        // and any other key from 25 to 90.
        const int alpha = isDown() ? 90 : (m_lit ? 70 : 25);
        p.setBrush(QColor(255, 255, 255, alpha));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        if (text().isEmpty())
            return;
        QFont f = font();
        // Keeps 2 px free on each side. A key 40 wide leaves 36, so a face 45 wide at 20 px loses
        // one pixel of font size at a time until it fits or reaches 10; at that floor TextDontClip
        // lets the rest run over.
        const int room = width() - 4;
        while (f.pixelSize() > 10 && QFontMetrics(f).horizontalAdvance(text()) > room)
            f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, text());
    }

private:
    bool m_lit;
};
} // namespace

KeyboardKeysWidget::KeyboardKeysWidget(KeyboardController *controller, bool isNumeric, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_isNumeric(isNumeric)
{
    setObjectName(QStringLiteral("keyboardKeys"));
    setFixedHeight(controlHeight);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 3, 2, 3);
    // The numeric rows do not listen to the controller, so they stay as first built. The text
    // variant needs a non-null controller here.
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
    const bool shiftOn = m_controller && m_controller->isShift();
    QString face;
    QFont font;
    if (key.action == Action::Text) {
        face = faceText(shiftOn ? key.capsText : key.text);
        font = appFont(20);
    } else if (key.action != Action::Space) {
        face = glyphOf(key.action);
        font = IconGlyph::font(24);
    }
    // Only the Shift key is ever lit, and only in rows built while shift is on.
    auto *b = new KeyButton(face, font, key.action == Action::Shift && shiftOn, parent);
    b->setObjectName(QStringLiteral("keyboardKey"));
    if (key.action == Action::Backspace) {
        // A held button with auto-repeat emits clicked again and again, so the handler below needs
        // no timer.
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(250);
        b->setAutoRepeatInterval(250);
    }
    // The key is captured by value because the click itself can lead to rebuild(), which clears
    // m_keys while this button still exists.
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
        // The old rows live until the event loop deletes them, so they leave the layout and are
        // hidden now; otherwise old and new rows would share the height for a moment.
        m_layout->removeWidget(m_rows);
        m_rows->hide();
        m_rows->deleteLater();
    }
    // Cleared together, so that no lookup returns a button of the old rows and the two lists keep
    // matching indices.
    m_buttons.clear();
    m_keys.clear();
    auto *rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("keyboardRows"));
    m_rows = rows;
    auto *col = new QVBoxLayout(rows);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(3);
    const KeyboardLayout &layout = m_controller->activeLayout(m_isNumeric);
    for (const KeyboardRow &keys : layout) {
        auto *line = new QHBoxLayout;
        line->setSpacing(3);
        QList<QPushButton *> buttons;
        for (const KeyboardKey &key : keys) {
            QPushButton *b = makeKey(key, rows);
            line->addWidget(b, stretchOf(key, m_isNumeric));
            buttons.append(b);
        }
        // The same stretch for each line divides the height evenly, whatever number of rows the
        // layout has.
        col->addLayout(line, 1);
        m_buttons.append(buttons);
        m_keys.append(keys);
    }
    m_layout->addWidget(rows);
    rows->show(); // at once, not on the next turn of the event loop
}

// The returned pointer is good only until the next rebuild(), so look it up again after a shift or
// language change.
QPushButton *KeyboardKeysWidget::keyAt(int row, int index) const
{
    if (row < 0 || row >= m_buttons.size() || index < 0 || index >= m_buttons.at(row).size())
        return nullptr;
    return m_buttons.at(row).at(index);
}

QPushButton *KeyboardKeysWidget::actionKey(KeyboardKey::Action action) const
{
    // Searches from the top row down and from left to right. The indices found in m_keys also fit
    // m_buttons, since rebuild() appends one row to each per pass.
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
