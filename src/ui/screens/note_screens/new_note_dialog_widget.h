#pragma once

#include <QVariantMap>
#include <QWidget>
#include <functional>

class TextFieldWidget;
class ButtonWidget;

// The dialog in which a new note is typed: its title, a field at least 450 wide (the on-screen keyboard
// icon replaces the field's text with the keyboard's), and cancel, accept and save. It holds the typed
// text; accept and save hand it on and leave closing to their handler, cancel closes.
class NewNoteDialogWidget : public QWidget
{
    Q_OBJECT
public:
    using TextHandler = std::function<void(const QString &)>;

    NewNoteDialogWidget(const QString &title, TextHandler onAccept, TextHandler onSave, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    TextFieldWidget *field() const { return m_field; }
    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *acceptButton() const { return m_accept; }
    ButtonWidget *saveButton() const { return m_save; }
    QSize sizeHint() const override;

    // The dialog as the Ui port opens it by name (new_note_dialog::name).
    static QWidget *fromArgs(const QVariantMap &args);

private:
    void onKeyboardPressed();

    QString m_text;
    TextFieldWidget *m_field = nullptr;
    ButtonWidget *m_cancel = nullptr;
    ButtonWidget *m_accept = nullptr;
    ButtonWidget *m_save = nullptr;
};
