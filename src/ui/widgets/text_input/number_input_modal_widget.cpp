#include "ui/widgets/text_input/number_input_modal_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace st = text_input_style;

namespace {
// A keypad key: a raised white face, 55 high, margin 3, corner radius 3.
QPushButton *keypadKey(const QString &text, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(NumberInputModalWidget::keyHeight);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(st::font(16));
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 0.5px solid #9e9e9e;"
                                    " border-bottom: 2px solid #c8c8c8; border-radius: 3px; }"
                                    "QPushButton:pressed { background: rgba(33, 150, 243, 30); }")
                         .arg(st::rgba(color)));
    return b;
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
    o.readyOnly = true;
    o.hintText = translate(QStringLiteral("enter_number"));
    o.fontSize = 16;
    o.iconHeight = 41;
    o.margin = QMargins(3, 0, 3, 3);
    o.icon = IconGlyph { QStringLiteral("backspace"), errorColor() };
    QPointer<NumberInputController> c = m_controller;
    o.onIconPressed = [c](const QString &) {
        if (c)
            c->onClearPressed(); // empties the whole entry
    };
    m_display = new TextFieldWidget(m_controller->entry(), std::move(o), this);
    m_display->setObjectName(QStringLiteral("numberInputDisplay"));
    col->addWidget(m_display);
    connect(&m_controller->entry, &ObservableBase::changed, m_display, [this] {
        if (m_controller)
            m_display->setControllerInput(m_controller->entry());
    });

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    const QStringList faces = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
        QStringLiteral("00"), QStringLiteral("0"), QStringLiteral(".") };
    for (int i = 0; i < faces.size(); ++i) {
        const QString face = faces.at(i);
        QPushButton *b = keypadKey(face, st::grey800(), this);
        b->setObjectName(QStringLiteral("numberKey"));
        connect(b, &QPushButton::clicked, this, [this, face] {
            if (m_controller)
                m_controller->onKeypress(face);
        });
        grid->addWidget(b, i / 3, i % 3);
        m_keys.append(b);
    }
    for (int i = 0; i < 3; ++i)
        grid->setColumnStretch(i, 1);
    auto *gridBox = new QWidget(this);
    gridBox->setLayout(grid);
    gridBox->setContentsMargins(3, 3, 3, 3);
    col->addWidget(gridBox);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(3, 3, 3, 3);
    actions->setSpacing(6);
    m_cancel = keypadKey(translate(QStringLiteral("cancel")), dangerColor(), this);
    m_cancel->setObjectName(QStringLiteral("numberCancel"));
    m_accept = keypadKey(translate(QStringLiteral("accept")), primaryColor(), this);
    m_accept->setObjectName(QStringLiteral("numberAccept"));
    actions->addWidget(m_cancel, 1);
    actions->addWidget(m_accept, 1);
    col->addLayout(actions);
    col->addStretch(1);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->onCancelPressed();
    });
    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (!m_controller)
            return;
        const auto handler = m_onAccept; // the dialog may go away first
        m_controller->onAcceptPressed(m_isUseGetBack, handler);
    });
}

QPushButton *NumberInputModalWidget::key(const QString &text) const
{
    for (QPushButton *b : m_keys) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
