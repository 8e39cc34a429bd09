#pragma once

#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class ButtonWidget;
class DropdownBase;
class LoadingOverlayWidget;
class TextFieldWidget;
class UIPageCenterWidget;
class WindowMenuButtonWidget;

// The page that opens a cashier shift: the branch, outlet, station, cash drawer and who opens it, the
// named shift, a note, and "cancel" / "start shift".
class StartCashierShiftLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StartCashierShiftLargeScreen(QWidget *parent = nullptr);

    StartCashierShiftController *controller() const { return m_controller; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    WindowMenuButtonWidget *windowMenu() const;
    DropdownBase *shiftDropdown() const;
    TextFieldWidget *noteField() const;
    ButtonWidget *startButton() const;
    ButtonWidget *cancelButton() const;
    void rebuild();

private:
    void sync();
    QWidget *buildBody();

    QPointer<StartCashierShiftController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    QPointer<TextFieldWidget> m_note;
    bool m_builtWithShift = false;
    CoalescedCall m_syncCall { this, [this] { sync(); } };
};

// The route of the home screen's "start cashier shift" entry; one layout at every size. Its controller
// lives as long as the route.
class StartCashierShiftScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit StartCashierShiftScreen(QWidget *parent = nullptr);
    ~StartCashierShiftScreen() override;
};
