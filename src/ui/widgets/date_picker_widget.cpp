/*
 * Shows a calendar dialog for one day, and opens and registers it through the Ui port.
 * showDatePicker packs bounds, captions and callback into a map, from which the registered factory
 * builds the widget. Accept and cancel both end in finish, which passes the result to the callback
 * and then closes the dialog with the same value. The calendar holds the chosen day, and the
 * heading follows its selection.
 */
#include "ui/widgets/date_picker_widget.h"

#include "core/app/app.h"
#include "core/controllers/widget_controllers/date_picker.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/widget_style.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>
#include <QVBoxLayout>

DatePickerWidget::DatePickerWidget(const QVariantMap &args, QWidget *parent)
    : QWidget(parent), m_onPicked(args.value(date_picker::argOnPicked))
{
    setObjectName(QStringLiteral("datePicker"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#datePicker { background: white; border-radius: 6px; }"));
    setFixedWidth(330);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 12);
    col->setSpacing(8);

    m_chosen = new QLabel(this);
    m_chosen->setObjectName(QStringLiteral("datePickerChosen"));
    m_chosen->setFont(appFont(20, 600));
    m_chosen->setStyleSheet(QStringLiteral("color: #364254;"));
    col->addWidget(m_chosen);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setMinimumHeight(240);
    const QDate first = args.value(date_picker::argFirstDate).toDate();
    const QDate last = args.value(date_picker::argLastDate).toDate();
    // The bounds apply only as a pair; with one missing or invalid the calendar keeps its default
    // range. They are set before the initial day, which is then selected within them.
    if (first.isValid() && last.isValid())
        m_calendar->setDateRange(first, last);
    const QDate initial = args.value(date_picker::argInitialDate).toDate();
    // Without an initial day the calendar keeps its own preselected one, so accept can return a
    // day nobody tapped.
    if (initial.isValid())
        m_calendar->setSelectedDate(initial);
    QTextCharFormat today;
    today.setFontUnderline(true);
    today.setFontWeight(QFont::Bold);
    // Today is looked up once here, so a dialog left open past midnight keeps the old mark.
    m_calendar->setDateTextFormat(clock_source::now().toLocal().date(), today);
    // Connected after the initial selection, so the heading needs the showChosen call at the end
    // of the constructor for its first text.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerWidget::showChosen);
    col->addWidget(m_calendar, 1);

    auto *footer = new ActionFooterWidget(
        std::nullopt, [this] { accept(); }, [this] { cancel(); }, Qt::AlignRight, this);
    footer->cancelButton()->setText(args.value(date_picker::argCancelText).toString());
    footer->acceptButton()->setText(args.value(date_picker::argConfirmText).toString());
    col->addWidget(footer);
    showChosen();
}

// Read from the calendar each time, so there is no second copy to keep in step.
QDate DatePickerWidget::chosen() const
{
    return m_calendar->selectedDate();
}

// The formatter takes a DateTime, so the day is turned into a local one without a time. An invalid
// day empties the heading.
void DatePickerWidget::showChosen()
{
    const QDate d = chosen();
    m_chosen->setText(d.isValid() ? App::dateFormat(DateTime::local(d.year(), d.month(), d.day())) : QString());
}

// An argument that was left out converts to an empty function, which the test skips. The callback
// runs even when no port is installed; only the closing needs one.
void DatePickerWidget::finish(const QVariant &picked)
{
    // Handed over before the dialog closes: the opener never depends on when the closing is delivered.
    if (const UiValueCallback onPicked = m_onPicked.value<UiValueCallback>())
        onPicked(picked);
    if (ui_port::isInstalled())
        ui_port::get().closeDialog(picked);
}

void DatePickerWidget::accept()
{
    finish(chosen());
}

// The empty variant is how the opener tells cancel from a chosen day: toDate() turns it into an
// invalid date.
void DatePickerWidget::cancel()
{
    finish(QVariant());
}

// Without an installed port nothing opens and onPicked is never called, so a caller must not count
// on an answer.
void showDatePicker(
    const QDate &first, const QDate &last, const QDate &initial, std::function<void(const QDate &)> onPicked)
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(date_picker::argCancelText, translate(QStringLiteral("cancel")));
    args.insert(date_picker::argConfirmText, translate(QStringLiteral("accept")));
    args.insert(date_picker::argFirstDate, first);
    args.insert(date_picker::argLastDate, last);
    args.insert(date_picker::argInitialDate, initial);
    // The map holds only variants, so the typed callback is wrapped in one that converts back to a
    // date. It keeps its own copy of onPicked and does not depend on the caller's object.
    args.insert(date_picker::argOnPicked, QVariant::fromValue(UiValueCallback([onPicked](const QVariant &picked) {
        if (onPicked)
            onPicked(picked.toDate());
    })));
    ui_port::get().showDialog(date_picker::name, args);
}

void registerDatePicker(WidgetUi &ui)
{
    // The factory makes a new widget without a parent on each call, so ownership passes to whoever
    // calls it.
    ui.registerDialog(date_picker::name, [](const QVariantMap &args) { return new DatePickerWidget(args); });
}
