#pragma once

#include "core/models/date_time.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class SaleController;
struct SaleModel;
class SaleDateTimeFieldWidget;
class TextWidget;

// The body of the check-out dialog: the elapsed check-in time, then the check-in and check-out moments of
// the open bill, each bounded by the other and by the clock. What is picked or typed goes straight into the
// bill; the sale engine's cancel and accept decide what stays.
class SaleCheckOutModalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleCheckOutModalWidget(QWidget *parent = nullptr);

    // The text a field hands over, "dd-MM-yyyy HH:mm"; text that does not read as a moment changes nothing.
    void onCheckInChanged(const QString &text);
    void onCheckOutChanged(const QString &text);

    static std::optional<DateTime> readMoment(const QString &text);

    TextWidget *durationText() const { return m_duration; }
    SaleDateTimeFieldWidget *checkInField() const { return m_checkIn; }
    SaleDateTimeFieldWidget *checkOutField() const { return m_checkOut; }

private:
    void writeMoment(std::optional<DateTime> SaleModel::*field, const QString &text);
    void redraw(bool forceFields = false);

    QPointer<SaleController> m_controller;
    TextWidget *m_duration = nullptr;
    SaleDateTimeFieldWidget *m_checkIn = nullptr;
    SaleDateTimeFieldWidget *m_checkOut = nullptr;
};
