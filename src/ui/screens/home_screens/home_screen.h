#pragma once

#include "ui/app/coalesced_call.h"

#include "core/controllers/home_controllers/home_controller.h"
#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class HomeButtonMenuWidget;
class HomeLostConnectionWidget;
class ListTileWidget;
class LoadingOverlayWidget;
class PagedListWidget;
class QMenu;
class SideDrawerOverlay;
class TapSurface;
class TextWidget;

// The side drawer of the home page: the signed-in user, the entries as rows, the powered-by line.
class DrawerMenuWidget : public QWidget
{
    Q_OBJECT
public:
    // closeDrawer closes the drawer this widget sits in.
    DrawerMenuWidget(std::function<void()> closeDrawer, QWidget *parent = nullptr);

    HomeController *controller() const { return m_controller; }
    QList<ListTileWidget *> rows() const { return m_rows; }
    // The row of a label key, or null.
    ListTileWidget *row(const QString &key) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<HomeController> m_controller;
    std::function<void()> m_closeDrawer;
    QList<ListTileWidget *> m_rows;
};

// The home page: app bar with the window menu, the branch header and either the entry tiles or the
// lost-connection notice, over a pull-to-refresh list. It listens to the home controller's status
// loop while it exists.
class HomeSmallScreen : public QWidget
{
    Q_OBJECT
public:
    explicit HomeSmallScreen(QWidget *parent = nullptr);
    ~HomeSmallScreen() override;

    HomeController *controller() const { return m_controller; }
    QString title() const;
    QWidget *menuButton() const { return m_menuButton; }
    TapSurface *photoButton() const { return m_photoButton; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    PagedListWidget *list() const { return m_list; }
    QList<HomeButtonMenuWidget *> tiles() const;
    // The tile of a label key, or null.
    HomeButtonMenuWidget *tile(const QString &key) const;
    HomeLostConnectionWidget *lostConnection() const;
    // The window menu as the photo button opens it (the caller owns it).
    QMenu *buildPopupMenu();
    // Opens the drawer (nothing while the connection is lost).
    DrawerMenuWidget *openDrawer();
    DrawerMenuWidget *drawer() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    void rebuildHeader();
    void rebuildStatus();
    QWidget *buildTiles();
    void onPhotoPressed();

    QPointer<HomeController> m_controller;
    QWidget *m_appBar = nullptr;
    QWidget *m_menuButton = nullptr;
    TextWidget *m_title = nullptr;
    TapSurface *m_photoButton = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    PagedListWidget *m_list = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_headerContent;
    QPointer<QWidget> m_status;
    QPointer<QWidget> m_statusContent;
    QPointer<SideDrawerOverlay> m_drawerOverlay;
    QString m_statusSignature;
    int m_widthClass = -1;
    CoalescedCall m_refreshCall { this, [this] { refresh(); } };
};

// The route shown once a user is signed in: the home page in both layouts.
class HomeScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent = nullptr);
};
