/*
 * Builds the window and its widget Ui for a test, with routes and port in place before the window
 * is shown.
 */
#include "routed_window.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"

#include <QTest>
#include <QWidget>

bool openRoutedWindow(QWidget *&host, WidgetUi *&ui, const QString &language, QSize size, int snackbarMs)
{
    App::currentLanguage = language;
    // The language is set before the window and Ui are created.
    Language::setCurrent(language);
    host = new QWidget;
    host->resize(size);
    ui = new WidgetUi(host);
    ui->setParent(host);
    if (snackbarMs >= 0)
        ui->setSnackbarDuration(snackbarMs);
    ui_port::install(ui);
    registerUiRoutes(*ui);
    ui->setRoot(new QWidget);
    host->show();
    return QTest::qWaitForWindowExposed(host);
}
