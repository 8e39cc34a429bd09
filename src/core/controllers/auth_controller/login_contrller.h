#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/auth_models/user_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class AppController;

// The sign-in screen's controller: the PIN typed on the keypad or a hardware keyboard, the sign-in
// against the users of the reference data, the window menu and the language buttons.
class LoginContrller : public Controller
{
    Q_OBJECT
public:
    LoginContrller();

    Observable<bool> isLoading { true };
    Observable<QString> pinCode;
    QString pinInput;
    Observable<QList<PopupMenuItemModel>> popupMenuItems;
    AppController *appController = nullptr;

    void onInit() override;
    QCoro::Task<void> onInitState();

    void onPINValueChanged(const QString &text);
    void onKeyPressed(const QString &digit);
    void onClearPINValuePressed();
    QCoro::Task<void> onLoginPressed();
    QCoro::Task<void> onPopupSelected(PopupMenuItemModel item);
    QCoro::Task<void> onReloadDataPressed();
    void onLanguageChanged(const QString &language);

    // Signing in is off while the station's configuration has an error.
    bool canLogin() const;
    // The app bar title: server setting 45, else "Orlix".
    static QString appTitle();
    // The server line's address: the base address without "http://" and "/api/".
    static QString serverAddressText();

    // The menu reload started by the start that has not finished yet (tests wait for it).
    int backgroundWork() const { return m_backgroundWork; }

private:
    void signIn(const UserModel &user, const QString &plainPassword);

    int m_backgroundWork = 0;
};
