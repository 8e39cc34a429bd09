/*
 * Builds the search field and decides when a change of its text is reported. Typing goes to the
 * controller, if there is one, and then to _onSearchChanged, which calls the handler at once or
 * starts a wait in reportLater. Text set from code does not take that path. m_ticket numbers the
 * waits so that only the newest may report, and m_waiting tells a replacing field that a text is
 * still owed.
 */
#include "ui/widgets/text_input/text_field_search_widget.h"

#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/widgets/text_input/field_frame.h"
#include "ui/widgets/text_input/icon_box.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <chrono>

namespace st = text_input_style;

TextFieldSearchWidget::TextFieldSearchWidget(
    const QString &icon, std::function<void()> onIconPressed, TextHandler onChanged, Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_onChanged(std::move(onChanged))
{
    // The argument was moved into m_options, so the code below must read the options from there.
    const Options &o = m_options;
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new FieldFrame(this);
    m_frame->setObjectName(QStringLiteral("searchFrame"));
    m_frame->setFill(o.background);
    m_frame->setRadius(4);
    m_frame->setUnderlineOnly(true);
    m_frame->setOutline(true, 1, o.color, o.color, 2);
    outer->addWidget(m_frame);

    auto *row = new QHBoxLayout(m_frame);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(4);
    m_edit = new QLineEdit(m_frame);
    m_edit->setObjectName(QStringLiteral("searchEditor"));
    m_edit->setFrame(false);
    m_edit->setFont(appFont(14));
    m_edit->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }").arg(st::rgba(o.color)));
    st::setPlaceholderColor(m_edit, o.hintColor);
    m_edit->setPlaceholderText(o.hintText.value_or(translate(QStringLiteral("search")) + QStringLiteral("...")));
    switch (o.keyboardType) {
    case TextInputType::Number:
        m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case TextInputType::Phone:
        m_edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    default:
        break;
    }
    row->addWidget(m_edit, 1);
    m_frame->trackFocus(m_edit);

    if (!icon.isEmpty()) {
        QColor glyphColor = o.color;
        // Halves the opacity the colour already has: 0.8 becomes 0.4.
        glyphColor.setAlphaF(glyphColor.alphaF() * 0.5);
        const IconGlyph glyph { icon, glyphColor, 24 };
        if (onIconPressed) {
            auto *b = makeGlyphButton(glyph, m_frame);
            connect(b, &QAbstractButton::clicked, this, [onIconPressed] { onIconPressed(); });
            m_icon = b;
        } else {
            auto *l = new QLabel(icon, m_frame);
            l->setFont(IconGlyph::font(24));
            l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(st::rgba(glyphColor)));
            m_icon = l;
        }
        m_icon->setObjectName(QStringLiteral("searchIcon"));
        row->addWidget(m_icon, 0);
    }

    auto italicWhenEmpty = [this] {
        QFont f = m_edit->font();
        f.setItalic(m_edit->text().isEmpty());
        m_edit->setFont(f);
    };
    connect(m_edit, &QLineEdit::textChanged, this, italicWhenEmpty);

    m_edit->setText(o.controller ? o.controller->text() : o.value);
    m_edit->setCursorPosition(int(m_edit->text().size()));
    // An empty starting text emits no textChanged, so the italic look is set once by hand.
    italicWhenEmpty();

    // textEdited fires for user edits but not for setText(), so filling the field from code does
    // not start a search.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_options.controller)
            m_options.controller->setText(t);
        _onSearchChanged(t);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_options.onSubmitted)
            m_options.onSubmitted(m_edit->text());
    });
    if (TextEditingController *c = o.controller) {
        // the screen may change or clear the text through its holder
        connect(c, &TextEditingController::textChanged, this, [this](const QString &t) {
            // Typed text can come back here through the controller. The comparison keeps that echo
            // from calling setText(), which would throw the cursor to the end while the user edits
            // in the middle.
            if (m_edit->text() != t) {
                m_edit->setText(t);
                m_edit->setCursorPosition(int(t.size()));
            }
        });
    }
    if (FocusNode *f = o.focusNode) {
        connect(f, &FocusNode::focusRequested, m_edit, [this] { m_edit->setFocus(Qt::OtherFocusReason); });
        connect(f, &FocusNode::unfocusRequested, m_edit, [this] { m_edit->clearFocus(); });
        QPointer<FocusNode> node(f);
        // Mirrors the editor's focus into the node. The QPointer covers a node that dies before
        // the editor; the watcher itself is a child of the editor and is deleted with it.
        class Watcher : public QObject
        {
        public:
            Watcher(QPointer<FocusNode> n, QObject *parent) : QObject(parent), m_node(std::move(n)) { }

        protected:
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (m_node && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
                    m_node->setHasFocus(e->type() == QEvent::FocusIn);
                return QObject::eventFilter(o, e);
            }

        private:
            QPointer<FocusNode> m_node;
        };
        m_edit->installEventFilter(new Watcher(node, m_edit));
    }
}

QString TextFieldSearchWidget::text() const
{
    return m_edit->text();
}

void TextFieldSearchWidget::takeOver(const TextFieldSearchWidget &previous)
{
    const QString typed = previous.text();
    if (m_edit->text() != typed) {
        m_edit->setText(typed);
        if (m_options.controller)
            m_options.controller->setText(typed);
    }
    // Must follow setText(), which leaves the cursor at the end.
    m_edit->setCursorPosition(previous.m_edit->cursorPosition());
    // With debounce on, the owed text gets a fresh full wait in this field.
    if (previous.m_waiting)
        _onSearchChanged(typed);
    if (previous.m_edit->hasFocus())
        m_edit->setFocus(Qt::OtherFocusReason);
}

void TextFieldSearchWidget::_onSearchChanged(const QString &text)
{
    if (!m_options.isDebounce) {
        if (m_onChanged)
            m_onChanged(text);
        return;
    }
    // a newer change supersedes the wait already running
    m_waiting = true;
    // Typing "a" and then "ab" starts waits 1 and 2. Wait 1 wakes, finds m_ticket at 2 and stops,
    // so only "ab" is reported.
    reportLater(QPointer<TextFieldSearchWidget>(this), ++m_ticket, text);
}

// Static, with its arguments held by value, because the wait can outlast both the widget and the
// caller's string. After the wait the QPointer shows whether the widget still exists.
QCoro::Task<void> TextFieldSearchWidget::reportLater(QPointer<TextFieldSearchWidget> self, quint64 ticket, QString text)
{
    co_await clock_source::current().sleep(std::chrono::milliseconds(debounceMs));
    if (!self || self->m_ticket != ticket)
        co_return;
    // Cleared before the handler runs, so a takeOver started from the handler does not report the
    // same text again.
    self->m_waiting = false;
    if (self->m_onChanged)
        self->m_onChanged(text);
}
