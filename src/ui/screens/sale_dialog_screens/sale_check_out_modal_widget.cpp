/*
 * Edits the check-in and check-out moments of the bill held by the sale controller. A field hands
 * over text, which is parsed and written straight into the bill; the fields are then filled again
 * from the bill, so they show what is stored and not what was typed. Changes of the bill or of the
 * duration text also trigger a redraw, but that one spares a field the user is typing in. Without
 * a controller the widget stays blank and writes nothing.
 */
#include "ui/screens/sale_dialog_screens/sale_check_out_modal_widget.h"

#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "ui/screens/sale_dialog_screens/sale_date_time_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QDate>
#include <QVBoxLayout>

namespace {

// The least day a check-in can be moved to.
const QDate kFirstCheckInDay(2022, 1, 1);
// 172800 seconds are 48 hours: on 10 March at 15:00 the last day offered for a check-out is 12
// March.
constexpr qint64 kCheckOutAheadSeconds = 172800;

} // namespace

SaleCheckOutModalWidget::SaleCheckOutModalWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().find<SaleController>())
{
    setObjectName(QStringLiteral("saleCheckOut"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    TextWidget::Style st;
    st.fontFamily = QStringLiteral("KhmerOSContent");
    st.size = 18;
    st.weight = 500;
    st.color = Qt::black;
    st.wrap = true;
    m_duration = new TextWidget(QString(), st, this);
    m_duration->setObjectName(QStringLiteral("checkOutDuration"));
    col->addWidget(m_duration);
    col->addSpacing(10);

    m_checkIn = new SaleDateTimeFieldWidget(
        translate(QStringLiteral("check_in_date")), [this](const QString &text) { onCheckInChanged(text); }, this);
    m_checkIn->setObjectName(QStringLiteral("checkInMoment"));
    col->addWidget(m_checkIn);
    col->addSpacing(10);
    m_checkOut = new SaleDateTimeFieldWidget(
        translate(QStringLiteral("check_out_date")), [this](const QString &text) { onCheckOutChanged(text); }, this);
    m_checkOut->setObjectName(QStringLiteral("checkOutMoment"));
    col->addWidget(m_checkOut);
    col->addStretch(1);

    if (m_controller) {
        // These redraws are not forced, so a changing duration text does not wipe out a half-typed
        // date or hour.
        connect(&m_controller->sale, &ObservableBase::changed, this, [this] { redraw(); });
        connect(&m_controller->checkInDurationText, &ObservableBase::changed, this, [this] { redraw(); });
    }
    redraw(true);
}

// Runs of spaces are collapsed before parsing. "5-3-2025 9:07" reads as 5 March 2025, 09:07 local
// time with no seconds, while an hour such as "25:00" or a missing part gives no value.
std::optional<DateTime> SaleCheckOutModalWidget::readMoment(const QString &text)
{
    const QDateTime read = QDateTime::fromString(text.simplified(), QStringLiteral("d-M-yyyy H:mm"));
    if (!read.isValid())
        return std::nullopt;
    return DateTime::local(
        read.date().year(), read.date().month(), read.date().day(), read.time().hour(), read.time().minute());
}

void SaleCheckOutModalWidget::onCheckInChanged(const QString &text)
{
    writeMoment(&SaleModel::check_in_date, text);
}

void SaleCheckOutModalWidget::onCheckOutChanged(const QString &text)
{
    writeMoment(&SaleModel::check_out_date, text);
}

// The member pointer selects which of the two moments is written, so both fields share the same
// parsing, writing and redrawing.
void SaleCheckOutModalWidget::writeMoment(std::optional<DateTime> SaleModel::*field, const QString &text)
{
    const auto moment = readMoment(text);
    if (m_controller && moment) {
        // emplace, not =: through the member pointer GCC 12 at -O2 reports a false overflow on assignment.
        (m_controller->sale.raw().*field).emplace(*moment);
        m_controller->sale.refresh();
    }
    // The field shows the bill's moment again, also after text that did not read.
    redraw(true);
}

void SaleCheckOutModalWidget::redraw(bool forceFields)
{
    if (!m_controller)
        return;
    m_duration->setText(
        translate(QStringLiteral("duration")) + QStringLiteral(" ៖ ") + m_controller->checkInDurationText());
    const SaleModel &bill = m_controller->sale();
    const DateTime now = clock_source::now();
    // A bill without a check-in date falls back to its creation date and then to now: created at
    // 09:30 with no check-in, it shows 09:30. A missing check-out shows the current time. These
    // fallbacks are only displayed, not written to the bill.
    const DateTime checkIn = bill.check_in_date.value_or(bill.created_date.value_or(now)).toLocal();
    const DateTime checkOut = bill.check_out_date.value_or(now).toLocal();
    // A bill already checked out cannot be moved past its own check-out day. An unset flag
    // compares unequal to true and so counts as not checked out.
    const DateTime lastCheckOut = bill.is_checked_out == true && bill.check_out_date
        ? bill.check_out_date->toLocal()
        : now.addSecs(kCheckOutAheadSeconds).toLocal();
    // The bounds are whole days, and each field's range ends or starts at the day the other one
    // shows, so they are computed afresh on each redraw.
    m_checkIn->setBounds(kFirstCheckInDay, checkOut.date());
    m_checkOut->setBounds(checkIn.date(), lastCheckOut.date());
    m_checkIn->setMoment(checkIn, forceFields);
    m_checkOut->setMoment(checkOut, forceFields);
}
