#pragma once

#include "core/controllers/keyboard_controllers/keyboard_controller.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class ButtonWidget;
class KeyboardKeysWidget;
class TextFieldWidget;

// The on-screen keyboard sheet: a white area 380 px high with the text row, the key rows and the
// close / accept buttons. It edits a copy of the text and hands the result to the accept handler only
// when the user accepts.
class KeyboardWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sheetHeight = 380;
    static constexpr int maxWidthNumeric = 820;
    static constexpr int maxWidthText = 1280;

    KeyboardWidget(const QString &title, std::function<void(const QString &)> onAccept, const QString &text = {},
        bool isNumeric = false, bool readOnly = false, QWidget *parent = nullptr);

    KeyboardController *controller() const { return m_controller; }
    TextFieldWidget *textField() const { return m_field; }
    KeyboardKeysWidget *keys() const { return m_keys; }
    QAbstractButton *clearButton() const { return m_clear; }
    ButtonWidget *closeButton() const { return m_close; }
    ButtonWidget *acceptButton() const { return m_accept; }
    QWidget *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAccept();

    QPointer<KeyboardController> m_controller;
    std::function<void(const QString &)> m_onAccept;
    TextFieldWidget *m_field = nullptr;
    KeyboardKeysWidget *m_keys = nullptr;
    QAbstractButton *m_clear = nullptr;
    ButtonWidget *m_close = nullptr;
    ButtonWidget *m_accept = nullptr;
    QWidget *m_panel = nullptr;
    QPointer<QWidget> m_barrier;
};
