#pragma once

#include "ui/app/coalesced_call.h"

#include "core/controllers/setting_controllers/setting_controller.h"
#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <QWidget>

class LoadingOverlayWidget;
class QCheckBox;
class TextFieldWidget;
class ButtonWidget;
class UIPageCenterWidget;
class DropdownBase;

// The station settings page: one layout for every window size, redrawn from its controller.
class SettingLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettingLargeScreen(QWidget *parent = nullptr);

    SettingController *controller() const { return m_controller; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    QCheckBox *printOnLocalBox() const;
    TextFieldWidget *pathField() const;
    TextFieldWidget *heightField() const;
    DropdownBase *printerDropdown() const;
    DropdownBase *deviceDropdown() const;
    DropdownBase *menuDropdown() const;
    DropdownBase *priceRuleDropdown() const;
    ButtonWidget *pairButton() const;
    ButtonWidget *saveButton() const;
    ButtonWidget *cancelButton() const;
    // Redraws now instead of on the next turn of the event loop (tests).
    void rebuild();

private:
    void scheduleRebuild();
    QWidget *buildBody();

    QPointer<SettingController> m_controller;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The route opened by the home screen's setting entry. Its controller lives as long as the route.
class SettingScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit SettingScreen(QWidget *parent = nullptr);
    ~SettingScreen() override;
};
