/*
 * Builds the interchangeable pieces of a wizard step from the controller's current values. User
 * actions go back to the controller through callbacks, and redrawSources names the observables
 * that tell the wizard when to build the pieces again. The widgets are thus disposable snapshots,
 * and the state that must survive a redraw lives in the controller.
 */
#include "ui/screens/system_config_screens/step_content.h"

#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "ui/screens/system_config_screens/first_step_screen.h"
#include "ui/screens/system_config_screens/second_step_screen.h"
#include "ui/screens/system_config_screens/stepper_button_widget.h"
#include "ui/screens/system_config_screens/third_step_screen.h"
#include "ui/widgets/change_langauge_widget.h"

#include <QHBoxLayout>
#include <QPointer>

namespace step_content {

// The controller must not be null, as its fields are read at once. The screen is returned without
// a parent, so the caller has to place it. A step other than 0, 1 or 2 gives the final screen.
QWidget *buildStepScreen(SystemConfigController *controller, int step, bool isStacked)
{
    // The screens' callbacks can outlive the controller, so they hold a QPointer and do nothing
    // once it is gone.
    QPointer<SystemConfigController> c = controller;
    switch (step) {
    case 0:
        return new FirstStepScreen(c->apiUrl(), [c](const QString &address) {
            if (c)
                c->onApiUrlSelected(address);
        });
    case 1:
        // selectedOutlet is among the redraw sources, so a change to it leads to a new screen
        // listing that outlet's stations.
        return new SecondStepScreen(
            c->businessBranch(), c->selectedOutlet(), c->selectedStation(),
            [c](const OutletModel &o) {
                if (c)
                    c->_onOutletSelecteChanged(o);
            },
            [c](const StationModel &s) {
                if (c)
                    c->_onStationSelecteChanged(s);
            });
    case 2:
        return new ThirdStepScreen(c->businessBranch(), c->selectedOutlet(), c->selectedStation(), isStacked);
    default:
        return new FourthStepScreen;
    }
}

// Stretches on both sides keep the buttons centred. onFinished is not called here but passed to
// onDonePressed, so the controller decides when it runs.
QWidget *buildStepButtons(SystemConfigController *controller, int step, std::function<void(bool)> onFinished)
{
    QPointer<SystemConfigController> c = controller;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("stepButtons"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(5);
    row->addStretch(1);
    const auto next = [c] {
        if (c)
            c->onStepperNext();
    };
    // The first step has nothing before it and the last offers only "done", so neither gets a
    // "back" button.
    if (step == 1 || step == 2) {
        row->addWidget(new StepperButtonWidget(
            [c] {
                if (c)
                    c->onStepperCancel();
            },
            QStringLiteral("back"), true, box));
    }
    if (step < SystemConfigController::kLastStep) {
        row->addWidget(new StepperButtonWidget(next, QStringLiteral("next"), false, box));
    } else {
        row->addWidget(new StepperButtonWidget(
            [c, onFinished] {
                if (c)
                    c->onDonePressed(onFinished);
            },
            QStringLiteral("done"), false, box));
    }
    row->addStretch(1);
    return box;
}

QWidget *buildLanguageButtons(SystemConfigController *controller)
{
    // The application controller is guarded by its own pointer, because the callbacks use it
    // without going through the setup controller.
    QPointer<AppController> app = controller->appController;
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->addWidget(new ChangeLangaugeWidget(
        [app] {
            if (app)
                app->onChangeLanguage(QStringLiteral("kh"));
        },
        [app] {
            if (app)
                app->onChangeLanguage(QStringLiteral("en"));
        },
        box));
    return box;
}

// The list borrows addresses of fields inside both controllers, so it must not be used after
// either is destroyed. The locale is included because captions are translated when the widgets are
// built.
QList<QObject *> redrawSources(SystemConfigController *c)
{
    return { &c->currentStep, &c->businessBranch, &c->selectedOutlet, &c->selectedStation, &c->isScanMode,
        &c->ipAddresses, &c->apiUrl, &c->appController->locale };
}

} // namespace step_content
