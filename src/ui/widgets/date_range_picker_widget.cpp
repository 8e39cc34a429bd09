/*
 * Lets the user choose a span of days by tapping a calendar and returns it as the result of the
 * dialog. The state is the pair m_first and m_last; a valid first with an invalid last means the
 * span is still open. Each tap goes through pick, which changes the pair, and then showRange,
 * which redraws marks and heading from it. Accept turns an open span into a single day, and there
 * is no callback: the result leaves only through closeDialog.
 */
#include "ui/widgets/date_range_picker_widget.h"

#include "core/app/app.h"
#include "core/controllers/widget_controllers/date_range_picker.h"
#include "core/models/clock.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/widget_style.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QVariantList>

namespace {
// The dash stands in for a day that is not chosen yet.
QString dayText(const QDate &d)
{
    return d.isValid() ? App::dateFormat(DateTime::local(d.year(), d.month(), d.day())) : QStringLiteral("-");
}
} // namespace

DateRangePickerWidget::DateRangePickerWidget(const QVariantMap &args, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dateRangePicker"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dateRangePicker { background: white; border-radius: 6px; }"));
    setFixedWidth(360);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 12);
    col->setSpacing(8);

    auto *help = new QLabel(args.value(date_range_picker::argHelpText).toString(), this);
    help->setObjectName(QStringLiteral("dateRangeHelp"));
    help->setFont(appFont(13));
    help->setStyleSheet(QStringLiteral("color: #616161;"));
    col->addWidget(help);
    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("dateRangeText"));
    m_range->setFont(appFont(20, 600));
    m_range->setStyleSheet(QStringLiteral("color: #364254;"));
    col->addWidget(m_range);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("dateRangeCalendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    const QDate firstDate = args.value(date_range_picker::argFirstDate).toDate();
    const QDate lastDate = args.value(date_range_picker::argLastDate).toDate();
    if (firstDate.isValid() && lastDate.isValid())
        m_calendar->setDateRange(firstDate, lastDate);
    // A start without an end counts as an open span, which a tap on or after it completes. An end
    // without a start is dropped by the next tap.
    m_first = args.value(date_range_picker::argInitialStart).toDate();
    m_last = args.value(date_range_picker::argInitialEnd).toDate();
    // This only brings the start into view and selects it; the span itself lives in m_first and
    // m_last.
    if (m_first.isValid())
        m_calendar->setSelectedDate(m_first);
    // clicked also reports a tap on the day already selected, which selectionChanged does not.
    // Without it, tapping one day twice could not close a one-day span.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateRangePickerWidget::pick);
    col->addWidget(m_calendar, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [&](const QString &text, const QString &name, std::function<void()> onTap) {
        ButtonWidget::Options o;
        o.text = text;
        o.onTap = std::move(onTap);
        o.color = QColor(0x1f, 0x3e, 0xf9);
        o.background = Qt::white;
        o.fontSize = 14;
        auto *b = new ButtonWidget(o, this);
        b->setObjectName(name);
        buttons->addWidget(b);
    };
    button(args.value(date_range_picker::argCancelText).toString(), QStringLiteral("dateRangeCancel"),
        [this] { cancel(); });
    button(args.value(date_range_picker::argConfirmText).toString(), QStringLiteral("dateRangeAccept"),
        [this] { accept(); });
    col->addLayout(buttons);
    showRange();
}

void DateRangePickerWidget::pick(const QDate &date)
{
    // From nothing chosen, a tap on the 10th opens a span and one on the 15th closes it as 10 to
    // 15. A further tap on the 12th finds m_last set and starts again at 12; a tap on the 8th is
    // then before the first and starts again at 8. A second tap on the 8th gives 8 to 8.
    if (!m_first.isValid() || m_last.isValid() || date < m_first) {
        m_first = date;
        m_last = QDate();
    } else {
        m_last = date;
    }
    showRange();
}

void DateRangePickerWidget::showRange()
{
    // A null date clears the formats of all days. Without it, days of an earlier span would stay
    // coloured.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat today;
    today.setFontUnderline(true);
    today.setFontWeight(QFont::Bold);
    // Set before the span, whose format replaces this one when today lies within it.
    m_calendar->setDateTextFormat(clock_source::now().toLocal().date(), today);
    if (m_first.isValid()) {
        QTextCharFormat inRange;
        inRange.setBackground(QColor(0xBB, 0xDE, 0xFB));
        const QDate end = m_last.isValid() ? m_last : m_first;
        // The validity test ends the loop if addDays leaves the range of QDate: an invalid date
        // compares as earlier than a valid one, so the first test alone would stay true.
        for (QDate d = m_first; d <= end && d.isValid(); d = d.addDays(1))
            m_calendar->setDateTextFormat(d, inRange);
    }
    // An open span shows its one day on both sides, the same pair that accept would return.
    m_range->setText(dayText(m_first) + QStringLiteral(" – ") + dayText(m_last.isValid() ? m_last : m_first));
}

void DateRangePickerWidget::accept()
{
    if (!ui_port::isInstalled())
        return;
    // With no day chosen the dialog closes without a value, just as cancel does.
    if (!m_first.isValid()) {
        ui_port::get().closeDialog();
        return;
    }
    // The opener gets a list of exactly two dates, start first. An open span on the 10th comes
    // back as the 10th twice.
    ui_port::get().closeDialog(QVariantList { m_first, m_last.isValid() ? m_last : m_first });
}

void DateRangePickerWidget::cancel()
{
    if (ui_port::isInstalled())
        ui_port::get().closeDialog();
}

void registerDateRangePicker(WidgetUi &ui)
{
    ui.registerDialog(date_range_picker::name, [](const QVariantMap &args) { return new DateRangePickerWidget(args); });
}
