#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/controllers/system_config_controllers/system_config_controller.h"

class QStackedLayout;
class QVBoxLayout;
class LoadingOverlayWidget;

// What both wizard layouts share: the landing screen that covers the wizard while the network scan
// runs, the busy overlay over the wizard's body, and the body drawn anew from the controller's fields
// (a header, the scrolled step with its buttons, the language buttons). Each layout adds its own header
// and places the step screen.
class WizardFrame : public QWidget
{
    Q_OBJECT
public:
    SystemConfigController *controller() const { return m_controller; }
    bool isShowingLanding() const;
    QWidget *stepScreen() const { return m_step; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }

protected:
    // bodyMargin: the space around the body under the overlay.
    WizardFrame(std::function<void(bool)> onFinished, int bodyMargin, QWidget *parent);

    // Puts the wizard page (which holds overlay()) beside the landing screen, follows the controller and
    // draws the current step. The subclass calls it last in its constructor, once its own parts exist.
    void start(QWidget *wizardPage);

    // What stands over the step, added to the body's column.
    virtual void addHeader(QVBoxLayout *column, int step) = 0;
    // Builds the step's screen into the scrolled page (its margins too) and returns it.
    virtual QWidget *addStepScreen(QVBoxLayout *page, int step) = 0;

private:
    void showPage();
    void redraw();
    void scheduleRedraw();

    QPointer<SystemConfigController> m_controller;
    std::function<void(bool)> m_onFinished;
    CoalescedCall m_redrawCall { this, [this] { redraw(); } };
    QStackedLayout *m_pages = nullptr;
    QWidget *m_landing = nullptr;
    QWidget *m_wizard = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_step = nullptr;
};
