#pragma once

#include <QString>
#include <memory>

class MainApp;
class QtWindowManager;

// The terminal's start-up once the command line is read: fonts, services, the station's stores, the root view
// with every screen, and the window manager. main runs it; an end-to-end test runs the same.
class AppStartup
{
public:
    struct Options
    {
        QString dataDir; // "" for the platform's folder
        bool windowed = false; // full screen unless set
    };

    AppStartup();
    ~AppStartup();
    AppStartup(const AppStartup &) = delete;
    AppStartup &operator=(const AppStartup &) = delete;

    // False, with the reason, when the station's key setting cannot be used; nothing has started then.
    bool start(const Options &options, QString *error);
    MainApp *root() const { return m_root.get(); }

private:
    std::unique_ptr<MainApp> m_root;
    std::shared_ptr<QtWindowManager> m_windowManager;
    bool m_storesOpen = false;
};
