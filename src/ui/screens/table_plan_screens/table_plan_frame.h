#pragma once

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class LoadingOverlayWidget;
class QHBoxLayout;
class QMenu;
class SideDrawerOverlay;
class TablePlanEndDrawerWidget;
class TapSurface;
class TextWidget;

// What the two plan layouts share: the page frame with its app bar (back, title, actions, the window
// menu on Windows), the end drawer of dining options, the busy overlay over the body, and the
// subscription to the once-a-second bill loop. The body is rebuilt when the plan changes mode and
// brought up to date on every pass of the loop; each layout draws its own table layout.
class TablePlanFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TablePlanFrame(bool isLarge, QWidget *parent = nullptr);
    ~TablePlanFrame() override;

    TablePlanController *controller() const { return m_controller; }
    bool isLarge() const { return m_large; }
    QString title() const;
    TapSurface *backButton() const { return m_back; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    // The body shown now (pending view, delivery list or table layout).
    QWidget *body() const { return m_body; }
    bool isSubscribed() const { return m_subscribed; }

    TablePlanEndDrawerWidget *openEndDrawer();
    TablePlanEndDrawerWidget *endDrawer() const;
    void closeEndDrawer();
    QMenu *buildPopupMenu();

protected:
    enum class Mode { Pending, Delivery, Tables };
    Mode mode() const;
    // The layout's table view, built anew when the mode or the rooms change.
    virtual QWidget *buildTableLayout() = 0;
    // Brings the table view up to date with the controller's bills and tables.
    virtual void updateTableLayout() = 0;
    // Whether this layout polls the bills in the current state.
    virtual bool wantsBills() const { return true; }
    // The app-bar actions of this layout.
    virtual void fillActions(QHBoxLayout *row) = 0;
    void rebuildActions();
    void scheduleRebuild();

private:
    void rebuild();
    void refresh();
    void subscribe();
    // A text that changes whenever what the bill lists show changes.
    QString listSignature() const;

    QPointer<TablePlanController> m_controller;
    bool m_large;
    TextWidget *m_title = nullptr;
    TapSurface *m_back = nullptr;
    QWidget *m_actions = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_holder = nullptr;
    QPointer<QWidget> m_body;
    QPointer<SideDrawerOverlay> m_drawer;
    QString m_bodyKey;
    QString m_listSignature;
    bool m_subscribed = false;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
    CoalescedCall m_refreshCall { this, [this] { refresh(); } };
};
