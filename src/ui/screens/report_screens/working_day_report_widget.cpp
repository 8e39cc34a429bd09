/*
 * Turns a list of working days into a column of tappable rows, or an empty notice when there are
 * none. Two helpers translate a day into the content of a wide or a compact row, and the two row
 * classes only pass that content to their base. List changes, resizes and show events all end in
 * one redraw, which remembers the width class it last drew and does nothing while that stays the
 * same. The list is held by reference, so it must outlive the widget.
 */
#include "ui/screens/report_screens/working_day_report_widget.h"

#include "core/app/app.h"
#include "core/controllers/report_controllers/report_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/empty_content_widget.h"

#include <QLocale>
#include <QVBoxLayout>

namespace {

// The current time stands in for a missing creation date only in the circle; the opened and closed
// lines get the optional dates as they are.
ReportRowWidget::Content wideContent(const WorkingDayModel &day)
{
    ReportRowWidget::Content c;
    const DateTime created = day.created_date.value_or(clock_source::now());
    // The C locale keeps the letter English whatever the app language: a day created on a
    // Wednesday gives "Wed" and so "W".
    c.circleText = QLocale::c().toString(created.toQDateTime(), QStringLiteral("ddd")).left(1);
    c.number = QStringLiteral("# ") + day.working_day_number.value_or(QString());
    c.isClosed = day.is_closed.value_or(false);
    c.lines = report_list::byOnLines(day.created_by, day.created_date, day.closed_by, day.closed_date, c.isClosed);
    c.endLines = { App::dateFormat(day.working_date),
        translate(QStringLiteral("total_shift")) + QStringLiteral(" : ")
            + QString::number(day.total_cashier_shifts.value_or(0)) };
    c.wide = true;
    c.divider = true;
    return c;
}

ReportRowWidget::Content smallContent(const WorkingDayModel &day)
{
    ReportRowWidget::Content c;
    c.number = QStringLiteral("#") + day.working_day_number.value_or(QString());
    c.isClosed = day.is_closed.value_or(false);
    c.lines = report_list::compactLines(day.created_by, day.created_date, day.closed_by, day.closed_date, c.isClosed);
    c.endLines = { App::dateFormat(day.working_date), App::numberFormat(day.total_cashier_shifts.value_or(0)) };
    c.wide = false;
    c.redLine = true;
    return c;
}

} // namespace

WorkingDayReportCardWidget::WorkingDayReportCardWidget(
    std::function<void()> onTap, const WorkingDayModel &day, QWidget *parent)
    : ReportRowWidget(wideContent(day), std::move(onTap), parent)
{
    setObjectName(QStringLiteral("workingDayReportCard"));
}

ItemWorkingDaySmallWidget::ItemWorkingDaySmallWidget(
    const WorkingDayModel &day, std::function<void()> onTap, QWidget *parent)
    : ReportRowWidget(smallContent(day), std::move(onTap), parent)
{
    setObjectName(QStringLiteral("itemWorkingDaySmall"));
}

WorkingDayReportWidget::WorkingDayReportWidget(Observable<std::vector<WorkingDayModel>> &list, QWidget *parent)
    : QWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("workingDayReportWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Resetting the drawn width class to -1 comes first, as otherwise redraw would return early
    // and leave the rows of the old list standing.
    connect(&m_list, &ObservableBase::changed, this, [this] {
        m_drawnWide = -1;
        redraw();
    });
    redraw();
}

QList<ReportRowWidget *> WorkingDayReportWidget::rows() const
{
    return findChildren<ReportRowWidget *>(Qt::FindDirectChildrenOnly);
}

bool WorkingDayReportWidget::isEmptyShown() const
{
    return findChild<EmptyContentWidget *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void WorkingDayReportWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void WorkingDayReportWidget::showEvent(QShowEvent *event)
{
    // The first draw happens in the constructor, when the widget may not be in its final window
    // yet, so the width is checked again on show.
    QWidget::showEvent(event);
    redraw();
}

void WorkingDayReportWidget::redraw()
{
    // A width of exactly 800 still gets compact rows, 801 the wide ones. The result is kept as 0
    // or 1, so the initial -1 matches neither and forces a draw.
    const bool wide = report_list::windowWidth(this) > 800;
    if (m_drawnWide == int(wide))
        return;
    // Stored before the layout is touched, so a resize event caused by the rebuilding finds the
    // class unchanged and returns at once.
    m_drawnWide = int(wide);
    clearLayout(m_layout);
    const std::vector<WorkingDayModel> &days = m_list();
    if (days.empty()) {
        m_layout->addWidget(new EmptyContentWidget(35, this), 0, Qt::AlignHCenter);
        return;
    }
    for (const WorkingDayModel &day : days) {
        // The day is captured by value, because the tap comes long after the loop and the list may
        // have been replaced by then.
        auto onTap = [day] { ReportController::onWorkingDayPressed(day); };
        if (wide)
            m_layout->addWidget(new WorkingDayReportCardWidget(onTap, day, this));
        else
            m_layout->addWidget(new ItemWorkingDaySmallWidget(day, onTap, this));
    }
}
