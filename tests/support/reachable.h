#pragma once

class QWidget;

// Whether a finger at the widget's middle would touch it: it is shown and nothing else (a dialog's or a sheet's
// barrier, a busy page's overlay, a message) lies over it there.
bool isReachable(QWidget *w);

// A finger's tap at the widget's middle, given to the window as a person's tap is: whatever lies there on top takes
// it. False, and no tap, when the widget is not reachable.
bool tapThroughWindow(QWidget *w);

// A finger's tap on the window beside the dialog or sheet `layer` (its content), on the barrier around it: above a
// sheet, left or above a dialog. False, and no tap, when no part of the barrier shows beside it.
bool tapBesideThroughWindow(QWidget *layer);

// A finger pressed at the widget's middle, moved down by dy in a few steps and lifted, given to the window.
// False, and no drag, when the widget is not reachable.
bool dragDownThroughWindow(QWidget *w, int dy);

// A key pressed and released on the window of `w`, reaching whatever holds the keys there, as a keyboard's does.
void pressKeyThroughWindow(QWidget *w, int key);
