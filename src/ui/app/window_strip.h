#pragma once

#include <QWidget>

// The window strip of desktop screens on Windows: a drag area for app bars (pan moves the window,
// double tap toggles full screen and maximised) and the minimise and close buttons of the setup
// wizard. On other systems there is no drag area and the buttons are an empty box.

// The drag area, or nullptr where the system has none.
QWidget *moveWindows(QWidget *parent = nullptr);
// The strip with the minimise and close buttons, or an empty box.
QWidget *appWindows(QWidget *parent = nullptr);
