#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/app/ui_port.h"

#include <QCoroTask>
#include <QString>

class AppController;

// The PIN authorization dialog's controller: another user's code and PIN authorise a guarded action
// when that user holds its permission, and become its acting user.
class AuthorizeContrller : public Controller
{
    Q_OBJECT
public:
    AuthorizeContrller();

    Observable<QString> pinCode;
    QString pinInput;
    AppController *appController = nullptr;

    void onInit() override;
    void onPINValueChanged(const QString &text);
    void onKeyPressed(const QString &digit);
    void onClearPINValuePressed();
    // True when the PIN names a user holding the option; that user becomes the acting user.
    // Otherwise a warning, and false.
    bool onAuthorized(const QString &option);
    // The dialog's login key and Enter: on success the dialog closes (after the snackbar) and then
    // the callback runs; the entry is emptied in every case.
    QCoro::Task<void> onAuthorizePressed(QString option, UiCallback callback);

private:
    void clearEntry();
};
