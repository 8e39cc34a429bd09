#pragma once

#include "core/models/date_time.h"

#include <QWidget>
#include <functional>

class TapSurface;
class TextFieldAreaWidget;
class TextWidget;

// The body of the park confirmation: the expiry the parked items may be redeemed until (a tap opens the
// calendar) and a note. Accept hands both to the sale engine and closes the dialog; cancel only closes it.
class ConfirmParkWidget : public QWidget
{
    Q_OBJECT
public:
    using OnConfirm = std::function<void(const DateTime &parkExpiredDate, const QString &parkNote)>;

    ConfirmParkWidget(const DateTime &parkExpiredDate, OnConfirm onConfirm, QWidget *parent = nullptr);

    DateTime parkExpiredDate() const { return m_parkExpiredDate; }
    QString parkNote() const { return m_parkNote; }

    void accept();
    void cancel();
    // The calendar from 1 January 2000 to 1 January 2100; a day picked becomes the expiry at 00:00.
    void onPickDate();
    // The on-screen keyboard for the note; its accepted text replaces the whole note.
    void onNoteKeyboard(const QString &current);

    TapSurface *expiryBox() const { return m_expiryBox; }
    TextWidget *expiryText() const { return m_expiryText; }
    TextFieldAreaWidget *noteField() const { return m_note; }

private:
    void showExpiry();

    DateTime m_parkExpiredDate;
    QString m_parkNote;
    QString m_noteText;
    OnConfirm m_onConfirm;
    TapSurface *m_expiryBox = nullptr;
    TextWidget *m_expiryText = nullptr;
    TextFieldAreaWidget *m_note = nullptr;
};
