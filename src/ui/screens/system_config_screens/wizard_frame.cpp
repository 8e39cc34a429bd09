/*
 * Runs the wizard as two stacked pages, the landing screen and the wizard page, and picks one by
 * whether the scan is running. The constructor prepares the controller, the body and its overlay,
 * then start() receives the page from the subclass and connects the signals. Controller changes go
 * through a coalesced call to redraw(), which throws away the old content and builds header, step
 * and buttons again.
 */
#include "ui/screens/system_config_screens/wizard_frame.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "ui/screens/landing_screen/landing_screen.h"
#include "ui/screens/system_config_screens/step_content.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

WizardFrame::WizardFrame(std::function<void(bool)> onFinished, int bodyMargin, QWidget *parent)
    : QWidget(parent), m_onFinished(std::move(onFinished))
{
    m_controller = Registry::instance().put<SystemConfigController>();
    m_pages = new QStackedLayout(this);
    m_landing = new LandingScreen(this);
    m_pages->addWidget(m_landing);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("wizardBody"));
    // A child widget paints its palette's window colour only with this set.
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, palette::grey50());
    body->setPalette(pal);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(bodyMargin, bodyMargin, bodyMargin, bodyMargin);
    m_body->setSpacing(0);
    m_overlay = new LoadingOverlayWidget(body, m_controller->isLoading());
}

void WizardFrame::start(QWidget *wizardPage)
{
    // This cannot happen in the base constructor, because redraw() calls the subclass's
    // addHeader() and addStepScreen(), which are not reachable until the base is built.
    m_wizard = wizardPage;
    m_pages->addWidget(m_wizard);

    SystemConfigController *c = m_controller;
    connect(&c->appController->isCheckingClientAPI, &ObservableBase::changed, this, &WizardFrame::showPage);
    // The busy state only switches the overlay, with no rebuild of the step under it.
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    for (QObject *o : step_content::redrawSources(c))
        connect(static_cast<ObservableBase *>(o), &ObservableBase::changed, this, &WizardFrame::scheduleRedraw);
    redraw();
    showPage();
}

bool WizardFrame::isShowingLanding() const
{
    return m_pages->currentWidget() == m_landing;
}

void WizardFrame::showPage()
{
    // If the controller is gone the wizard page is shown, not the landing screen.
    const bool scanning = m_controller && m_controller->appController->isCheckingClientAPI();
    m_pages->setCurrentWidget(scanning ? m_landing : m_wizard);
}

void WizardFrame::scheduleRedraw()
{
    // Once, after the change has fully landed (the language switches its tables after the locale).
    m_redrawCall.request();
}

void WizardFrame::redraw()
{
    if (!m_controller)
        return;
    SystemConfigController *c = m_controller;
    const int step = c->currentStep();
    // The old content is hidden at once and deleted later, from the event loop, so it neither
    // shows beside the new one nor vanishes under code still running in it.
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    addHeader(col, step);

    auto *scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    enableDragScroll(scroll);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stepPage"));
    auto *pageCol = new QVBoxLayout(page);
    pageCol->setSpacing(0);
    // The pointer belongs to this content and is replaced by the next redraw, so callers of
    // stepScreen() should ask again and not keep it. The scroll area is new each time as well, so
    // the scroll position starts at the top.
    m_step = addStepScreen(pageCol, step);
    pageCol->addWidget(step_content::buildStepButtons(c, step, m_onFinished));
    pageCol->addStretch(1);
    scroll->setWidget(page);
    col->addWidget(scroll, 1);
    col->addWidget(step_content::buildLanguageButtons(c));
    m_body->addWidget(m_content);
}
