#pragma once

#include <QDate>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QLabel;
class WidgetUi;

// The one-day calendar dialog: a tap chooses a day within the bounds, "accept" hands it to the opener and
// closes the dialog, "cancel" hands nothing. Arguments as in date_picker.h.
class DatePickerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DatePickerWidget(const QVariantMap &args, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    QDate chosen() const;
    void accept();
    void cancel();

private:
    void showChosen();

    void finish(const QVariant &picked);

    QVariant m_onPicked;
    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_chosen = nullptr;
};

// Opens the dialog with "cancel" and "accept" between the bounds; onPicked gets the chosen day, or an invalid
// date when the dialog is dismissed.
void showDatePicker(
    const QDate &first, const QDate &last, const QDate &initial, std::function<void(const QDate &)> onPicked);

// Registers the dialog under its name (date_picker.h); registering again replaces it.
void registerDatePicker(WidgetUi &ui);
