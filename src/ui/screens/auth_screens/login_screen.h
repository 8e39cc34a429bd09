#pragma once

#include "ui/app/coalesced_call.h"

#include "ui/layouts/responsive_layout.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "core/controllers/auth_controller/login_contrller.h"
class LoginKeypadWidget;
class LoginAppBarActionWidget;
class LoadingOverlayWidget;
class TextWidget;
class HomeAppBarSystemConfigurationWidget;

// A picture read from the server, scaled to cover the box; light grey until (or unless) it arrives.
class CoverPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CoverPictureWidget(const QUrl &url, QWidget *parent = nullptr);
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
};

// The sign-in screen's body, the same for both layouts: the app bar, and under the busy overlay the
// PIN keypad, the language buttons, the outlet and station, the server and "powered by".
class LoginScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreenWidget(QWidget *parent = nullptr);

    LoginContrller *controller() const { return m_controller; }
    LoginKeypadWidget *keypad() const { return m_keypad; }
    LoginAppBarActionWidget *actions() const { return m_actions; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    TextWidget *titleText() const { return m_title; }
    TextWidget *serverText() const { return m_server; }
    HomeAppBarSystemConfigurationWidget *outletStationLine() const { return m_line; }

private:
    void build();
    void scheduleBuild();
    std::function<void()> loginAction() const;

    QPointer<LoginContrller> m_controller;
    CoalescedCall m_buildCall { this, [this] { build(); } };
    QWidget *m_content = nullptr;
    LoginKeypadWidget *m_keypad = nullptr;
    LoginAppBarActionWidget *m_actions = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    TextWidget *m_title = nullptr;
    TextWidget *m_server = nullptr;
    HomeAppBarSystemConfigurationWidget *m_line = nullptr;
};

// The sign-in route: one body for the large and the phone layout.
class LoginScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
    // The body on screen now.
    LoginScreenWidget *body() const;
};
