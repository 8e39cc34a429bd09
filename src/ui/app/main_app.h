#pragma once

#include "ui/app/coalesced_call.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/main_controller/main_controller.h"

class WidgetUi;

// The root view: picks the top-level screen from the application controller's flags (landing while
// busy, setup wizard while not configured, sign-in while nobody is signed in, home otherwise).
class MainApp : public QWidget
{
    Q_OBJECT
public:
    enum class Top { None, Landing, Setup, Login, Home };

    // Builders of the top-level screens; the finish callback of the setup wizard takes its verdict.
    struct Screens
    {
        std::function<QWidget *()> landing;
        std::function<QWidget *(std::function<void(bool)> onFinish)> setup;
        std::function<QWidget *()> login;
        std::function<QWidget *()> home;
    };
    static Screens &screens();

    explicit MainApp(QWidget *parent = nullptr);
    ~MainApp() override;

    WidgetUi *ui() const { return m_ui; }
    AppController *appController() const { return m_appController; }
    Top currentTop() const { return m_top; }

    // The setup wizard's finish: landing, the start-up check again, then the wizard's verdict.
    QCoro::Task<void> onSetupFinished(bool configured);

private:
    void scheduleSelect();
    void select();

    WidgetUi *m_ui = nullptr;
    QPointer<MainController> m_mainController;
    QPointer<AppController> m_appController;
    Top m_top = Top::None;
    CoalescedCall m_selectCall { this, [this] { select(); } };
};
