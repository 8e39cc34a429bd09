#pragma once

#include "ui/widgets/text_input/icon_glyph.h"

#include <QFont>
#include <QMargins>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QAbstractButton;
class FieldFrame;

// The keyboard type a field announces to the system (input-method hints).
enum class TextInputType { Text, Multiline, Number, Phone, Email, Url };

using TextHandler = std::function<void(const QString &)>;

// Named options of TextFieldWidget.
struct TextFieldWidgetOptions
{
    bool autofocus = false;
    QMargins contentPadding { 10, 10, 10, 10 };
    int fontSize = 14;
    QString hintText;
    std::optional<IconGlyph> icon;
    int iconHeight = 30;
    bool isAllowOnlyNumeric = false;
    bool isOutline = true;
    bool isUseLabelText = false;
    QString label;
    int labelFontSize = 14;
    int labelFontWeight = QFont::Normal;
    QMargins margin { 0, 4, 0, 4 };
    std::optional<int> maxLines = 1; // nullopt: no line limit
    TextHandler onIconPressed;
    TextHandler onSubmited;
    TextHandler onValueChanged;
    bool readyOnly = false;
    bool secret = false;
    Qt::Alignment textAlign = Qt::AlignLeft;
    TextInputType textInputType = TextInputType::Text;
};

// A one-line or multi-line field, with an optional label on its left and an optional action icon at its
// end. It keeps no business state: it starts from the text it is given and reports every change.
class TextFieldWidget : public QWidget
{
    Q_OBJECT
public:
    using Options = TextFieldWidgetOptions;

    explicit TextFieldWidget(const QString &text = {}, Options options = {}, QWidget *parent = nullptr);

    QString text() const;
    // Refills the field's own text holder and puts the cursor after the last character. Reports no change.
    void setControllerInput(const QString &text);
    // The hint the field shows while empty: the hint text, else the label.
    QString effectiveHint() const;

    const Options &options() const { return m_options; }
    QLineEdit *lineEdit() const { return m_line; } // one-line fields
    QPlainTextEdit *textEdit() const { return m_multi; } // multi-line fields
    QWidget *editor() const;
    QAbstractButton *iconButton() const { return m_iconButton; }
    QLabel *labelWidget() const { return m_label; }
    QLabel *floatingLabel() const { return m_floating; }
    FieldFrame *frame() const { return m_frame; }
    int cursorPosition() const;
    // Multi-line fields: the most the editor grows to before it scrolls.
    void setEditorHeightCap(int px);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited(const QString &text);
    void updateHintLook();
    void updateFloatingLabel();

    Options m_options;
    FieldFrame *m_frame = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QAbstractButton *m_iconButton = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_floating = nullptr;
    QString m_lastText;
    bool m_settingText = false;
    bool m_autofocusDone = false;
};

// A plain-text editor that grows with its lines, from one up to a limit, and scrolls beyond it.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    GrowingTextEdit(std::optional<int> maxLines, bool enterSubmits, QWidget *parent = nullptr);
    void setVerticalPadding(int top, int bottom);
    // The most it grows to (0: no cap); beyond it the text scrolls.
    void setHeightCap(int px);

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void fitHeight();
    std::optional<int> m_maxLines;
    bool m_enterSubmits;
    int m_padTop = 0;
    int m_padBottom = 0;
    int m_heightCap = 0;
};
