/*
 * Builds a text field around one of two editors and keeps its hint, floating label and change
 * reports in step. A limit of exactly one line gives a QLineEdit; other limits, or none, give a
 * GrowingTextEdit that fits its own height to its lines. User edits of either kind end in
 * onEdited, which remembers the text and calls the handler, while setControllerInput fills the
 * editor without a report. Both paths also refresh the hint's look and the floating label, which
 * depend on whether the text is empty.
 */
#include "ui/widgets/text_input/text_field_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/widget_controllers/numeric_text_filter.h"
#include "ui/widgets/text_input/field_frame.h"
#include "ui/widgets/text_input/icon_box.h"
#include "ui/widgets/text_input/numeric_text_validator.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace st = text_input_style;

namespace {
// The result is combined with other hint flags by the constructor. The return after the switch
// covers a value outside the enumerators.
Qt::InputMethodHints hintsFor(TextInputType t)
{
    switch (t) {
    case TextInputType::Text:
        return Qt::ImhNone;
    case TextInputType::Multiline:
        return Qt::ImhMultiLine;
    case TextInputType::Number:
        return Qt::ImhFormattedNumbersOnly;
    case TextInputType::Phone:
        return Qt::ImhDialableCharactersOnly;
    case TextInputType::Email:
        return Qt::ImhEmailCharactersOnly;
    case TextInputType::Url:
        return Qt::ImhUrlCharactersOnly;
    }
    return Qt::ImhNone;
}

// Provisional room above the frame for the floating label. The constructor replaces it with half
// the label's height once the label exists.
constexpr int kFloatingInset = 8;
} // namespace

// ---- GrowingTextEdit

GrowingTextEdit::GrowingTextEdit(std::optional<int> maxLines, bool enterSubmits, QWidget *parent)
    : QPlainTextEdit(parent), m_maxLines(maxLines), m_enterSubmits(enterSubmits)
{
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Typing, pasting and rewrapping change the document size, and each such change refits the
    // height.
    connect(
        document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { fitHeight(); });
    fitHeight();
}

void GrowingTextEdit::setVerticalPadding(int top, int bottom)
{
    m_padTop = top;
    m_padBottom = bottom;
    // Viewport margins keep the padding outside the scrolled text, so it stays in place while the
    // text moves. fitHeight adds the same two values.
    setViewportMargins(0, top, 0, bottom);
    fitHeight();
}

void GrowingTextEdit::keyPressEvent(QKeyEvent *e)
{
    // The key is not passed on, so no line break is inserted. Modifiers are not looked at:
    // Shift+Enter submits too.
    if (m_enterSubmits && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        Q_EMIT submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void GrowingTextEdit::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    // A new width can wrap the text into a different number of lines. Setting the height leads
    // back here, and the comparison in fitHeight ends that loop.
    fitHeight();
}

void GrowingTextEdit::setHeightCap(int px)
{
    m_heightCap = px;
    fitHeight();
}

// Turns the line count into a fixed height. With 5 lines, a limit of 3, a line spacing of 17 and
// padding of 10 and 10, it gives 3 * 17 + 20 + 2 = 73; a height cap of 60 would then lower it to
// 60. An empty document, or a limit below 1, still counts as one line.
void GrowingTextEdit::fitHeight()
{
    // The plain-text layout measures its height in lines.
    int lines = qMax(1, int(document()->documentLayout()->documentSize().height()));
    if (m_maxLines)
        lines = qMin(lines, qMax(1, *m_maxLines));
    int h = lines * fontMetrics().lineSpacing() + m_padTop + m_padBottom + 2;
    if (m_heightCap > 0)
        h = qMin(h, m_heightCap);
    // Setting the height only when it differs stops the resize and fit calls from repeating
    // without end.
    if (h != height() || h != minimumHeight())
        setFixedHeight(h); // beyond the limit it scrolls
}

// ---- TextFieldWidget

TextFieldWidget::TextFieldWidget(const QString &text, Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    const Options &o = m_options;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(o.margin);
    row->setSpacing(0);

    if (!o.label.isEmpty()) {
        m_label = new QLabel(o.label, this);
        m_label->setObjectName(QStringLiteral("fieldLabel"));
        m_label->setFont(appFont(o.labelFontSize, o.labelFontWeight));
        m_label->setWordWrap(true);
        m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(st::rgba(palette::black87())));
        row->addWidget(m_label, 3);
    }

    m_frame = new FieldFrame(this);
    m_frame->setObjectName(QStringLiteral("fieldFrame"));
    m_frame->setRadius(o.isOutline ? 4 : 5);
    m_frame->setFill(o.readyOnly ? secondaryColor() : QColor(Qt::white));
    m_frame->setOverlayFill(QColor(255, 255, 255, 77));
    m_frame->setOutline(o.isOutline, 0.5, palette::black54(), QColor(Qt::black));
    if (o.isUseLabelText)
        m_frame->setTopInset(kFloatingInset);
    // With a label the row is shared 3 to 7 between label and frame; without one the frame takes
    // it all.
    row->addWidget(m_frame, o.label.isEmpty() ? 1 : 7);

    auto *frameRow = new QHBoxLayout(m_frame);
    frameRow->setContentsMargins(0, o.isUseLabelText ? kFloatingInset : 0, 0, 0);
    frameRow->setSpacing(0);
    auto *editorBox = new QHBoxLayout;
    frameRow->addLayout(editorBox, 1);

    const QFont font = appFont(o.fontSize);
    // An absent limit is not one line: it selects the multi-line editor, which then grows freely
    // up to any height cap.
    const bool oneLine = o.maxLines && *o.maxLines == 1;
    QWidget *ed = nullptr;
    if (oneLine) {
        editorBox->setContentsMargins(o.contentPadding);
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setTextMargins(0, 0, 0, 0);
        m_line->setAlignment(o.textAlign | Qt::AlignVCenter);
        QString css = QStringLiteral("QLineEdit { border: none; background: transparent; padding: 0; color: %1;")
                          .arg(st::rgba(palette::black87()));
        if (o.secret) {
            m_line->setEchoMode(QLineEdit::Password);
            css += QStringLiteral(" lineedit-password-character: 8226;");
        }
        m_line->setStyleSheet(css + QStringLiteral(" }"));
        if (o.isAllowOnlyNumeric)
            m_line->setValidator(new NumericTextValidator(m_line));
        // User edits are reported from textEdited, which setText() does not emit. The look is
        // refreshed from textChanged, which covers both.
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString &t) { onEdited(t); });
        connect(m_line, &QLineEdit::textChanged, this, [this] {
            updateHintLook();
            updateFloatingLabel();
        });
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_options.onSubmited)
                m_options.onSubmited(m_line->text());
        });
        ed = m_line;
    } else {
        // Only the side padding goes to the layout. The top and bottom go into the editor, which
        // has to count them in its own height.
        editorBox->setContentsMargins(o.contentPadding.left(), 0, o.contentPadding.right(), 0);
        // Enter submits unless the input type is Multiline, so a three-line field of type Text
        // submits on Enter and takes no line break from it.
        auto *multi = new GrowingTextEdit(o.maxLines, o.textInputType != TextInputType::Multiline, this);
        m_multi = multi;
        multi->setFont(font);
        multi->setVerticalPadding(o.contentPadding.top(), o.contentPadding.bottom());
        multi->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; background: transparent; color: %1; }")
                                 .arg(st::rgba(palette::black87())));
        multi->viewport()->setAutoFillBackground(false);
        // QPlainTextEdit has no alignment setter of its own, so the alignment goes through the
        // document's default text option.
        if (o.textAlign != Qt::AlignLeft) {
            QTextOption opt = multi->document()->defaultTextOption();
            opt.setAlignment(o.textAlign);
            multi->document()->setDefaultTextOption(opt);
        }
        connect(multi, &QPlainTextEdit::textChanged, this, [this] {
            const QString t = m_multi->toPlainText();
            // This signal also fires for refills and for formatting changes such as a new font.
            // The flag filters out the first and the comparison with m_lastText the second, so
            // only a real edit is reported.
            if (!m_settingText && t != m_lastText) {
                if (m_options.isAllowOnlyNumeric) {
                    // This editor takes no validator, so numeric input is filtered after the
                    // change. No result means the edit is refused: the last text is put back and
                    // nothing is reported. A differing result replaces the text and is then
                    // reported. The refill runs with m_settingText set, so the nested signal does
                    // not enter this block again.
                    const std::optional<QString> kept = filterNumericInput(t);
                    if (!kept || *kept != t) {
                        setControllerInput(kept.value_or(m_lastText));
                        if (!kept)
                            return;
                    }
                }
                onEdited(m_multi->toPlainText());
            }
            updateHintLook();
            updateFloatingLabel();
        });
        connect(multi, &GrowingTextEdit::submitted, this, [this] {
            if (m_options.onSubmited)
                m_options.onSubmited(m_multi->toPlainText());
        });
        ed = multi;
    }
    ed->setObjectName(QStringLiteral("fieldEditor"));
    ed->setFont(font);
    ed->setInputMethodHints(
        hintsFor(o.textInputType) | (o.secret ? Qt::ImhHiddenText | Qt::ImhNoPredictiveText : Qt::ImhNone));
    st::setPlaceholderColor(ed, palette::grey400());
    if (m_line)
        m_line->setPlaceholderText(effectiveHint());
    else
        m_multi->setPlaceholderText(effectiveHint());
    editorBox->addWidget(ed, 1);
    m_frame->trackFocus(ed);
    ed->installEventFilter(this);

    if (o.readyOnly) {
        if (m_line)
            m_line->setReadOnly(true);
        else
            m_multi->setReadOnly(true);
        ed->setCursor(Qt::ForbiddenCursor);
        // The viewport covers the editor's area and has a cursor of its own, so it needs the shape
        // as well.
        if (m_multi)
            m_multi->viewport()->setCursor(Qt::ForbiddenCursor);
        if (o.secret)
            ed->setFocusPolicy(Qt::NoFocus); // a read-only secret cannot be selected
    }

    if (o.icon) {
        // Stays empty without a handler. Otherwise the text is read at the moment of the press,
        // not when the field is built.
        std::function<void()> pressed;
        if (o.onIconPressed)
            pressed = [this] { m_options.onIconPressed(this->text()); };
        auto *box = new IconBox(*o.icon, 40, o.iconHeight, pressed, m_frame);
        m_iconButton = box->button();
        frameRow->addWidget(box, 0);
    }

    if (o.isUseLabelText) {
        m_floating = new QLabel(o.hintText, m_frame);
        m_floating->setObjectName(QStringLiteral("floatingLabel"));
        m_floating->setFont(appFont(qMax(10, o.fontSize - 2)));
        m_floating->setStyleSheet(
            QStringLiteral("color: %1; background: transparent; padding: 0 3px;").arg(st::rgba(palette::black54())));
        // No layout manages this label, so it must be given its size before its height is read
        // below. A height of 17 gives an inset of 8, used both for the outline and for the row
        // inside the frame.
        m_floating->adjustSize();
        m_floating->move(8, 0);
        // the outline runs through the middle of the label
        const int inset = m_floating->height() / 2;
        m_frame->setTopInset(inset);
        frameRow->setContentsMargins(0, inset, 0, 0);
    }

    // Comes last because it updates the hint and the floating label, which need the widgets made
    // above. It also sets m_lastText, against which later multi-line edits are compared.
    setControllerInput(text);
}

QString TextFieldWidget::effectiveHint() const
{
    if (!m_options.hintText.isEmpty())
        return m_options.hintText;
    return m_options.label;
}

QWidget *TextFieldWidget::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}

QString TextFieldWidget::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void TextFieldWidget::setEditorHeightCap(int px)
{
    // On a one-line field m_multi is null, the cast gives null and the cap is ignored.
    if (auto *g = qobject_cast<GrowingTextEdit *>(m_multi))
        g->setHeightCap(px);
}

int TextFieldWidget::cursorPosition() const
{
    return m_line ? m_line->cursorPosition() : m_multi->textCursor().position();
}

void TextFieldWidget::setControllerInput(const QString &text)
{
    // While this is set, the multi-line textChanged handler reports nothing and does not filter.
    m_settingText = true;
    if (m_line) {
        m_line->setText(text);
        m_line->setCursorPosition(int(m_line->text().size()));
    } else {
        m_multi->setPlainText(text);
        QTextCursor c = m_multi->textCursor();
        c.movePosition(QTextCursor::End);
        m_multi->setTextCursor(c);
        m_multi->ensureCursorVisible();
    }
    // Read back from the editor because it may hold the text in another form, such as "\n" for
    // "\r\n", and later comparisons use the editor's form.
    m_lastText = this->text();
    m_settingText = false;
    updateHintLook();
    updateFloatingLabel();
}

void TextFieldWidget::onEdited(const QString &text)
{
    // Stored before the handler is called, so a handler that refills the field leaves the refilled
    // text in m_lastText.
    m_lastText = text;
    if (m_options.onValueChanged)
        m_options.onValueChanged(text);
}

void TextFieldWidget::updateHintLook()
{
    // The hint is italic; typed text is not.
    QWidget *ed = editor();
    QFont f = ed->font();
    const bool italic = text().isEmpty();
    // The font is touched only when the style flips, which spares a new layout on each keystroke.
    if (f.italic() != italic) {
        f.setItalic(italic);
        ed->setFont(f);
    }
}

void TextFieldWidget::updateFloatingLabel()
{
    if (!m_floating)
        return;
    // The label shows once there is text or focus; on an empty, unfocused field the placeholder
    // stands in for it. An empty hint text keeps it hidden in both cases.
    const bool floated = !text().isEmpty() || (editor() && editor()->hasFocus());
    const bool show = floated && !m_options.hintText.isEmpty();
    m_floating->setVisible(show);
    m_floating->raise();
    // the outline breaks where the label sits on it
    m_frame->setOutlineGap(show ? m_floating->geometry() : QRect());
}

void TextFieldWidget::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show takes the focus. Showing the field again later leaves the focus where it
    // is.
    if (m_options.autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        editor()->setFocus(Qt::OtherFocusReason);
    }
    updateFloatingLabel();
}

bool TextFieldWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Qt moves the focus before it sends these events, so hasFocus() already gives the new
            // state.
            updateFloatingLabel();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // a read-only secret allows no selection
            if (m_options.readyOnly && m_options.secret)
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
