#pragma once

#include "core/controllers/keyboard_controllers/custom_layout_keys.h"
#include "core/controllers/keyboard_controllers/keyboard_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The key rows of the on-screen keyboard, 250 px high: the controller's active layout, or the numeric
// rows. Every key goes to the controller's onKeyPress, except the language key, which this control
// handles itself. Backspace repeats every 250 ms while held.
class KeyboardKeysWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int controlHeight = 250;

    KeyboardKeysWidget(KeyboardController *controller, bool isNumeric, QWidget *parent = nullptr);

    // The button of a key position in the rows as drawn now (nullptr when there is none).
    QPushButton *keyAt(int row, int index) const;
    // The first button of an action key.
    QPushButton *actionKey(KeyboardKey::Action action) const;
    int rowCount() const { return int(m_buttons.size()); }
    int keyCount(int row) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QPushButton *makeKey(const KeyboardKey &key, QWidget *parent);

    QPointer<KeyboardController> m_controller;
    bool m_isNumeric;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_rows;
    QList<QList<QPushButton *>> m_buttons;
    QList<QList<KeyboardKey>> m_keys;
};
