#pragma once

#include <QVariantMap>
#include <QWidget>

class ButtonWidget;
class TextFieldWidget;

// Stands in for the note picker until it is built: the reason is typed rather than picked from the
// predefined notes of its category. "accept" hands the text to the caller (a required note may not be
// empty); the caller closes the page.
class NoteScreenStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit NoteScreenStandIn(const QVariantMap &args, QWidget *parent = nullptr);

    TextFieldWidget *field() const { return m_field; }
    ButtonWidget *acceptButton() const { return m_accept; }

private:
    void onAccept();

    QVariantMap m_args;
    TextFieldWidget *m_field = nullptr;
    ButtonWidget *m_accept = nullptr;
};
