#pragma once

#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/period_screens/period_page_widget.h"
#include "ui/screens/period_screens/period_route.h"

#include <QPointer>

class ButtonWidget;
class DropdownBase;
class TextFieldWidget;

// The page that opens a cashier shift: the branch, outlet, station, cash drawer and who opens it, the
// named shift, a note, and "cancel" / "start shift".
class StartCashierShiftLargeScreen : public PeriodPage<StartCashierShiftController>
{
    Q_OBJECT
public:
    explicit StartCashierShiftLargeScreen(QWidget *parent = nullptr);

    DropdownBase *shiftDropdown() const;
    ButtonWidget *startButton() const { return pageButton(QStringLiteral("Start")); }

private:
    void sync();
    QWidget *buildBody() override;

    bool m_builtWithShift = false;
    CoalescedCall m_syncCall { this, [this] { sync(); } };
};

// The route of the home screen's "start cashier shift" entry.
class StartCashierShiftScreen : public PeriodRoute<StartCashierShiftLargeScreen, StartCashierShiftController>
{
    Q_OBJECT
public:
    explicit StartCashierShiftScreen(QWidget *parent = nullptr);
};
