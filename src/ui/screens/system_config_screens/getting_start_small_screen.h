#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;
class QVBoxLayout;
class LoadingOverlayWidget;
#include "core/controllers/system_config_controllers/system_config_controller.h"
class CircularProgressWidget;

// The phone wizard: one step at a time under a circular progress of the steps, with its title, its
// screen, its buttons and the language buttons. The landing screen covers it while the scan runs.
class GettingStartSmallScreen : public QWidget
{
    Q_OBJECT
public:
    explicit GettingStartSmallScreen(std::function<void(bool)> onFinished, QWidget *parent = nullptr);

    SystemConfigController *controller() const { return m_controller; }
    bool isShowingLanding() const;
    QWidget *stepScreen() const { return m_step; }
    CircularProgressWidget *progress() const { return m_progress; }

private:
    void showPage();
    void redraw();
    void scheduleRedraw();

    QPointer<SystemConfigController> m_controller;
    std::function<void(bool)> m_onFinished;
    bool m_redrawPending = false;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_landing = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_step = nullptr;
    CircularProgressWidget *m_progress = nullptr;
};
