#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class ButtonWidget;
class SaleKeypadWidget;

// How much of a line to take: the keypad showing the amount (the maximum at first), then "cancel", accept
// all and accept. The first key replaces the preset maximum; the back key empties the amount. Both accept
// keys work only while 0 < amount <= maximum; the amount handed back never carries a group separator.
class SaleConfirmItemQuantityModalWidget : public QWidget
{
    Q_OBJECT
public:
    using AcceptHandler = std::function<void(const QString &amount)>;

    // onClose closes the dialog; it runs before onAccept.
    SaleConfirmItemQuantityModalWidget(
        AcceptHandler onAccept, const QString &maximum, std::function<void()> onClose, QWidget *parent = nullptr);

    QString amountText() const { return m_amount; }
    SaleKeypadWidget *keypad() const { return m_keypad; }
    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *acceptAllButton() const { return m_acceptAll; }
    ButtonWidget *acceptButton() const { return m_accept; }

    // A typed text as a number: group separators dropped, 0 when it is not one.
    static double readAmount(const QString &text);
    // How many characters the amount may hold before keys are ignored.
    static constexpr int maxLength = 20;

private:
    void onKey(const QString &key);
    void onBack();
    void refresh();
    void accept(const QString &text);

    AcceptHandler m_onAccept;
    std::function<void()> m_onClose;
    QString m_maximum;
    QString m_amount;
    bool m_isFirstKey = true;
    SaleKeypadWidget *m_keypad = nullptr;
    ButtonWidget *m_cancel = nullptr;
    ButtonWidget *m_acceptAll = nullptr;
    ButtonWidget *m_accept = nullptr;
};
