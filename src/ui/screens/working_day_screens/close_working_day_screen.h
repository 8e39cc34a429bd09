#pragma once

#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/period_screens/period_page_widget.h"
#include "ui/screens/period_screens/period_route.h"

#include <QPointer>

class ButtonWidget;
class PeriodFigureWidget;

// The page that closes the working day: the branch, how the day was opened, the orders still pending
// with a way to them, where and by whom it closes with a closing note, and "cancel", "view working day
// report" and "off working day".
class CloseWorkingDayLargeScreen : public PeriodPage<CloseWorkingDayController>
{
    Q_OBJECT
public:
    explicit CloseWorkingDayLargeScreen(QWidget *parent = nullptr);

    // The pending-order block; none while nothing is pending.
    PeriodFigureWidget *pendingOrder() const;
    ButtonWidget *reportButton() const { return pageButton(QStringLiteral("Report")); }
    ButtonWidget *closeButton() const { return pageButton(QStringLiteral("Close")); }

private:
    QWidget *buildBody() override;

    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// The route of the home screen's "close working day" entry.
class CloseWorkingDayScreen : public PeriodRoute<CloseWorkingDayLargeScreen, CloseWorkingDayController>
{
    Q_OBJECT
public:
    explicit CloseWorkingDayScreen(QWidget *parent = nullptr);
};
