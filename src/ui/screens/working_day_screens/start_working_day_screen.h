#pragma once

#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/layouts/responsive_layout.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class ButtonWidget;
class LoadingOverlayWidget;
class TextFieldWidget;
class TextWidget;
class UIPageCenterWidget;
class WindowMenuButtonWidget;

// The page that opens a working day: the branch, outlet, station and who opens it, an opening note, the
// cash float per currency with its total in the main currency, and "cancel" / "start working day".
class StartWorkingDayLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StartWorkingDayLargeScreen(QWidget *parent = nullptr);

    StartWorkingDayController *controller() const { return m_controller; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    WindowMenuButtonWidget *windowMenu() const;
    QList<TextFieldWidget *> amountFields() const { return m_amounts; }
    TextFieldWidget *noteField() const;
    TextFieldWidget *totalField() const;
    ButtonWidget *startButton() const;
    ButtonWidget *cancelButton() const;
    // Builds the page again from the controller now (tests; the page follows it by itself).
    void rebuild();

private:
    // Brings the fields up to the controller without building them again, so typing keeps its place.
    void sync();
    QWidget *buildBody();

    QPointer<StartWorkingDayController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    QList<TextFieldWidget *> m_amounts;
    QPointer<TextFieldWidget> m_note;
    QPointer<TextFieldWidget> m_total;
    int m_builtRows = -1;
    CoalescedCall m_syncCall { this, [this] { sync(); } };
};

// The route of the home screen's "start working day" entry; one layout at every size. Its controller
// lives as long as the route.
class StartWorkingDayScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit StartWorkingDayScreen(QWidget *parent = nullptr);
    ~StartWorkingDayScreen() override;
};
