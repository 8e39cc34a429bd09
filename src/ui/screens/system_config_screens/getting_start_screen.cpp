/*
 * Picks between the wide and the phone wizard through two factories, each holding its own copy of
 * the finish callback, and ties the setup controller's registration to the lifetime of this
 * screen.
 */
#include "ui/screens/system_config_screens/getting_start_screen.h"

#include "core/app/registry.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "ui/screens/system_config_screens/getting_start_small_screen.h"
#include "ui/screens/system_config_screens/stepper_widget.h"

GettingStartScreen::GettingStartScreen(std::function<void(bool)> onFinished, QWidget *parent)
    : BodyResponsiveLayout([onFinished] { return new StepperWidget(Qt::Horizontal, onFinished); },
        [onFinished] { return new GettingStartSmallScreen(onFinished); }, parent)
{
    setObjectName(QStringLiteral("gettingStartScreen"));
    // The scan starts as soon as the wizard is there, whichever layout comes first.
    m_controller = Registry::instance().put<SystemConfigController>();
}

GettingStartScreen::~GettingStartScreen()
{
    // The controller is removed only if the registry still holds this very one; otherwise closing
    // this screen would unregister a controller that has since taken its place.
    if (m_controller && Registry::instance().find<SystemConfigController>() == m_controller)
        Registry::instance().remove<SystemConfigController>();
}
