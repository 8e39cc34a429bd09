/*
 * Lets the user set an expiry day and a note, and reports both through a callback when accepted.
 * The date and note live in members that are updated as soon as the calendar, the on-screen
 * keyboard or the text field delivers a value, so accepting only reads them. Both pickers answer
 * through callbacks that may arrive after the widget is gone, hence the guarded pointers. Closing
 * goes through the UI port and is skipped if none is installed.
 */
#include "ui/screens/sale_dialog_screens/confirm_park_widget.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/widgets/date_picker_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_area_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

ConfirmParkWidget::ConfirmParkWidget(const DateTime &parkExpiredDate, OnConfirm onConfirm, QWidget *parent)
    : QWidget(parent), m_parkExpiredDate(parkExpiredDate), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("confirmPark"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 5, 10, 5);
    col->setSpacing(10);

    m_expiryBox = new TapSurface(this);
    m_expiryBox->setObjectName(QStringLiteral("parkExpiryBox"));
    TapSurface::Look look;
    look.fill = Qt::white;
    look.borderColor = palette::grey();
    look.borderWidth = 1;
    look.radius = 4;
    m_expiryBox->setLook(look);
    m_expiryBox->setMaximumWidth(400);
    m_expiryBox->setOnTap([this] { onPickDate(); });
    auto *boxRow = new QHBoxLayout(m_expiryBox);
    boxRow->setContentsMargins(5, 5, 5, 5);
    TextWidget::Style st;
    st.color = textColor();
    st.size = 15;
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    m_expiryText = new TextWidget(QString(), st, m_expiryBox);
    m_expiryText->setObjectName(QStringLiteral("parkExpiryText"));
    // The label covers the inside of the box; letting mouse events pass through it is what makes a
    // tap on the text reach the box's handler.
    m_expiryText->setAttribute(Qt::WA_TransparentForMouseEvents);
    boxRow->addWidget(m_expiryText);
    col->addWidget(m_expiryBox);

    TextFieldAreaWidget::Options no;
    no.hintText = translate(QStringLiteral("note"));
    no.margin = QMargins();
    // The first handler opens the on-screen keyboard with the field's current text; the second
    // copies text from the field into both note members, so that accept hands over the latest one.
    m_note = new TextFieldAreaWidget(
        IconGlyph { QStringLiteral("keyboard"), palette::black54(), 24 },
        [this](const QString &text) { onNoteKeyboard(text); },
        [this](const QString &text) {
            m_parkNote = text;
            m_noteText = text;
        },
        m_noteText, no, this);
    m_note->setObjectName(QStringLiteral("parkNote"));
    col->addWidget(m_note);
    showExpiry();
}

void ConfirmParkWidget::showExpiry()
{
    m_expiryText->setText(
        translate(QStringLiteral("expiry_on_date")) + QStringLiteral(" \n") + App::dateFormat(m_parkExpiredDate));
}

void ConfirmParkWidget::accept()
{
    // The callback gets the values before the dialog is asked to close, so it never depends on the
    // widget outliving the close. An empty callback is allowed and the dialog still closes.
    if (m_onConfirm)
        m_onConfirm(m_parkExpiredDate, m_parkNote);
    if (ui_port::isInstalled())
        ui_port::get().closeDialog();
}

void ConfirmParkWidget::cancel()
{
    if (ui_port::isInstalled())
        ui_port::get().closeDialog();
}

void ConfirmParkWidget::onPickDate()
{
    QPointer<ConfirmParkWidget> self(this);
    // The calendar opens on the local calendar day of the current expiry. Picking 5 March 2025
    // stores that day at local midnight, so the time of day of the earlier expiry is dropped.
    showDatePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), m_parkExpiredDate.toLocal().date(), [self](const QDate &day) {
        if (!self)
            return;
        // Closed without a day: the expiry chosen so far stays.
        if (day.isValid())
            self->m_parkExpiredDate = DateTime::local(day.year(), day.month(), day.day());
        self->showExpiry();
    });
}

void ConfirmParkWidget::onNoteKeyboard(const QString &current)
{
    // The current text is stored before the keyboard opens: it serves as the keyboard's starting
    // text and stays the note if nothing is accepted.
    m_parkNote = current;
    QPointer<ConfirmParkWidget> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("note")),
        [self](const QString &accepted) {
            if (!self)
                return;
            // The accepted text goes into both members and into the field, so what is shown and
            // what accept would hand over stay equal.
            self->m_parkNote = accepted;
            self->m_noteText = accepted;
            self->m_note->setControllerInput(accepted);
        },
        m_parkNote);
}
