#pragma once

#include <QDate>
#include <QVariantMap>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class ButtonWidget;

// The date-range dialog of the filter panels: a month calendar where the first tap picks the first day
// and the second the last (a day before the first starts again), today marked. "accept" closes the dialog
// with both days (one day chosen gives it twice); "cancel" closes it with nothing. Arguments as in
// date_range_picker.h.
class DateRangePickerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DateRangePickerWidget(const QVariantMap &args, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // A tap on a day, as the calendar reports it.
    void pick(const QDate &date);
    void accept();
    void cancel();

private:
    void showRange();

    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_range = nullptr;
    QDate m_first;
    QDate m_last;
};

class WidgetUi;
// Registers the dialog under its name (date_range_picker.h); registering again replaces it.
void registerDateRangePicker(WidgetUi &ui);
