#pragma once

class QWidget;

// Whether a finger at the widget's middle would touch it: it is shown and nothing else (a dialog's or a sheet's
// barrier, a busy page's overlay, a message) lies over it there.
bool isReachable(QWidget *w);

// A finger's tap at the widget's middle, given to the window as a person's tap is: whatever lies there on top takes
// it. False, and no tap, when the widget is not reachable.
bool tapThroughWindow(QWidget *w);
