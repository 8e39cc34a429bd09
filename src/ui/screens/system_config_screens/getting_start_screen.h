#pragma once

#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <functional>

#include "core/controllers/system_config_controllers/system_config_controller.h"

// The station setup wizard route: the stepper on large windows, one step at a time on phones. The
// finish callback receives whether the station is now configured. Its controller lives as long as it.
class GettingStartScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit GettingStartScreen(std::function<void(bool)> onFinished, QWidget *parent = nullptr);
    ~GettingStartScreen() override;

    SystemConfigController *controller() const { return m_controller; }

private:
    QPointer<SystemConfigController> m_controller;
};
