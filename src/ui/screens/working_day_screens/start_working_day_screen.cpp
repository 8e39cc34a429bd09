/*
 * Fills the page body from the controller's working day and cash drawer rows, then keeps it
 * current. The two followed values, workingDay and totalAmount, are tied to m_syncCall, whose
 * sync() either rewrites the existing fields or has the body built again when its shape no longer
 * fits. m_builtRows links the two paths: buildBody() records what it built for, and sync()
 * compares that with what the controller holds now.
 */
#include "ui/screens/working_day_screens/start_working_day_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "core/languages/language.h"
#include "ui/screens/period_screens/period_entry_fields.h"
#include "ui/screens/period_screens/period_summary_rows.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QVBoxLayout>

StartWorkingDayLargeScreen::StartWorkingDayLargeScreen(QWidget *parent)
    : PeriodPage(QStringLiteral("startWorkingDay"), QStringLiteral("start_working_day"), parent)
{
    openingFooter(QStringLiteral("start_working_day"), &StartWorkingDayController::onStartWorkingDayPressed);
    follow({ &m_controller->workingDay, &m_controller->totalAmount }, m_syncCall);
    rebuild();
}

TextFieldWidget *StartWorkingDayLargeScreen::totalField() const
{
    return m_total;
}

QWidget *StartWorkingDayLargeScreen::buildBody()
{
    StartWorkingDayController *s = m_controller;
    const WorkingDayModel &day = s->workingDay();
    QVBoxLayout *col = newBody(8);
    // newBody() hands back the layout; the widget it sits on is the parent of what is added below
    // and the value returned.
    QWidget *body = col->parentWidget();

    const bool built = day.id.has_value();
    if (built) {
        col->addWidget(
            new PeriodHeaderWidget(App::textTranslate(day.business_branch_name_en, day.business_branch_name_kh),
                { periodLine(QStringLiteral("outlet"), App::textTranslate(day.outlet_name_en, day.outlet_name_kh)),
                    periodLine(QStringLiteral("station"),
                        App::textTranslate(day.opended_station_name_en, day.opended_station_name_kh)) },
                { periodWhen(day.created_date), periodBy(day.created_by) }, body));
    }

    // A value in noteText wins over note(), even an empty one, so a body built again shows that
    // text first.
    col->addWidget(newNote(
        s->noteText.value_or(s->note()), periodNoteOptions(s, &StartWorkingDayController::onStartNoteChanged), body));

    col->addWidget(periodDivider(body));
    col->addWidget(
        periodBoldText(translate(QStringLiteral("cash_float")), 16, QStringLiteral("cashFloatHeading"), body, false));

    const std::vector<CashDrawerAmountModel> rows = s->getCashDrawerAmountModel();
    m_amounts = addAmountFields(col, rows, QStringLiteral("cashFloat_"), false, s);
    // -1 marks a body built while the day had no id, and so without the header. When an id arrives
    // with 2 rows, sync() wants 2, finds -1 and rebuilds; later changes of amounts alone compare 2
    // with 2 and keep the fields.
    m_builtRows = built ? int(rows.size()) : -1;

    col->addWidget(periodDivider(body));
    TextFieldWidget::Options t;
    t.hintText = translate(QStringLiteral("total_amount"));
    t.isUseLabelText = true;
    t.readyOnly = true;
    t.margin = QMargins(0, 4, 0, 4);
    m_total = new TextFieldWidget(App::mainCurrencyFormat(s->totalAmount()), t, body);
    m_total->setObjectName(QStringLiteral("startWorkingDayTotal"));
    col->addWidget(m_total);
    col->addStretch(1);
    return body;
}

void StartWorkingDayLargeScreen::sync()
{
    if (!m_controller)
        return;
    const WorkingDayModel &day = m_controller->workingDay();
    const std::vector<CashDrawerAmountModel> rows = m_controller->getCashDrawerAmountModel();
    const int wanted = day.id.has_value() ? int(rows.size()) : -1;
    // m_total is a QPointer, so it also reads null once its field has been destroyed; there is
    // then nothing to update in place.
    if (wanted != m_builtRows || !m_total) {
        rebuild();
        return;
    }
    showAmounts(m_amounts, rows);
    showText(m_total, App::mainCurrencyFormat(m_controller->totalAmount()));
}

StartWorkingDayScreen::StartWorkingDayScreen(QWidget *parent)
    : PeriodRoute(QStringLiteral("startWorkingDayScreen"), parent)
{
}
