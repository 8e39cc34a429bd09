#pragma once

#include "core/controllers/report_controllers/report_detail_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/widgets/text_widget.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class BackAppBarWidget;
class BottomTabBarWidget;
class IndecatorWidget;
class LoadingOverlayWidget;
class TapSurface;
class QVBoxLayout;

// The report's title in the bar: its text is the name and the record's number; where the bar is too narrow it
// shows the name shortened with an ellipsis and the number whole.
class ReportTitleLabel : public TextWidget
{
public:
    explicit ReportTitleLabel(const TextWidget::Style &style, QWidget *parent = nullptr);
    void setTitle(const QString &name, const QString &number);
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_number;
};

// The report detail of one working day or one cashier shift: the title with the tab on show under it,
// print and reload buttons and the window menu (a spinner while busy), the tab's view in a scrolling page
// 800 wide under the loading overlay, and the tab bar (no shift tab in a shift's report). It shows the
// live controller an opener pointed, and takes it down with the last of these screens.
class ReportDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ReportDetailScreen(QWidget *parent = nullptr);
    ~ReportDetailScreen() override;

    // The receipts tab's view comes from elsewhere; without one the tab shows nothing.
    using TabViewFactory = std::function<QWidget *()>;
    static void setReceiptsViewFactory(TabViewFactory factory);

    ReportDetailController *controller() const { return m_controller; }
    QString title() const;
    // The title as the bar can show it.
    QString shownTitle() const;
    QString subtitle() const;
    BackAppBarWidget *appBar() const { return m_appBar; }
    TapSurface *printButton() const { return m_print; }
    TapSurface *reloadButton() const { return m_reload; }
    IndecatorWidget *spinner() const { return m_spinner; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BottomTabBarWidget *tabBar() const { return m_tabs; }
    int tabCount() const { return m_tabCount; }
    // The view of the tab on show (null while the body is hidden).
    QWidget *tabView() const { return m_tabView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redrawBar();
    void redrawTabs();
    void redrawBody();
    QWidget *workingDayDetailWidget();

    QPointer<ReportDetailController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    ReportTitleLabel *m_title = nullptr;
    TextWidget *m_subtitle = nullptr;
    TapSurface *m_print = nullptr;
    TapSurface *m_reload = nullptr;
    IndecatorWidget *m_spinner = nullptr;
    QWidget *m_menu = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_bodyHost = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_tabView;
    QPointer<QWidget> m_watchedWindow;
    QVBoxLayout *m_column = nullptr;
    BottomTabBarWidget *m_tabs = nullptr;
    int m_tabCount = 0;
    QString m_drawnBody;
    CoalescedCall m_redrawBar { this, [this] { redrawBar(); } };
    CoalescedCall m_redrawBody { this, [this] { redrawBody(); } };
};
