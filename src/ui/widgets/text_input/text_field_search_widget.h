#pragma once

#include "ui/widgets/text_input/text_field_widget.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class TextEditingController;
class FocusNode;
class FieldFrame;

// Named options of TextFieldSearchWidget.
struct TextFieldSearchWidgetOptions
{
    QColor background = QColor(0xE5, 0x39, 0x35); // red 600
    QColor color = Qt::white;
    TextEditingController *controller = nullptr;
    FocusNode *focusNode = nullptr;
    QColor hintColor = QColor(255, 255, 255, 153);
    std::optional<QString> hintText; // translated "search" and "..." when absent
    bool isDebounce = false;
    TextInputType keyboardType = TextInputType::Text;
    TextHandler onSubmitted;
    QString value;
};

// The search field of the app bars. With isDebounce a burst of typing reports only its last text,
// 500 ms after the last key; the wait goes through the current clock.
class TextFieldSearchWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 500;

    using Options = TextFieldSearchWidgetOptions;

    // icon: a Material Icons ligature name ("" for none); onIconPressed absent: the icon is not tappable.
    TextFieldSearchWidget(const QString &icon, std::function<void()> onIconPressed, TextHandler onChanged,
        Options options = {}, QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *lineEdit() const { return m_edit; }
    // Drawn anew in the place of `previous` (its bar redrawn while the cashier types): carries on with its text,
    // cursor and focus, and reports a text `previous` was still waiting to report.
    void takeOver(const TextFieldSearchWidget &previous);
    QWidget *iconWidget() const { return m_icon; }

private:
    void _onSearchChanged(const QString &text);
    static QCoro::Task<void> reportLater(QPointer<TextFieldSearchWidget> self, quint64 ticket, QString text);

    Options m_options;
    TextHandler m_onChanged;
    FieldFrame *m_frame = nullptr;
    QLineEdit *m_edit = nullptr;
    QWidget *m_icon = nullptr;
    quint64 m_ticket = 0;
    bool m_waiting = false; // typed text not reported yet
};
