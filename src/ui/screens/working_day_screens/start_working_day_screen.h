#pragma once

#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/period_screens/period_page_widget.h"
#include "ui/screens/period_screens/period_route.h"

#include <QList>
#include <QPointer>

class ButtonWidget;
class TextFieldWidget;

// The page that opens a working day: the branch, outlet, station and who opens it, an opening note, the
// cash float per currency with its total in the main currency, and "cancel" / "start working day".
class StartWorkingDayLargeScreen : public PeriodPage<StartWorkingDayController>
{
    Q_OBJECT
public:
    explicit StartWorkingDayLargeScreen(QWidget *parent = nullptr);

    QList<TextFieldWidget *> amountFields() const { return m_amounts; }
    TextFieldWidget *totalField() const;
    ButtonWidget *startButton() const { return pageButton(QStringLiteral("Start")); }

private:
    // Brings the fields up to the controller without building them again, so typing keeps its place.
    void sync();
    QWidget *buildBody() override;

    QList<TextFieldWidget *> m_amounts;
    QPointer<TextFieldWidget> m_total;
    int m_builtRows = -1;
    CoalescedCall m_syncCall { this, [this] { sync(); } };
};

// The route of the home screen's "start working day" entry.
class StartWorkingDayScreen : public PeriodRoute<StartWorkingDayLargeScreen, StartWorkingDayController>
{
    Q_OBJECT
public:
    explicit StartWorkingDayScreen(QWidget *parent = nullptr);
};
