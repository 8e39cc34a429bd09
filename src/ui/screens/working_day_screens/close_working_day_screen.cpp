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
    : PeriodPageWidget(QStringLiteral("closeWorkingDayLargeScreen"), parent),
      m_controller(Registry::instance().put<CloseWorkingDayController>())
{
    buildFrame(QStringLiteral("close_working_day"), m_controller.data());
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->workingDay),
             static_cast<ObservableBase *>(&m_controller->pendingOrderCount) })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

PeriodFigureWidget *CloseWorkingDayLargeScreen::pendingOrder() const
{
    return pageChild<PeriodFigureWidget>(QStringLiteral("pendingOrderFigure"));
}

ButtonWidget *CloseWorkingDayLargeScreen::cancelButton() const
{
    return pageChild<ButtonWidget>(QStringLiteral("closeWorkingDayCancel"));
}

ButtonWidget *CloseWorkingDayLargeScreen::reportButton() const
{
    return pageChild<ButtonWidget>(QStringLiteral("closeWorkingDayReport"));
}

ButtonWidget *CloseWorkingDayLargeScreen::closeButton() const
{
    return pageChild<ButtonWidget>(QStringLiteral("closeWorkingDayClose"));
}

void CloseWorkingDayLargeScreen::rebuild()
{
    if (!m_controller)
        return;
    CloseWorkingDayController *c = m_controller;
    auto *cancel = periodLeaveButton(QStringLiteral("cancel"),
        controllerCall(c, &CloseWorkingDayController::onCancelPressed), QStringLiteral("closeWorkingDayCancel"));
    auto *report = periodSideButton(QStringLiteral("view_working_day_report"),
        controllerCall(c, &CloseWorkingDayController::onCloseWorkingReportPressed),
        QStringLiteral("closeWorkingDayReport"));
    auto *close = periodGoButton(QStringLiteral("off_working_day"),
        controllerCall(c, &CloseWorkingDayController::onCloseWorkingDayPressed), QStringLiteral("closeWorkingDayClose"));
    setPage(QStringLiteral("closeWorkingDayPage"), buildBody(), { cancel, report, close }, c->isLoading(), true);
}

QWidget *CloseWorkingDayLargeScreen::buildBody()
{
    CloseWorkingDayController *s = m_controller;
    QPointer<CloseWorkingDayController> c = m_controller;
    const WorkingDayModel &day = s->workingDay();
    QVBoxLayout *col = periodColumn(QStringLiteral("closeWorkingDayBody"), 10);
    QWidget *body = col->parentWidget();
    col->addWidget(periodBranchName(closingBranchName(s->homeController), body));

    const QString outlet
        = periodLine(QStringLiteral("outlet"), App::textTranslate(day.outlet_name_en, day.outlet_name_kh));
    addPeriodBlock(col, QStringLiteral("start_working_day"),
        { outlet,
            periodLine(
                QStringLiteral("station"), App::textTranslate(day.opended_station_name_en, day.opended_station_name_kh)) },
        { periodWhen(day.created_date), periodBy(day.created_by) }, openNoteLine(day.open_note.value_or(QString())),
        QStringLiteral("openedBlock"));

    if (s->pendingOrderCount() != 0) {
        col->addWidget(pendingOrderFigure(
            s->pendingOrderCount(), controllerCall(s, &CloseWorkingDayController::onPendingOrderPressed), body));
    }

    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("note"));
    o.isUseLabelText = true;
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    o.onIconPressed = [c](const QString &) {
        if (c)
            c->onKeyboardIconPressed(translate(QStringLiteral("note")));
    };
    o.onValueChanged = [c](const QString &t) {
        if (c)
            c->onCloseNoteChanged(t);
    };
    o.onSubmited = [c](const QString &) {
        if (c)
            c->onCloseWorkingDayPressed();
    };
    o.margin = QMargins(0, 8, 0, 0);
    m_note = new TextFieldWidget(s->noteText.value_or(s->note()), o);
    m_note->setObjectName(QStringLiteral("closeWorkingDayNote"));
    addPeriodBlock(col, QStringLiteral("close_working_day"),
        { outlet,
            periodLine(
                QStringLiteral("station"), App::textTranslate(day.closed_station_name_en, day.closed_station_name_kh)) },
        { periodWhen(day.closed_date), periodBy(day.closed_by) + QLatin1Char(' ') }, m_note,
        QStringLiteral("closingBlock"));
    col->addStretch(1);
    return body;
}

CloseWorkingDayScreen::CloseWorkingDayScreen(QWidget *parent)
    : BodyResponsiveLayout(
        [] { return new CloseWorkingDayLargeScreen; }, [] { return new CloseWorkingDayLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("closeWorkingDayScreen"));
}

CloseWorkingDayScreen::~CloseWorkingDayScreen()
{
    // The next opening copies the day afresh.
    Registry::instance().remove<CloseWorkingDayController>();
}
