/*
 * Wraps a one-line TextFieldWidget in a fixed look with a floating label and a dial-pad icon, and
 * passes both handlers and the text on to it.
 */
#include "ui/widgets/text_input/text_form_field_widget.h"

#include "ui/widgets/text_input/field_frame.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QVBoxLayout>

TextFormFieldWidget::TextFormFieldWidget(
    TextHandler onIconPressed, TextHandler onValueChanged, const QString &text, Options options, QWidget *parent)
    : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(options.margin.value_or(QMargins()));
    TextFieldWidget::Options o;
    // The label goes in as hint text, which makes it both the placeholder and the floating label.
    // Passing it as the field's label would add a separate column on the left.
    o.hintText = options.label.value_or(QString());
    o.isUseLabelText = true;
    o.contentPadding = QMargins(8, 15, 8, 15);
    o.margin = QMargins();
    o.icon = IconGlyph { QStringLiteral("dialpad") };
    o.onIconPressed = std::move(onIconPressed);
    o.onValueChanged = std::move(onValueChanged);
    m_field = new TextFieldWidget(text, std::move(o), this);
    // a grey 1-wide frame, the same while focused
    m_field->frame()->setOutline(true, 1, palette::grey(), palette::grey());
    l->addWidget(m_field, 0, Qt::AlignVCenter);
}

QString TextFormFieldWidget::text() const
{
    return m_field->text();
}
