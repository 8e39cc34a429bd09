#pragma once

#include "core/app/controller.h"

class AppController;

// The root view's controller: creates the application controller and sets the language at start.
class MainController : public Controller
{
    Q_OBJECT
public:
    MainController();

    AppController *appController = nullptr;

    void onInit() override;

private:
    void _onInitState();
};
