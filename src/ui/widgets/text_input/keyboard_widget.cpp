/*
 * Assembles the keyboard sheet from a text row, the key rows and two buttons around one
 * KeyboardController. Keys and typing in the field both go to the controller, whose text is the
 * one that counts; its change signal brings the field back in line. Accept reads that text and
 * passes it to the handler, while close and a press outside the sheet only tell the controller to
 * close. The constructor must set up the controller before it builds the children that read from
 * it, and showEvent starts watching the parent for outside presses.
 */
#include "ui/widgets/text_input/keyboard_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/keyboard_controllers/keyboard_controller.h"
#include "core/languages/language.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/icon_box.h"
#include "ui/widgets/text_input/keyboard_keys_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace st = text_input_style;

namespace {
// The grey bottom line under the text row.
class TextRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(palette::grey(), 1.5));
        // A 1.5 px pen centred 0.75 above the bottom edge covers the last 1.5 px of the row, so
        // none of the line is cut off.
        p.drawLine(QPointF(0, height() - 0.75), QPointF(width(), height() - 0.75));
    }
};

ButtonWidget *sheetButton(const QString &text, const QColor &color, std::function<void()> onTap, QWidget *parent)
{
    ButtonWidget::Options o;
    o.text = text;
    o.onTap = std::move(onTap);
    o.color = QColor(Qt::white);
    o.background = color;
    o.radius = 5;
    o.width = 150;
    o.height = 40;
    return new ButtonWidget(std::move(o), parent);
}
} // namespace

KeyboardWidget::KeyboardWidget(const QString &title, std::function<void(const QString &)> onAccept, const QString &text,
    bool isNumeric, bool readOnly, QWidget *parent)
    : QWidget(parent), m_onAccept(std::move(onAccept))
{
    setObjectName(QStringLiteral("keyboardSheet"));
    // a style sheet of our own keeps the sheet host from putting its rounded card style on us
    // (and keeps a style sheet of the window around from painting over the panel and the key rows)
    setStyleSheet(QStringLiteral("#keyboardSheet { background: white; }"
                                 " #keyboardPanel, #keyboardTextRow, #keyboardRows { background: transparent; }"));
    setFixedHeight(sheetHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The controller of an earlier opening keeps its language; each opening resets text and shift.
    m_controller = Registry::instance().put<KeyboardController>();
    // Done before the change signal is connected at the end of the constructor, when m_field does
    // not exist yet.
    m_controller->text = text;
    m_controller->onInit();

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("keyboardPanel"));
    // The stretches on both sides have factor 0, so they get space only once the panel has reached
    // this maximum, and the panel is then centred. A numeric panel on a sheet 1000 wide is 820
    // wide with 90 on each side; on one 600 wide it takes the full width.
    m_panel->setMaximumWidth(isNumeric ? maxWidthNumeric : maxWidthText);
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(m_panel, 1);
    outer->addStretch(0);

    auto *col = new QVBoxLayout(m_panel);
    col->setContentsMargins(17, 6, 17, 8);
    col->setSpacing(6);

    // 1. text row
    auto *textRow = new TextRow(m_panel);
    textRow->setObjectName(QStringLiteral("keyboardTextRow"));
    textRow->setMaximumHeight(65);
    auto *rowLayout = new QHBoxLayout(textRow);
    rowLayout->setContentsMargins(0, 0, 0, 2);
    rowLayout->setSpacing(4);
    TextFieldWidget::Options o;
    o.hintText = title;
    o.isOutline = false;
    o.maxLines = std::nullopt;
    o.textInputType = TextInputType::Multiline;
    o.margin = QMargins();
    o.contentPadding = QMargins(6, 4, 6, 4);
    o.readyOnly = readOnly;
    o.fontSize = 16;
    QPointer<KeyboardController> c = m_controller;
    // Captures a guarded pointer rather than the widget, so a change reported after the controller
    // is gone does nothing.
    o.onValueChanged = [c](const QString &t) {
        if (c)
            c->onValueChanged(t);
    };
    m_field = new TextFieldWidget(text, std::move(o), textRow);
    m_field->setEditorHeightCap(61);
    rowLayout->addWidget(m_field, 1);
    m_clear = makeGlyphButton(IconGlyph { QStringLiteral("close"), errorColor(), 26 }, textRow);
    m_clear->setObjectName(QStringLiteral("keyboardClear"));
    m_clear->setFixedSize(40, 40);
    // Leaves the field alone: it is emptied through the change signal once the controller has
    // cleared its text.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_controller)
            m_controller->onClear();
    });
    rowLayout->addWidget(m_clear, 0, Qt::AlignVCenter);
    col->addWidget(textRow, 0);

    // 2. keys
    m_keys = new KeyboardKeysWidget(m_controller, isNumeric, m_panel);
    col->addWidget(m_keys, 0);

    // 3. buttons
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch(1);
    m_close = sheetButton(
        translate(QStringLiteral("close")), errorColor(),
        [this] {
            if (m_controller)
                m_controller->onClosePressed();
        },
        m_panel);
    m_close->setObjectName(QStringLiteral("keyboardClose"));
    m_accept = sheetButton(
        translate(QStringLiteral("accept")), successColor(), [this] { this->onAccept(); }, m_panel);
    m_accept->setObjectName(QStringLiteral("keyboardAccept"));
    buttons->addWidget(m_close);
    buttons->addWidget(m_accept);
    buttons->addStretch(1);
    col->addLayout(buttons);
    col->addStretch(1);

    // The keys edit the controller's text; the text row follows it.
    connect(&m_controller->text, &ObservableBase::changed, this, [this] {
        // The comparison ends the round trip. A letter typed in the field goes to the controller
        // and comes back as a change, but by then both texts are equal and the field is not
        // written again. A letter from the key rows makes them differ, so the field is updated.
        if (m_controller && m_field->text() != m_controller->text())
            m_field->setControllerInput(m_controller->text());
    });
}

void KeyboardWidget::onAccept()
{
    if (!m_controller)
        return;
    // Text and handler are both copied to locals before onAcceptPressed(), as the sheet and its
    // members may be gone afterwards. Nothing below that call may touch a member.
    const QString text = m_controller->text();
    const auto handler = m_onAccept; // the sheet goes away on close
    m_controller->onAcceptPressed();
    // Runs last, after the controller has dealt with the accept; an empty handler is allowed and
    // just drops the text.
    if (handler)
        handler(text);
}

void KeyboardWidget::paintEvent(QPaintEvent *)
{
    // Qt does not draw a style sheet background for a QWidget subclass that paints itself, so the
    // white is filled here.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

void KeyboardWidget::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A tap on the barrier around the sheet closes it like "close".
    QWidget *host = parentWidget();
    // Showing the sheet again under the same parent changes nothing, so the filter is installed
    // once. Under a new parent it moves from the old one to the new. A sheet that is a window of
    // its own has no barrier to watch.
    if (host && host != m_barrier && !isWindow()) {
        if (m_barrier)
            m_barrier->removeEventFilter(this);
        m_barrier = host;
        host->installEventFilter(this);
    }
}

bool KeyboardWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only while this is the current sheet, so a hidden sheet, or one under another, does
    // not close on a press meant for something else.
    if (watched == m_barrier && event->type() == QEvent::MouseButtonPress && WidgetUi::current()
        && WidgetUi::current()->currentSheet() == this) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The event position and geometry() are both in the parent's coordinates. With the sheet
        // at y = 420 to 800, a press at y = 100 closes it and one at y = 500 goes on as usual.
        if (!geometry().contains(me->position().toPoint())) {
            if (m_controller)
                m_controller->onClosePressed();
            // The press is used up here, so the parent does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
