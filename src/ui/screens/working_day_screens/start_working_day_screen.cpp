#include "ui/screens/working_day_screens/start_working_day_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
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
    : PeriodPageWidget(QStringLiteral("startWorkingDayLargeScreen"), parent),
      m_controller(Registry::instance().put<StartWorkingDayController>())
{
    buildFrame(QStringLiteral("start_working_day"), m_controller.data());
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->workingDay),
             static_cast<ObservableBase *>(&m_controller->totalAmount) })
        connect(o, &ObservableBase::changed, this, [this] { m_syncCall.request(); });
    rebuild();
}

TextFieldWidget *StartWorkingDayLargeScreen::totalField() const
{
    return m_total;
}

ButtonWidget *StartWorkingDayLargeScreen::startButton() const
{
    return pageChild<ButtonWidget>(QStringLiteral("startWorkingDayStart"));
}

ButtonWidget *StartWorkingDayLargeScreen::cancelButton() const
{
    return pageChild<ButtonWidget>(QStringLiteral("startWorkingDayCancel"));
}

void StartWorkingDayLargeScreen::rebuild()
{
    if (!m_controller)
        return;
    StartWorkingDayController *c = m_controller;
    auto *cancel = periodLeaveButton(QStringLiteral("cancel"),
        controllerCall(c, &StartWorkingDayController::onCancelPressed), QStringLiteral("startWorkingDayCancel"), 160);
    auto *start = periodGoButton(QStringLiteral("start_working_day"),
        controllerCall(c, &StartWorkingDayController::onStartWorkingDayPressed), QStringLiteral("startWorkingDayStart"),
        200);
    setPage(QStringLiteral("startWorkingDayPage"), buildBody(), { cancel, start }, c->isLoading());
}

QWidget *StartWorkingDayLargeScreen::buildBody()
{
    StartWorkingDayController *s = m_controller;
    QPointer<StartWorkingDayController> c = m_controller;
    const WorkingDayModel &day = s->workingDay();
    QVBoxLayout *col = periodColumn(QStringLiteral("startWorkingDayBody"), 8);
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

    m_note = new TextFieldWidget(s->noteText.value_or(s->note()),
        periodNoteOptions(
            [c] {
                if (c)
                    c->onKeyboardIconPressed(translate(QStringLiteral("note")));
            },
            [c](const QString &t) {
                if (c)
                    c->onStartNoteChanged(t);
            }),
        body);
    m_note->setObjectName(QStringLiteral("startWorkingDayNote"));
    col->addWidget(m_note);

    col->addWidget(periodDivider(body));
    TextWidget::Style heading;
    heading.size = 16;
    heading.weight = 700;
    heading.color = textColor();
    auto *cashFloat = new TextWidget(translate(QStringLiteral("cash_float")), heading, body);
    cashFloat->setObjectName(QStringLiteral("cashFloatHeading"));
    col->addWidget(cashFloat);

    const std::vector<CashDrawerAmountModel> rows = s->getCashDrawerAmountModel();
    m_amounts = addAmountFields(col, rows, QStringLiteral("cashFloat_"), false, s);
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
    if (wanted != m_builtRows || !m_total) {
        rebuild();
        return;
    }
    showAmounts(m_amounts, rows);
    showText(m_total, App::mainCurrencyFormat(m_controller->totalAmount()));
}

StartWorkingDayScreen::StartWorkingDayScreen(QWidget *parent)
    : BodyResponsiveLayout(
        [] { return new StartWorkingDayLargeScreen; }, [] { return new StartWorkingDayLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("startWorkingDayScreen"));
}

StartWorkingDayScreen::~StartWorkingDayScreen()
{
    // The next opening builds a fresh day.
    Registry::instance().remove<StartWorkingDayController>();
}
