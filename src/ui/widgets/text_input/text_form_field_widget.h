#pragma once

#include "ui/widgets/text_input/text_field_widget.h"

#include <QWidget>
#include <optional>

// Named options of TextFormFieldWidget.
struct TextFormFieldWidgetOptions
{
    std::optional<QString> label;
    std::optional<QMargins> margin;
};

// A form field with a floating label and a dial-pad button that receives the current text.
class TextFormFieldWidget : public QWidget
{
    Q_OBJECT
public:
    using Options = TextFormFieldWidgetOptions;

    TextFormFieldWidget(TextHandler onIconPressed, TextHandler onValueChanged, const QString &text = {},
        Options options = {}, QWidget *parent = nullptr);

    QString text() const;
    void setControllerInput(const QString &text) { m_field->setControllerInput(text); }
    TextFieldWidget *field() const { return m_field; }
    QLineEdit *lineEdit() const { return m_field->lineEdit(); }
    QAbstractButton *iconButton() const { return m_field->iconButton(); }

private:
    TextFieldWidget *m_field = nullptr;
};
