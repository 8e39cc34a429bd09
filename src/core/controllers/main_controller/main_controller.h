#pragma once

#include "core/app/controller.h"

class AppController;

// The root view's controller: creates the application controller, sets the language at start and tells the
// user of a station setting file that could not be read.
class MainController : public Controller
{
    Q_OBJECT
public:
    MainController();

    AppController *appController = nullptr;

    void onInit() override;

private:
    void _onInitState();
    void _onWarnUnreadStores();
};
