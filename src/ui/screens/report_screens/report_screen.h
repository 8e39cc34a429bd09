#pragma once

#include "core/controllers/report_controllers/report_controller.h"
#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class BottomTabBarWidget;
class LoadingOverlayWidget;
class PagedListWidget;
class TapSurface;
class TextWidget;
class UIPageCenterWidget;
class QVBoxLayout;

// The report lists page: app bar with the reload action and (on Windows) the window menu, the list of
// the chosen tab in a page 800 wide (framed on a card from a window 800 wide) under the loading
// overlay, and the tab bar of working days and cashier shifts.
class ReportLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ReportLargeScreen(QWidget *parent = nullptr);

    ReportController *controller() const { return m_controller; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    TapSurface *reloadButton() const { return m_reload; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    PagedListWidget *list() const { return m_list; }
    BottomTabBarWidget *tabBar() const { return m_tabs; }
    // The list widget of the tab on show (WorkingDayReportWidget or CashierShiftReportWidget).
    QWidget *reportWidget() const;
    QString title() const;
    bool isFramed() const { return m_framed == 1; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void redrawTab();
    void placePage();

    QPointer<ReportController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    TextWidget *m_title = nullptr;
    TapSurface *m_reload = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_pageHost = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    PagedListWidget *m_list = nullptr;
    BottomTabBarWidget *m_tabs = nullptr;
    int m_framed = -1;
    int m_drawnTab = -1;
};

// The route of the home screen's report entry: the page at every width. What this route brings up, it
// takes down.
class ReportScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit ReportScreen(QWidget *parent = nullptr);
    ~ReportScreen() override;

    ReportLargeScreen *page() const;

private:
    bool m_ownsController = false;
};
