/*
 * Supplies the phone-specific parts of the WizardFrame: a header with a progress ring and title,
 * and a page holding the step's screen. The screen itself comes from step_content, which the wide
 * layout uses as well, so only the arrangement differs here.
 */
#include "ui/screens/system_config_screens/getting_start_small_screen.h"

#include "core/constants/app_colors.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "ui/screens/system_config_screens/step_content.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

// start() is called from this constructor and not left to the base one, during which virtual calls
// would not yet reach the overrides below.
GettingStartSmallScreen::GettingStartSmallScreen(std::function<void(bool)> onFinished, QWidget *parent)
    : WizardFrame(std::move(onFinished), 10, parent)
{
    setObjectName(QStringLiteral("gettingStartSmallScreen"));
    // No app bar: the overlay is the whole wizard page.
    start(overlay());
}

void GettingStartSmallScreen::addHeader(QVBoxLayout *column, int step)
{
    // The new widgets are parented to the widget that owns the column, so they are destroyed
    // together with it.
    QWidget *content = column->parentWidget();
    const QStringList keys = SystemConfigController::stepTitleKeys();
    const bool last = step == SystemConfigController::kLastStep;

    // The progress of the steps with "n of 4" (a tick on the last) in its middle.
    auto *badge = new QWidget(content);
    auto *grid = new QGridLayout(badge);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each call makes a new ring and points m_progress at it, so progress() returns the one from
    // the latest header.
    m_progress = new CircularProgressWidget(64, 5, last ? successColor() : QColor(0xe9, 0x46, 0x39), badge);
    m_progress->setObjectName(QStringLiteral("stepProgress"));
    m_progress->setTrackColor(QColor(0xdb, 0xdb, 0xdb));
    // Steps count from 0, so one is added: with four titles step 0 fills 0.25 of the ring and step
    // 3 fills it completely.
    m_progress->setValue(double(step + 1) / double(keys.size()));
    grid->addWidget(m_progress, 0, 0, Qt::AlignCenter);
    if (last) {
        // The tick or the count shares grid cell 0,0 with the ring, and being created later it is
        // drawn on top of it.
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
    column->addWidget(badge, 0, Qt::AlignHCenter);

    TextWidget::Style titleStyle;
    titleStyle.size = 14;
    titleStyle.color = textColor();
    titleStyle.alignment = Qt::AlignCenter;
    // value() gives an empty key for a step outside the list, where operator[] would be an invalid
    // access.
    auto *title = new TextWidget(translate(keys.value(step)), titleStyle, content);
    title->setObjectName(QStringLiteral("stepTitle"));
    column->addWidget(title);
    column->addSpacing(5);
    auto *divider = new QFrame(content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(0,0,0,30);"));
    column->addWidget(divider);
}

// Returns the step's screen itself, not the page around it. The final true asks for the stacked
// form, which affects only step 2.
QWidget *GettingStartSmallScreen::addStepScreen(QVBoxLayout *page, int step)
{
    page->setContentsMargins(0, 10, 0, 0);
    QWidget *screen = step_content::buildStepScreen(controller(), step, true);
    page->addWidget(screen);
    page->addSpacing(10);
    return screen;
}
