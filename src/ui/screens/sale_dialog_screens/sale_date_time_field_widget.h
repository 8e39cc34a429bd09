#pragma once

#include "core/models/date_time.h"

#include <QDate>
#include <QWidget>
#include <functional>

class TextFieldWidget;

// A moment of the check-out dialog as a date field ("dd-MM-yyyy", its icon opens the calendar within the
// field's bounds) beside an hour field ("HH:mm", its icon opens the on-screen keyboard). What the user
// changes goes to the owner as the text "<date> <hour>", which the owner reads; a typed date outside the
// bounds is not handed over and the field shows its moment again.
class SaleDateTimeFieldWidget : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QString &text)>;

    SaleDateTimeFieldWidget(const QString &dateLabel, OnChanged onChanged, QWidget *parent = nullptr);

    // Shows the moment; a field being typed in keeps its text unless `force`.
    void setMoment(const DateTime &moment, bool force = false);
    void setBounds(const QDate &first, const QDate &last);
    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }

    void onPickDate();
    void onHourKeyboard();

    TextFieldWidget *dateField() const { return m_date; }
    TextFieldWidget *hourField() const { return m_hour; }

    static QString dateText(const DateTime &moment);
    static QString hourText(const DateTime &moment);

private:
    void handOver(const QString &date, const QString &hour);

    OnChanged m_onChanged;
    DateTime m_moment;
    QDate m_first;
    QDate m_last;
    TextFieldWidget *m_date = nullptr;
    TextFieldWidget *m_hour = nullptr;
};
