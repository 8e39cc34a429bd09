#pragma once

#include <QWidget>
#include <functional>

class TextFieldWidget;
class ButtonWidget;

// The body of the Wi-Fi password dialog: the current password and a field for a new one, whose every
// change (typed, or given back by the on-screen keyboard) is reported.
class HomeWifiModalWidget : public QWidget
{
    Q_OBJECT
public:
    HomeWifiModalWidget(
        const QString &password, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    TextFieldWidget *field() const { return m_field; }
    QSize sizeHint() const override;

private:
    void onKeyboardPressed();

    std::function<void(const QString &)> m_onChanged;
    TextFieldWidget *m_field = nullptr;
};

// The dialog's buttons: cancel, save and print.
class HomeWifiModalActionWidget : public QWidget
{
    Q_OBJECT
public:
    HomeWifiModalActionWidget(std::function<void()> onCancel, std::function<void()> onSave,
        std::function<void()> onPrint, QWidget *parent = nullptr);

    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *saveButton() const { return m_save; }
    ButtonWidget *printButton() const { return m_print; }

private:
    ButtonWidget *m_cancel = nullptr;
    ButtonWidget *m_save = nullptr;
    ButtonWidget *m_print = nullptr;
};

// The whole dialog as the Ui port opens it by name (home_wifi_dialog::name).
QWidget *buildHomeWifiDialog(const QVariantMap &args);
