#pragma once

#include "core/controllers/widget_controllers/number_input_controller.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class KeypadButtonWidget;
class TextFieldWidget;

// The number pad that fills the number dialog: a read-only display whose icon clears the entry, the
// digit keys "1".."9", "00", "0", "." and the cancel / accept keys.
class NumberInputModalWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int keyHeight = 55;

    NumberInputModalWidget(std::function<void(double)> onAccept, const QString &preset, bool isUseGetBack = false,
        QWidget *parent = nullptr);

    NumberInputController *controller() const { return m_controller; }
    TextFieldWidget *display() const { return m_display; }
    KeypadButtonWidget *key(const QString &text) const;
    KeypadButtonWidget *cancelButton() const { return m_cancel; }
    KeypadButtonWidget *acceptButton() const { return m_accept; }

private:
    QPointer<NumberInputController> m_controller;
    std::function<void(double)> m_onAccept;
    bool m_isUseGetBack;
    TextFieldWidget *m_display = nullptr;
    QList<KeypadButtonWidget *> m_keys;
    KeypadButtonWidget *m_cancel = nullptr;
    KeypadButtonWidget *m_accept = nullptr;
};
