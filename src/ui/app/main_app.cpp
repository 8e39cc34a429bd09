/*
 * Shows the one top-level screen that the app controller's flags call for. A flag change requests
 * a coalesced select(), which works out the wanted screen and replaces the root only when it
 * differs from the current one. The setup screen reports back through onSetupFinished, which
 * changes flags rather than screens, so that switch takes the same path. Builders come from a
 * shared table, to be filled before construction because the constructor selects at once.
 */
#include "ui/app/main_app.h"

#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/main_controller/main_controller.h"
#include "ui/app/widget_ui.h"
#include "ui/layouts/responsive_layout.h"
#include "ui/screens/landing_screen/landing_screen.h"

#include <QLabel>

namespace {
QWidget *placeholder(const QString &name)
{
    auto *label = new QLabel(name);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// Handed out by mutable reference so that builders can be replaced; a replacement takes effect the
// next time its screen is built.
MainApp::Screens &MainApp::screens()
{
    static Screens s {
        [] { return new LandingScreen; },
        [](std::function<void(bool)>) { return placeholder(QStringLiteral("setupScreen")); },
        [] { return placeholder(QStringLiteral("loginScreen")); },
        [] { return placeholder(QStringLiteral("homeScreen")); },
    };
    return s;
}

MainApp::MainApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainApp"));
    setWindowTitle(QStringLiteral("Orlix"));
    m_ui = new WidgetUi(this);
    ui_port::install(m_ui);

    m_mainController = Registry::instance().put<MainController>();
    m_appController = m_mainController->appController;
    for (ObservableBase *flag : { static_cast<ObservableBase *>(&m_appController->isLoading),
             static_cast<ObservableBase *>(&m_appController->isConfigured),
             static_cast<ObservableBase *>(&m_appController->isLoggedIn) }) {
        connect(flag, &ObservableBase::changed, this, &MainApp::scheduleSelect);
    }
    select();
}

MainApp::~MainApp()
{
    // A port installed since by someone else is left in place.
    if (ui_port::isInstalled() && &ui_port::get() == m_ui)
        ui_port::install(nullptr);
    delete m_ui;
}

void MainApp::scheduleSelect()
{
    // Flags often change twice in one step (cleared, then set again); the screen follows where
    // they end up, once.
    m_selectCall.request();
}

void MainApp::select()
{
    if (!m_appController)
        return;
    Top next;
    // Loading outranks the other flags: loading, configured and logged in together still give
    // Landing.
    if (m_appController->isLoading())
        next = Top::Landing;
    else if (m_appController->isConfigured())
        next = m_appController->isLoggedIn() ? Top::Home : Top::Login;
    else
        next = Top::Setup;
    // A burst that ends where it began keeps the current screen and its state.
    if (next == m_top)
        return;
    m_top = next;

    QWidget *screen = nullptr;
    switch (next) {
    case Top::Landing:
        screen = new BlankLayout(screens().landing());
        break;
    case Top::Setup: {
        // The callback may run after this widget is gone, hence the guarded pointer.
        QPointer<MainApp> self(this);
        screen = new BlankLayout(screens().setup([self](bool configured) {
            if (self)
                self->onSetupFinished(configured);
        }));
        break;
    }
    case Top::Login:
        screen = new BlankLayout(screens().login());
        break;
    case Top::Home:
        screen = screens().home();
        break;
    case Top::None:
        break;
    }
    m_ui->setRoot(screen);
}

QCoro::Task<void> MainApp::onSetupFinished(bool configured)
{
    // After the co_await only this guarded local is used, never a member, since the widget may be
    // destroyed meanwhile.
    QPointer<AppController> app = m_appController;
    if (!app)
        co_return;
    app->isLoading = true;
    co_await app->onInitAsync();
    if (app)
        app->isConfigured = configured;
}
