#include "ui/app/app_startup.h"

#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/setup_locator.h"
#include "core/constants/app_fonts.h"
#include "core/services/aes_security_service/aes_settings.h"
#include "ui/app/main_app.h"
#include "ui/app/qt_window_manager.h"
#include "ui/app/ui_registrations.h"
#include "ui/screens/auth_screens/auth_screens.h"

#include <QTimer>

AppStartup::AppStartup() = default;

AppStartup::~AppStartup()
{
    m_root.reset();
    if (m_storesOpen)
        LocalStore::closeAll();
}

bool AppStartup::start(const Options &options, QString *error)
{
    // A site may use its own key for the stored station setting; a wrong value must not start a
    // terminal that cannot read its own setting.
    if (!AesSettings::loadFromEnvironment(error))
        return false;

    registerAppFonts();
    registerUiResources();

    setupLocator();

    LocalStore::openAll(LocalStore::defaultFolder(options.dataDir));
    m_storesOpen = true;

    // An unconfigured station starts straight on the setup wizard: its builder must be there first.
    registerAuthScreenBuilders();
    m_root = std::make_unique<MainApp>();
    registerUiRoutes(*m_root->ui());
    m_windowManager = std::make_shared<QtWindowManager>(m_root.get());
    locator().registerInstance<IWindowManager>(m_windowManager);
    locator().registerInstance<IFilePicker>(std::make_shared<QtFilePicker>());

    // Prepared at 1024 x 768, then full screen, shown, focused and resizable once the window exists.
    m_root->resize(1024, 768);
    m_root->show();
    if (!options.windowed) {
        std::shared_ptr<QtWindowManager> windowManager = m_windowManager;
        QTimer::singleShot(0, m_root.get(), [windowManager] {
            windowManager->setFullScreen(true);
            windowManager->show();
            windowManager->focus();
            windowManager->setResizable(true);
        });
    }
    return true;
}
