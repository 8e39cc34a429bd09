#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/controllers/system_config_controllers/system_config_controller.h"
class ToggleSwitchWidget;
class TextFieldWidget;
class DropdownBase;

// Step 0: the "mode" switch, then either the servers the scan found or a field for the address.
class FirstStepScreen : public QWidget
{
    Q_OBJECT
public:
    FirstStepScreen(const std::optional<QString> &apiUrl, std::function<void(const QString &)> onChanged,
        QWidget *parent = nullptr);

    ToggleSwitchWidget *modeSwitch() const { return m_switch; }
    TextFieldWidget *addressField() const { return m_field; }
    DropdownBase *serverList() const { return m_list; }

private:
    QPointer<SystemConfigController> m_controller;
    ToggleSwitchWidget *m_switch = nullptr;
    TextFieldWidget *m_field = nullptr;
    DropdownBase *m_list = nullptr;
};
