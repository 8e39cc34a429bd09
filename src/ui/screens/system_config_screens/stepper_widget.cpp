#include "ui/screens/system_config_screens/stepper_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "ui/app/window_strip.h"
#include "ui/screens/auth_screens/app_bar_frame.h"
#include "ui/screens/landing_screen/landing_screen.h"
#include "ui/screens/system_config_screens/step_content.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kActive(0xF4, 0x43, 0x36);
const QColor kInactive(0, 0, 0, 97);
constexpr int kCircle = 24;
} // namespace

StepperHeaderWidget::StepperHeaderWidget(const QStringList &titles, int currentStep, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepperHeader"));
    setFixedHeight(72);
    setProperty("currentStep", currentStep);
    setProperty("titles", titles);
}

void StepperHeaderWidget::paintEvent(QPaintEvent *)
{
    const QStringList titles = property("titles").toStringList();
    const int current = property("currentStep").toInt();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 30));
    if (titles.isEmpty())
        return;

    const QFont titleFont = appFont(14);
    const QFontMetrics fm(titleFont);
    // Each step takes its circle and title; lines share what is left.
    int used = 0;
    for (const QString &t : titles)
        used += kCircle + 8 + fm.horizontalAdvance(t);
    const int margin = 24;
    const int lineSpace = std::max(0, width() - 2 * margin - used) / std::max<qsizetype>(1, titles.size() - 1);
    const int cy = height() / 2;
    int x = margin;
    for (int i = 0; i < titles.size(); ++i) {
        const bool active = i <= current;
        const bool complete = i == titles.size() - 1;
        const QRectF circle(x, cy - kCircle / 2.0, kCircle, kCircle);
        p.setPen(Qt::NoPen);
        p.setBrush(active ? kActive : kInactive);
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        if (complete) {
            p.setFont(iconFont(18));
            p.drawText(circle, Qt::AlignCenter, QStringLiteral("check"));
        } else {
            p.setFont(appFont(12));
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        }
        x += kCircle + 8;
        p.setFont(titleFont);
        p.setPen(palette::black87());
        const int w = fm.horizontalAdvance(titles[i]);
        p.drawText(QRect(x, 0, w + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, titles[i]);
        x += w;
        if (i + 1 < titles.size()) {
            p.fillRect(QRectF(x + 8, cy, std::max(0, lineSpace - 16), 1), palette::grey400());
            x += lineSpace;
        }
    }
}

StepperWidget::StepperWidget(Qt::Orientation type, std::function<void(bool)> onFinished, QWidget *parent)
    : QWidget(parent), m_onFinished(std::move(onFinished))
{
    Q_UNUSED(type) // the large layout is always horizontal
    setObjectName(QStringLiteral("stepperWidget"));
    m_controller = Registry::instance().put<SystemConfigController>();
    m_pages = new QStackedLayout(this);
    m_landing = new LandingScreen(this);
    m_pages->addWidget(m_landing);

    m_wizard = new QWidget(this);
    auto *col = new QVBoxLayout(m_wizard);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = 14;
    st.color = Qt::white;
    auto *title = new TextWidget(translate(QStringLiteral("system_config")), st);
    title->setObjectName(QStringLiteral("appBarTitle"));
    col->addWidget(new AppBarFrame(title, { appWindows() }, m_wizard));
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("wizardBody"));
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, palette::grey50());
    body->setPalette(pal);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_overlay = new LoadingOverlayWidget(body, m_controller->isLoading());
    col->addWidget(m_overlay, 1);
    m_pages->addWidget(m_wizard);

    SystemConfigController *c = m_controller;
    connect(&c->appController->isCheckingClientAPI, &ObservableBase::changed, this, &StepperWidget::showPage);
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    for (QObject *o : step_content::redrawSources(c))
        connect(static_cast<ObservableBase *>(o), &ObservableBase::changed, this, &StepperWidget::scheduleRedraw);
    // The app bar's title follows the language too.
    connect(
        &c->appController->locale, &ObservableBase::changed, title,
        [title] { title->setText(translate(QStringLiteral("system_config"))); }, Qt::QueuedConnection);
    redraw();
    showPage();
}

bool StepperWidget::isShowingLanding() const
{
    return m_pages->currentWidget() == m_landing;
}

void StepperWidget::showPage()
{
    const bool scanning = m_controller && m_controller->appController->isCheckingClientAPI();
    m_pages->setCurrentWidget(scanning ? m_landing : m_wizard);
}

void StepperWidget::scheduleRedraw()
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

void StepperWidget::redraw()
{
    if (!m_controller)
        return;
    SystemConfigController *c = m_controller;
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QStringList titles;
    for (const QString &key : SystemConfigController::stepTitleKeys())
        titles.append(translate(key));
    col->addWidget(new StepperHeaderWidget(titles, c->currentStep(), m_content));

    auto *scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    enableDragScroll(scroll);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stepPage"));
    auto *pageCol = new QVBoxLayout(page);
    pageCol->setContentsMargins(24, 24, 24, 24);
    pageCol->setSpacing(0);
    m_step = step_content::buildStepScreen(c, c->currentStep(), false);
    m_step->setMaximumWidth(640);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(m_step, 10);
    centred->addStretch(1);
    pageCol->addLayout(centred);
    pageCol->addWidget(step_content::buildStepButtons(c, c->currentStep(), m_onFinished));
    pageCol->addStretch(1);
    scroll->setWidget(page);
    col->addWidget(scroll, 1);
    col->addWidget(step_content::buildLanguageButtons(c));
    m_body->addWidget(m_content);
}
