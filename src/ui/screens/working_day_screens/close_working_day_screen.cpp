/*
 * Builds the page that closes a working day from the controller's day record: branch name, opening
 * block, the pending orders if there are some, and the closing block with its note field. The
 * constructor sets up the footer, ties changes of the day and of the pending count to the
 * coalesced rebuild, and builds the first body itself. Buttons and fields call back into the
 * controller, which holds the state, so the body can be thrown away and built again.
 */
#include "ui/screens/working_day_screens/close_working_day_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "ui/screens/period_screens/period_entry_fields.h"
#include "ui/screens/period_screens/period_summary_rows.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QVBoxLayout>

CloseWorkingDayLargeScreen::CloseWorkingDayLargeScreen(QWidget *parent)
    : PeriodPage(QStringLiteral("closeWorkingDay"), QStringLiteral("close_working_day"), parent)
{
    closingFooter(QStringLiteral("cancel"), QStringLiteral("view_working_day_report"),
        &CloseWorkingDayController::onCloseWorkingReportPressed, QStringLiteral("off_working_day"),
        &CloseWorkingDayController::onCloseWorkingDayPressed, QStringLiteral("Close"));
    follow({ &m_controller->workingDay, &m_controller->pendingOrderCount }, m_rebuildCall);
    // Called here and not in the base constructor, where the virtual buildBody() would not yet
    // resolve to this class.
    rebuild();
}

// Looked up by object name and not kept in a member, since a rebuild may bring a new figure or
// none.
PeriodFigureWidget *CloseWorkingDayLargeScreen::pendingOrder() const
{
    return pageChild<PeriodFigureWidget>(QStringLiteral("pendingOrderFigure"));
}

QWidget *CloseWorkingDayLargeScreen::buildBody()
{
    CloseWorkingDayController *s = m_controller;
    const WorkingDayModel &day = s->workingDay();
    QVBoxLayout *col = newBody(10);
    QWidget *body = col->parentWidget();
    col->addWidget(periodBranchName(closingBranchName(s->homeController), body));

    const QString outlet
        = periodLine(QStringLiteral("outlet"), App::textTranslate(day.outlet_name_en, day.outlet_name_kh));
    addPeriodBlock(col, QStringLiteral("start_working_day"),
        { outlet,
            periodLine(QStringLiteral("station"),
                App::textTranslate(day.opended_station_name_en, day.opended_station_name_kh)) },
        { periodWhen(day.created_date), periodBy(day.created_by) }, openNoteLine(day.open_note.value_or(QString())),
        QStringLiteral("openedBlock"));

    if (s->pendingOrderCount() != 0) {
        col->addWidget(pendingOrderFigure(
            s->pendingOrderCount(), whileAlive(s, &CloseWorkingDayController::onPendingOrderPressed), body));
    }

    // One line here, and Enter closes the day.
    TextFieldWidget::Options o = periodNoteOptions(s, &CloseWorkingDayController::onCloseNoteChanged);
    o.maxLines = 1;
    o.textInputType = TextInputType::Text;
    // The submitted text is ignored, as the note goes to the controller through the change handler
    // above.
    o.onSubmited = [close = whileAlive(s, &CloseWorkingDayController::onCloseWorkingDayPressed)](
                       const QString &) { close(); };
    o.margin = QMargins(0, 8, 0, 0);
    // The note field starts from noteText when that is set and from note() otherwise, so a rebuild
    // can bring back the text already held by the controller.
    addPeriodBlock(col, QStringLiteral("close_working_day"),
        { outlet,
            periodLine(QStringLiteral("station"),
                App::textTranslate(day.closed_station_name_en, day.closed_station_name_kh)) },
        { periodWhen(day.closed_date), periodBy(day.closed_by) + QLatin1Char(' ') },
        newNote(s->noteText.value_or(s->note()), o, nullptr), QStringLiteral("closingBlock"));
    // Takes up the spare height, which keeps the blocks together at the top.
    col->addStretch(1);
    return body;
}

CloseWorkingDayScreen::CloseWorkingDayScreen(QWidget *parent)
    : PeriodRoute(QStringLiteral("closeWorkingDayScreen"), parent)
{
}
