#pragma once

#include "core/app/ui_port.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/controllers/auth_controller/authorize_contrller.h"
class LoginKeypadWidget;

// The body of the PIN authorization dialog: the PIN keypad whose login key and Enter authorise the
// guarded action. Each dialog has its own controller, dropped with the dialog.
class AuthorizeWidget : public QWidget
{
    Q_OBJECT
public:
    AuthorizeWidget(const QString &option, UiCallback callback, QWidget *parent = nullptr);
    ~AuthorizeWidget() override;

    AuthorizeContrller *controller() const { return m_controller; }
    LoginKeypadWidget *keypad() const { return m_keypad; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<AuthorizeContrller> m_controller;
    LoginKeypadWidget *m_keypad = nullptr;
};

// The dialog around it: the title ("enter_pin_code"), a close button, the keypad.
QWidget *buildAuthorizeDialog(const QString &title, const QString &option, UiCallback callback);
