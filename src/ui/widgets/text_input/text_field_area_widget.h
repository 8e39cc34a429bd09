#pragma once

#include "ui/widgets/text_input/icon_glyph.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QWidget>

// Named options of TextFieldAreaWidget.
struct TextFieldAreaWidgetOptions
{
    QString hintText;
    QString label;
    int labelFontWeight = QFont::Normal;
    QMargins margin { 4, 4, 4, 4 };
};

// A framed note area: a multi-line text that scrolls within 65 px, with an icon button at its top
// right that receives the current text.
class TextFieldAreaWidget : public QWidget
{
    Q_OBJECT
public:
    using Options = TextFieldAreaWidgetOptions;

    TextFieldAreaWidget(const IconGlyph &icon, TextHandler onIconPressed, TextHandler onValueChanged,
        const QString &text = {}, Options options = {}, QWidget *parent = nullptr);

    QString text() const;
    void setControllerInput(const QString &text);
    QPlainTextEdit *textEdit() const { return m_edit; }
    QAbstractButton *iconButton() const { return m_button; }
    QLabel *labelWidget() const { return m_label; }

private:
    Options m_options;
    TextHandler m_onValueChanged;
    QPlainTextEdit *m_edit = nullptr;
    QAbstractButton *m_button = nullptr;
    QLabel *m_label = nullptr;
    bool m_settingText = false;
};
