#pragma once

#include <QSize>
#include <QString>

class QWidget;
class WidgetUi;

// A shown window of this size holding the widget Ui with every screen's route, installed as the app's Ui port,
// with the app's language set. The Ui is the window's child, so deleting the window ends both. A snackbar shows
// for snackbarMs (a negative value keeps the app's own time). Returns false when the window was never exposed.
bool openRoutedWindow(QWidget *&host, WidgetUi *&ui, const QString &language, QSize size, int snackbarMs = 50);
