#pragma once

#include <QString>

class QSize;
class QWidget;

// When ORLIX_SCREENSHOT_DIR is set, saves what a test built as <dir>/<name>_large.png (1280 x 800) and
// <dir>/<name>_phone.png (400 x 800): the widget is shown, resized, and its layouts and pending paints
// are let settle before each grab; afterwards it gets its old size back. Does nothing when unset.
// Returns false only when a picture could not be written.
bool saveScreenshots(QWidget *widget, const QString &name);

// The same at one given size, saved as <dir>/<fileName>.png (a long page at its full height).
bool saveScreenshotAt(QWidget *widget, const QString &fileName, const QSize &size);

// The directory named by ORLIX_SCREENSHOT_DIR, or "" when unset.
QString screenshotDir();
