/*
 * Provides the wide form of the wizard: an app bar, a painted row of numbered steps and the
 * current step's screen centred below. StepperWidget fills the hooks of WizardFrame, and its
 * addHeader makes a fresh StepperHeaderWidget for the step it is given. The header has no child
 * widgets; it works out its whole layout on each paint from the titles and the step stored in its
 * properties.
 */
#include "ui/screens/system_config_screens/stepper_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "ui/app/window_strip.h"
#include "ui/screens/auth_screens/app_bar_frame.h"
#include "ui/screens/system_config_screens/step_content.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor kActive(0xF4, 0x43, 0x36);
// Black at an alpha of 97 out of 255, about 38 percent.
const QColor kInactive(0, 0, 0, 97);
constexpr int kCircle = 24;
} // namespace

// The inputs are kept as dynamic properties, which paintEvent reads back. Setting one later does
// not repaint the widget by itself, so an update() would be needed.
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
    // Adds up the fixed part of the row: a circle, a gap of 8 and the title's width for each step.
    // It must match the advances of x in the loop below, or the row would miss the right margin.
    for (const QString &t : titles)
        used += kCircle + 8 + fm.horizontalAdvance(t);
    const int margin = 24;
    // Four titles of 100 in a width of 1000 use 528; less two margins of 24 that leaves 424, so
    // each of the three lines gets 141. The outer max keeps a narrow window from giving a negative
    // space, and the inner one avoids dividing by zero for a single title.
    const int lineSpace = std::max(0, width() - 2 * margin - used) / std::max<qsizetype>(1, titles.size() - 1);
    const int cy = height() / 2;
    int x = margin;
    for (int i = 0; i < titles.size(); ++i) {
        // Steps already passed are coloured like the current one.
        const bool active = i <= current;
        // This depends on position only: the last step shows a tick instead of its number even
        // before it is reached.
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
        // The extra 2 only widens the box the text is drawn in; x advances by w, the width counted
        // in used.
        p.drawText(QRect(x, 0, w + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, titles[i]);
        x += w;
        if (i + 1 < titles.size()) {
            // The line keeps 8 clear at both ends, so a space of 141 draws 125. At 16 or less
            // nothing is drawn, but x still moves by the full space.
            p.fillRect(QRectF(x + 8, cy, std::max(0, lineSpace - 16), 1), palette::grey400());
            x += lineSpace;
        }
    }
}

// The overlay sits below the app bar in the column, so the bar stays outside it. The title is also
// the context object of the locale connection, so the connection ends with the title and the
// captured pointer is not used after that. Being queued, the new text is set from the event loop,
// after the code that changed the locale has returned.
StepperWidget::StepperWidget(Qt::Orientation type, std::function<void(bool)> onFinished, QWidget *parent)
    : WizardFrame(std::move(onFinished), 0, parent)
{
    Q_UNUSED(type) // the large layout is always horizontal
    setObjectName(QStringLiteral("stepperWidget"));
    auto *wizard = new QWidget(this);
    auto *col = new QVBoxLayout(wizard);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = 14;
    st.color = Qt::white;
    auto *title = new TextWidget(translate(QStringLiteral("system_config")), st);
    title->setObjectName(QStringLiteral("appBarTitle"));
    col->addWidget(new AppBarFrame(title, { appWindows() }, wizard));
    col->addWidget(overlay(), 1);
    start(wizard);

    // The app bar's title follows the language too.
    connect(
        &controller()->appController->locale, &ObservableBase::changed, title,
        [title] { title->setText(translate(QStringLiteral("system_config"))); }, Qt::QueuedConnection);
}

void StepperWidget::addHeader(QVBoxLayout *column, int step)
{
    // Titles are translated on each call, so a header rebuilt after a language change shows the
    // new language.
    QStringList titles;
    for (const QString &key : SystemConfigController::stepTitleKeys())
        titles.append(translate(key));
    column->addWidget(new StepperHeaderWidget(titles, step, column->parentWidget()));
}

QWidget *StepperWidget::addStepScreen(QVBoxLayout *page, int step)
{
    page->setContentsMargins(24, 24, 24, 24);
    QWidget *screen = step_content::buildStepScreen(controller(), step, false);
    // The screen gets ten parts of the width against one on either side, up to 640. A page 600
    // wide has 552 inside its margins and gives the screen about 460; on a much wider page the cap
    // applies and the stretches take the rest.
    screen->setMaximumWidth(640);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(screen, 10);
    centred->addStretch(1);
    page->addLayout(centred);
    return screen;
}
