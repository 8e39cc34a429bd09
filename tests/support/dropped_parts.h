#pragma once

#include <QStringList>
#include <functional>

class QWidget;

// The parts under `root` (its descendants at the call) destroyed while `act` runs, by class and object name. Qt walks
// lists of a widget's children while it shows, lays out and paints them; a part deleted from a slot that runs there
// may be read after it was freed, inside Qt, where no sanitizer looks. A screen shows a page and redraws it without
// any such deletion: what it replaces goes on a later turn of the event loop.
QStringList partsDestroyedWhile(QWidget *root, const std::function<void()> &act);
