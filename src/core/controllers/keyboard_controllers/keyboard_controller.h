#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/keyboard_controllers/custom_layout_keys.h"

#include <QString>

// The on-screen keyboard's state while its sheet is open: the text being edited (a copy of the
// caller's), the layout keys and the shift flag. The caller sees the text only when the user accepts.
class KeyboardController : public Controller
{
    Q_OBJECT
public:
    using Controller::Controller;

    Observable<QString> text;
    Observable<CustomLayoutKeys> layoutKeys; // English, Khmer shift off
    Observable<bool> isShift { false };

    void onInit() override { onInitState(); }
    // Shift off, and the Khmer shift flag with it. The language stays as chosen last.
    void onInitState();

    // A key of the keyboard control, text and action keys alike.
    void onKeyPress(const KeyboardKey &key);
    // The control's own language key: next language, then redraw.
    void onSwitchLanguage();
    void onClear() { text = QString(); }
    // Typing on a physical keyboard into the text row.
    void onValueChanged(const QString &value) { text = value; }
    // Both close the sheet; the sheet hands the text to its accept handler.
    void onAcceptPressed();
    void onClosePressed();

    // The rows the control draws.
    const KeyboardLayout &activeLayout(bool isNumeric) const;
};
