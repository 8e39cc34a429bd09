#pragma once

#include <QObject>

// Base of every controller kept in the Registry.
class Controller : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Controller() override = default;

    // Called once, right after the registry created the controller.
    virtual void onInit() { }
    // Called once, when the registry removes the controller (before it is deleted).
    virtual void onClose() { }
};
