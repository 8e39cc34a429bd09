#pragma once

#include <QWidget>
#include <functional>

#include "core/controllers/system_config_controllers/system_config_controller.h"

// The parts both wizard layouts share, built anew from the controller's fields on every redraw.
namespace step_content {

// The screen of a step (0 address, 1 outlet and station, 2 verify, 3 done).
QWidget *buildStepScreen(SystemConfigController *controller, int step, bool isStacked);
// The buttons under it: "next"; "back" and "next"; "done", which hands the verdict to onFinished.
QWidget *buildStepButtons(SystemConfigController *controller, int step, std::function<void(bool)> onFinished);
// The language buttons.
QWidget *buildLanguageButtons(SystemConfigController *controller);
// Observables whose change redraws the step (the typed address is not one: its field keeps its text).
QList<QObject *> redrawSources(SystemConfigController *controller);

} // namespace step_content
