/*
 * Shows one moment as two text fields and reports edits as a single "date hour" string. Typing,
 * the calendar and the on-screen keyboard all lead to the same hand-over step, which checks the
 * day against the bounds and then calls the owner. The widget does not adopt the new value itself:
 * its stored moment changes only when setMoment is called, so the owner has to answer with it.
 */
#include "ui/screens/sale_dialog_screens/sale_date_time_field_widget.h"

#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/widgets/date_picker_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

TextFieldWidget *momentField(const QString &label, const QString &icon, TextHandler onIcon, QWidget *parent)
{
    TextFieldWidget::Options o;
    o.isUseLabelText = true;
    o.hintText = label;
    o.onIconPressed = std::move(onIcon);
    o.icon = IconGlyph { icon, QColor(0, 0, 0, 138), 22 };
    o.margin = QMargins();
    return new TextFieldWidget(QString(), o, parent);
}

} // namespace

SaleDateTimeFieldWidget::SaleDateTimeFieldWidget(const QString &dateLabel, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_date = momentField(
        dateLabel, QStringLiteral("calendar_today"), [this](const QString &) { onPickDate(); }, this);
    m_date->setObjectName(QStringLiteral("momentDate"));
    row->addWidget(m_date, 3);

    m_hour = momentField(
        translate(QStringLiteral("hour")), QStringLiteral("access_time"), [this](const QString &) { onHourKeyboard(); },
        this);
    m_hour->setObjectName(QStringLiteral("momentHour"));
    row->addWidget(m_hour, 2);

    // Only a text the user changed is handed over: leaving an untouched field rewrites nothing.
    for (TextFieldWidget *f : { m_date, m_hour }) {
        // Editing finishes on Enter as well as on loss of focus. Clearing the modified flag before
        // handing over keeps one edit from being reported twice.
        connect(f->lineEdit(), &QLineEdit::editingFinished, this, [this, f] {
            if (!f->lineEdit()->isModified())
                return;
            f->lineEdit()->setModified(false);
            handOver(m_date->text(), m_hour->text());
        });
    }
}

QString SaleDateTimeFieldWidget::dateText(const DateTime &moment)
{
    return moment.toLocal().date().toString(kDateFormat);
}

QString SaleDateTimeFieldWidget::hourText(const DateTime &moment)
{
    return moment.toLocal().time().toString(QStringLiteral("HH:mm"));
}

void SaleDateTimeFieldWidget::setMoment(const DateTime &moment, bool force)
{
    // The stored moment is replaced even when a field keeps its typed text, so a later calendar
    // pick or rejected date works from the new moment.
    m_moment = moment;
    for (auto [field, text] : { std::pair { m_date, dateText(moment) }, std::pair { m_hour, hourText(moment) } }) {
        if (!force && field->lineEdit()->hasFocus() && field->lineEdit()->isModified())
            continue;
        // Equal text is not set again, which leaves the field's cursor alone. The flag is cleared
        // either way, since the field now matches the moment.
        if (field->text() != text)
            field->setControllerInput(text);
        field->lineEdit()->setModified(false);
    }
}

void SaleDateTimeFieldWidget::setBounds(const QDate &first, const QDate &last)
{
    m_first = first;
    m_last = last;
}

void SaleDateTimeFieldWidget::handOver(const QString &date, const QString &hour)
{
    const QDate day = QDate::fromString(date.trimmed(), QStringLiteral("d-M-yyyy"));
    // An invalid bound means no limit on that side, and both limits are inclusive: with a last day
    // of 10-3-2025, 10-3 passes and 11-3 restores the stored moment. Text that is no date skips
    // this check and goes to the owner, which has to deal with it.
    if (day.isValid() && ((m_first.isValid() && day < m_first) || (m_last.isValid() && day > m_last))) {
        setMoment(m_moment, true);
        return;
    }
    if (m_onChanged)
        m_onChanged(date.trimmed() + QLatin1Char(' ') + hour.trimmed());
}

void SaleDateTimeFieldWidget::onPickDate()
{
    QPointer<SaleDateTimeFieldWidget> self(this);
    // The picked day is joined with the hour of the stored moment: 12 March picked while the
    // moment is at 14:30 hands over "12-03-2025 14:30" for 2025. Closing without a day changes
    // nothing.
    showDatePicker(m_first, m_last, m_moment.toLocal().date(), [self](const QDate &day) {
        if (self && day.isValid())
            self->handOver(day.toString(kDateFormat), hourText(self->m_moment));
    });
}

void SaleDateTimeFieldWidget::onHourKeyboard()
{
    QPointer<SaleDateTimeFieldWidget> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("hour")),
        [self](const QString &hour) {
            // The date half comes from the stored moment, not from the date field, so a date still
            // being typed there is not included.
            if (self)
                self->handOver(dateText(self->m_moment), hour);
        },
        hourText(m_moment));
}
