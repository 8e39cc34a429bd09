/*
 * Combines an optional label, a framed multi-line editor and an icon button in one row. Edits by
 * the user reach the value handler through the editor's textChanged signal, while
 * setControllerInput() replaces the text without reporting it. The flag m_settingText tells the
 * two apart.
 */
#include "ui/widgets/text_input/text_field_area_widget.h"

#include "ui/widgets/text_input/field_frame.h"
#include "ui/widgets/text_input/icon_box.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

namespace st = text_input_style;

TextFieldAreaWidget::TextFieldAreaWidget(const IconGlyph &icon, TextHandler onIconPressed, TextHandler onValueChanged,
    const QString &text, Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_onValueChanged(std::move(onValueChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_options.margin);
    row->setSpacing(0);
    if (!m_options.label.isEmpty()) {
        m_label = new QLabel(m_options.label, this);
        m_label->setObjectName(QStringLiteral("fieldLabel"));
        m_label->setFont(appFont(14, m_options.labelFontWeight));
        m_label->setWordWrap(true);
        row->addWidget(m_label, 3, Qt::AlignTop);
    }
    auto *frame = new FieldFrame(this);
    frame->setRadius(4);
    frame->setOutline(true, 1, palette::grey(), palette::grey());
    // With a label the width is shared 3 to 7, so 300 px give about 90 to the label and 210 to the
    // frame; without one the frame takes it all.
    row->addWidget(frame, m_options.label.isEmpty() ? 1 : 7);

    auto *inner = new QHBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    m_edit = new QPlainTextEdit(frame);
    m_edit->setObjectName(QStringLiteral("fieldEditor"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setFont(appFont(14));
    m_edit->setMaximumHeight(65);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setInputMethodHints(Qt::ImhMultiLine);
    m_edit->document()->setDocumentMargin(10);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; background: transparent; }"));
    m_edit->setPlaceholderText(m_options.hintText.isEmpty() ? m_options.label : m_options.hintText);
    st::setPlaceholderColor(m_edit, palette::grey400());
    inner->addWidget(m_edit, 1);

    m_button = makeGlyphButton(icon, frame);
    m_button->setObjectName(QStringLiteral("fieldIcon"));
    m_button->setFixedSize(38, 38);
    // The handler gets the text as it is at the time of the click. Without a handler the icon
    // stays visible but cannot be pressed.
    if (onIconPressed)
        connect(m_button, &QAbstractButton::clicked, this, [this, onIconPressed] { onIconPressed(this->text()); });
    else
        m_button->setEnabled(false);
    inner->addWidget(m_button, 0, Qt::AlignTop);

    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        QFont f = m_edit->font();
        // An empty editor shows its placeholder in italics, and the first character typed switches
        // back to upright.
        f.setItalic(m_edit->toPlainText().isEmpty());
        m_edit->setFont(f);
        if (!m_settingText && m_onValueChanged)
            m_onValueChanged(m_edit->toPlainText());
    });
    // Called even for an empty text, since it also sets the first font style. The flag keeps the
    // value handler from being called during construction.
    setControllerInput(text);
}

QString TextFieldAreaWidget::text() const
{
    return m_edit->toPlainText();
}

void TextFieldAreaWidget::setControllerInput(const QString &text)
{
    // textChanged fires inside setPlainText(), so the flag has to be up before that call and down
    // again before the user can type.
    m_settingText = true;
    m_edit->setPlainText(text);
    QTextCursor c = m_edit->textCursor();
    // setPlainText() leaves the cursor at the start; moving it to the end lets typing continue
    // after the text.
    c.movePosition(QTextCursor::End);
    m_edit->setTextCursor(c);
    QFont f = m_edit->font();
    // Set here as well, so that the style does not depend on textChanged having fired.
    f.setItalic(text.isEmpty());
    m_edit->setFont(f);
    m_settingText = false;
}
