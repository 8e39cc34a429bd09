#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/setup_locator.h"
#include "core/constants/app_fonts.h"
#include "core/services/aes_security_service/aes_settings.h"
#include "ui/app/main_app.h"
#include "ui/app/qt_window_manager.h"
#include "ui/app/ui_registrations.h"
#include "ui/screens/auth_screens/auth_screens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QtGlobal>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orlix"));
    QApplication::setOrganizationName(QStringLiteral("Orlix"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orlix front-of-house terminal"));
    parser.addHelpOption();
    QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("Folder of the station's local stores."), QStringLiteral("dir"));
    QCommandLineOption windowed(QStringLiteral("windowed"), QStringLiteral("Start in a window, not full screen."));
    parser.addOption(dataDir);
    parser.addOption(windowed);
    parser.process(app);

    // A site may use its own key for the stored station setting; a wrong value must not start a
    // terminal that cannot read its own setting.
    QString aesError;
    if (!AesSettings::loadFromEnvironment(&aesError)) {
        qCritical("%s", qPrintable(aesError));
        return 2;
    }

    registerAppFonts();
    registerUiResources();

    setupLocator();

    LocalStore::openAll(LocalStore::defaultFolder(parser.value(dataDir)));

    // An unconfigured station starts straight on the setup wizard: its builder must be there first.
    registerAuthScreenBuilders();
    MainApp root;
    registerUiRoutes(*root.ui());
    auto windowManager = std::make_shared<QtWindowManager>(&root);
    locator().registerInstance<IWindowManager>(windowManager);
    locator().registerInstance<IFilePicker>(std::make_shared<QtFilePicker>());

    // Prepared at 1024 x 768, then full screen, shown, focused and resizable once the window exists.
    root.resize(1024, 768);
    root.show();
    if (!parser.isSet(windowed)) {
        QTimer::singleShot(0, &root, [windowManager] {
            windowManager->setFullScreen(true);
            windowManager->show();
            windowManager->focus();
            windowManager->setResizable(true);
        });
    }
    const int rc = app.exec();
    LocalStore::closeAll();
    return rc;
}
