#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;
class QVBoxLayout;
class LoadingOverlayWidget;
#include "core/controllers/system_config_controllers/system_config_controller.h"

// The row of step circles and titles over the large wizard: a step is lit once reached, the last is
// drawn as complete.
class StepperHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    StepperHeaderWidget(const QStringList &titles, int currentStep, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The large wizard: app bar with the window buttons, then under the busy overlay the horizontal
// stepper, the current step with its buttons, and the language buttons. The landing screen covers it
// while the network scan runs.
class StepperWidget : public QWidget
{
    Q_OBJECT
public:
    StepperWidget(Qt::Orientation type, std::function<void(bool)> onFinished, QWidget *parent = nullptr);

    SystemConfigController *controller() const { return m_controller; }
    bool isShowingLanding() const;
    QWidget *stepScreen() const { return m_step; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }

private:
    void showPage();
    void redraw();
    void scheduleRedraw();

    QPointer<SystemConfigController> m_controller;
    std::function<void(bool)> m_onFinished;
    bool m_redrawPending = false;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_landing = nullptr;
    QWidget *m_wizard = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_step = nullptr;
};
