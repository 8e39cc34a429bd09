#include "ui/screens/system_config_screens/getting_start_small_screen.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "ui/screens/landing_screen/landing_screen.h"
#include "ui/screens/system_config_screens/step_content.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

GettingStartSmallScreen::GettingStartSmallScreen(std::function<void(bool)> onFinished, QWidget *parent)
    : QWidget(parent), m_onFinished(std::move(onFinished))
{
    setObjectName(QStringLiteral("gettingStartSmallScreen"));
    m_controller = Registry::instance().put<SystemConfigController>();
    m_pages = new QStackedLayout(this);
    m_landing = new LandingScreen(this);
    m_pages->addWidget(m_landing);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("wizardBody"));
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, palette::grey50());
    body->setPalette(pal);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(10, 10, 10, 10);
    m_body->setSpacing(0);
    m_overlay = new LoadingOverlayWidget(body, m_controller->isLoading(), this);
    m_pages->addWidget(m_overlay);

    SystemConfigController *c = m_controller;
    connect(&c->appController->isCheckingClientAPI, &ObservableBase::changed, this, &GettingStartSmallScreen::showPage);
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    for (QObject *o : step_content::redrawSources(c))
        connect(
            static_cast<ObservableBase *>(o), &ObservableBase::changed, this, &GettingStartSmallScreen::scheduleRedraw);
    redraw();
    showPage();
}

bool GettingStartSmallScreen::isShowingLanding() const
{
    return m_pages->currentWidget() == m_landing;
}

void GettingStartSmallScreen::showPage()
{
    const bool scanning = m_controller && m_controller->appController->isCheckingClientAPI();
    m_pages->setCurrentWidget(scanning ? m_landing : static_cast<QWidget *>(m_overlay));
}

void GettingStartSmallScreen::scheduleRedraw()
{
    // Once, after the change has fully landed (the language switches its tables after the locale).
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        m_redrawPending = false;
        redraw();
    });
}

void GettingStartSmallScreen::redraw()
{
    if (!m_controller)
        return;
    SystemConfigController *c = m_controller;
    const int step = c->currentStep();
    const QStringList keys = SystemConfigController::stepTitleKeys();
    const bool last = step == SystemConfigController::kLastStep;
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The progress of the steps with "n of 4" (a tick on the last) in its middle.
    auto *badge = new QWidget(m_content);
    auto *grid = new QGridLayout(badge);
    grid->setContentsMargins(0, 0, 0, 0);
    m_progress = new CircularProgressWidget(64, 5, last ? successColor() : QColor(0xe9, 0x46, 0x39), badge);
    m_progress->setObjectName(QStringLiteral("stepProgress"));
    m_progress->setTrackColor(QColor(0xdb, 0xdb, 0xdb));
    m_progress->setValue(double(step + 1) / double(keys.size()));
    grid->addWidget(m_progress, 0, 0, Qt::AlignCenter);
    if (last) {
        grid->addWidget(new IconLabel(QStringLiteral("done"), 30, successColor(), badge), 0, 0, Qt::AlignCenter);
    } else {
        TextWidget::Style st;
        st.size = 12;
        st.color = textColor();
        st.alignment = Qt::AlignCenter;
        auto *count = new TextWidget(
            QString::number(step + 1) + QStringLiteral(" of ") + QString::number(keys.size()), st, badge);
        count->setObjectName(QStringLiteral("stepCount"));
        grid->addWidget(count, 0, 0, Qt::AlignCenter);
    }
    col->addWidget(badge, 0, Qt::AlignHCenter);

    TextWidget::Style titleStyle;
    titleStyle.size = 14;
    titleStyle.color = textColor();
    titleStyle.alignment = Qt::AlignCenter;
    auto *title = new TextWidget(translate(keys.value(step)), titleStyle, m_content);
    title->setObjectName(QStringLiteral("stepTitle"));
    col->addWidget(title);
    col->addSpacing(5);
    auto *divider = new QFrame(m_content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(0,0,0,30);"));
    col->addWidget(divider);

    auto *scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    enableDragScroll(scroll);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stepPage"));
    auto *pageCol = new QVBoxLayout(page);
    pageCol->setContentsMargins(0, 10, 0, 0);
    pageCol->setSpacing(0);
    m_step = step_content::buildStepScreen(c, step, true);
    pageCol->addWidget(m_step);
    pageCol->addSpacing(10);
    pageCol->addWidget(step_content::buildStepButtons(c, step, m_onFinished));
    pageCol->addStretch(1);
    scroll->setWidget(page);
    col->addWidget(scroll, 1);
    col->addWidget(step_content::buildLanguageButtons(c));
    m_body->addWidget(m_content);
}
