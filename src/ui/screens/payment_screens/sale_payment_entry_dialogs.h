#pragma once

#include "core/controllers/sale_controllers/sale_payment_fee_entry.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class ButtonWidget;
class QVBoxLayout;
class SaleKeypadWidget;
class SalePaymentController;
class TapSurface;
class TextFieldWidget;
class TextWidget;

// The fee of a manual-fee method: a percentage or an amount keyed on the sale keypad. Its accept hands the mode
// and the value on; its caller closes the dialog.
class SalePaymentManualFeeEntryWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SalePaymentManualFeeEntryWidget(
        std::function<void(bool isPercent, double value)> onAccepted, QWidget *parent = nullptr);

    const SalePaymentFeeEntry &state() const { return m_state; }
    TapSurface *percentButton() const { return m_percent; }
    TapSurface *amountButton() const { return m_amount; }
    SaleKeypadWidget *keypad() const { return m_keypad; }
    ButtonWidget *acceptButton() const { return m_accept; }

private:
    void redraw();

    std::function<void(bool, double)> m_onAccepted;
    SalePaymentFeeEntry m_state;
    TapSurface *m_percent = nullptr;
    TapSurface *m_amount = nullptr;
    TextWidget *m_percentText = nullptr;
    TextWidget *m_amountText = nullptr;
    SaleKeypadWidget *m_keypad = nullptr;
    ButtonWidget *m_accept = nullptr;
};

// The dialog around the fee entry (sale_payment_fee_dialog); a tap outside closes it without a fee.
QWidget *buildSalePaymentFeeDialog(const QVariantMap &args);

// The room chooser of a "Pay to Room" method (sale_payment_room_dialog): a search over the rooms and one button
// per room shown; a tap outside closes it without a payment.
class SalePaymentRoomModalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SalePaymentRoomModalWidget(const QVariantMap &args, QWidget *parent = nullptr);

    const QList<ButtonWidget *> &roomButtons() const { return m_buttons; }
    TextFieldWidget *searchField() const { return m_search; }

private:
    void rebuildRooms();

    QPointer<SalePaymentController> m_payment;
    QStringList m_rooms;
    std::function<void(const QString &)> m_onRoom;
    TextFieldWidget *m_search = nullptr;
    QVBoxLayout *m_roomCol = nullptr;
    QList<ButtonWidget *> m_buttons;
};
