/*
 * Builds the number pad as a display above a grid of twelve keys and a row with cancel and accept.
 * The controller holds the entry: keys and the clear icon only call it, and its change signal
 * writes the new entry to the display. The preset must be handed to the controller before the
 * display is made, because the display takes its first text from the entry. Accept passes the
 * handler on to the controller and does not convert the entry to a number itself.
 */
#include "ui/widgets/text_input/number_input_modal_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace st = text_input_style;

namespace {
// The digit keys and the action keys of the pad: key faces 55 high, margin 3, corner radius 3.
KeypadButtonWidget *keypadKey(
    const QString &text, const QColor &color, std::function<void()> onPressed, QWidget *parent)
{
    KeypadButtonWidget::Params p;
    p.text = text;
    p.onPressed = std::move(onPressed);
    p.minHeight = NumberInputModalWidget::keyHeight;
    p.textSize = 16;
    p.textColor = color;
    p.margin = QMargins(3, 3, 3, 3);
    p.radius = 3;
    auto *k = new KeypadButtonWidget(p, parent);
    // The key stretches with its column or row, but its height stays what the key asks for, so a
    // tall dialog puts its spare height above and below the pad.
    k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return k;
}
} // namespace

NumberInputModalWidget::NumberInputModalWidget(
    std::function<void(double)> onAccept, const QString &preset, bool isUseGetBack, QWidget *parent)
    : QWidget(parent), m_onAccept(std::move(onAccept)), m_isUseGetBack(isUseGetBack)
{
    setObjectName(QStringLiteral("numberInputPad"));
    m_controller = Registry::instance().put<NumberInputController>();
    // every showing starts from the preset
    m_controller->onInitState(preset);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch(1);

    TextFieldWidget::Options o;
    // Typing cannot change the display, so it cannot drift from the controller's entry.
    o.readyOnly = true;
    o.hintText = translate(QStringLiteral("enter_number"));
    o.fontSize = 16;
    o.iconHeight = 41;
    o.margin = QMargins(3, 0, 3, 3);
    o.icon = IconGlyph { QStringLiteral("backspace"), errorColor() };
    QPointer<NumberInputController> c = m_controller;
    // Ignores the text it is given and captures only a guarded pointer to the controller, so a
    // press after the controller is gone does nothing.
    o.onIconPressed = [c](const QString &) {
        if (c)
            c->onClearPressed(); // empties the whole entry
    };
    m_display = new TextFieldWidget(m_controller->entry(), std::move(o), this);
    m_display->setObjectName(QStringLiteral("numberInputDisplay"));
    col->addWidget(m_display);
    // With m_display as the context object, the connection ends together with the field that the
    // lambda writes to.
    connect(&m_controller->entry, &ObservableBase::changed, m_display, [this] {
        if (m_controller)
            m_display->setControllerInput(m_controller->entry());
    });

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const QStringList faces = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
        QStringLiteral("00"), QStringLiteral("0"), QStringLiteral(".") };
    for (int i = 0; i < faces.size(); ++i) {
        // A copy per key, which the lambda below captures; each button therefore keeps its own
        // face as the text it sends.
        const QString face = faces.at(i);
        KeypadButtonWidget *b = keypadKey(
            face, palette::grey800(),
            [this, face] {
                if (m_controller)
                    m_controller->onKeypress(face);
            },
            this);
        b->setObjectName(QStringLiteral("numberKey"));
        // Fills the grid row by row, three to a row: index 4 ("5") lands in row 1, column 1, and
        // index 10 ("0") in row 3, column 1. The order of the faces is therefore the layout of the
        // pad.
        grid->addWidget(b, i / 3, i % 3);
        m_keys.append(b);
    }
    // Equal shares keep the columns the same width, although "00" is wider than the other faces.
    for (int i = 0; i < 3; ++i)
        grid->setColumnStretch(i, 1);
    auto *gridBox = new QWidget(this);
    gridBox->setLayout(grid);
    col->addWidget(gridBox);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    m_cancel = keypadKey(
        translate(QStringLiteral("cancel")), dangerColor(),
        [this] {
            if (m_controller)
                m_controller->onCancelPressed();
        },
        this);
    m_cancel->setObjectName(QStringLiteral("numberCancel"));
    m_accept = keypadKey(
        translate(QStringLiteral("accept")), primaryColor(),
        [this] {
            if (!m_controller)
                return;
            // The local copy keeps the handler alive for the whole call, even if this widget and
            // its m_onAccept are destroyed during it.
            const auto handler = m_onAccept; // the dialog may go away first
            m_controller->onAcceptPressed(m_isUseGetBack, handler);
        },
        this);
    m_accept->setObjectName(QStringLiteral("numberAccept"));
    actions->addWidget(m_cancel, 1);
    actions->addWidget(m_accept, 1);
    col->addLayout(actions);
    col->addStretch(1);
}

KeypadButtonWidget *NumberInputModalWidget::key(const QString &text) const
{
    // Compares the whole text, so "0" does not find "00". Cancel and accept are not in m_keys and
    // cannot be found here; an unknown text gives nullptr.
    for (KeypadButtonWidget *b : m_keys) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
