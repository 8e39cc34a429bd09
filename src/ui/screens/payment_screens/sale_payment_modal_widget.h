#pragma once

#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class ButtonWidget;
class QVBoxLayout;
class SaleController;
class SaleKeypadWidget;
class SalePaymentCardWidget;
class SalePaymentModalActionWidget;
class SalePaymentSummaryWidget;

// The desktop payment dialog: the keypad with the predefined amounts, the payment types, and the bill's totals
// with the payments entered so far and what is paid, left and given back; the footer cancels or settles. It
// registers the payment entry for as long as it is open and draws everything from it and the sale controller.
class SalePaymentModalWidget : public QWidget
{
    Q_OBJECT
public:
    // args: those of sale_payment_dialog (title, the two settle callbacks).
    explicit SalePaymentModalWidget(const QVariantMap &args, QWidget *parent = nullptr);
    ~SalePaymentModalWidget() override;

    SalePaymentController *controller() const { return m_payment; }
    SaleKeypadWidget *keypad() const { return m_keypad; }
    const QList<ButtonWidget *> &typeButtons() const { return m_typeButtons; }
    ButtonWidget *typeButton(const QString &name) const;
    const QList<ButtonWidget *> &predefinedButtons() const { return m_predefinedButtons; }
    const QList<SalePaymentCardWidget *> &paymentCards() const { return m_cards; }
    SalePaymentSummaryWidget *summary() const { return m_summary; }
    SalePaymentModalActionWidget *actions() const { return m_actions; }
    // The header's texts, left to right, top to bottom.
    QStringList headerTexts() const { return m_headerTexts; }
    bool isShowingEmpty() const { return m_empty != nullptr; }

    // The body's height bounds for a window of this height.
    static QPair<int, int> bodyHeightBounds(int windowHeight);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildTypes();
    void rebuildTotals();

    PageController<SalePaymentController> m_payment;
    QPointer<SaleController> m_sale;
    QWidget *m_body = nullptr;
    SaleKeypadWidget *m_keypad = nullptr;
    QVBoxLayout *m_typeGrid = nullptr;
    QWidget *m_typeHolder = nullptr;
    QVBoxLayout *m_totalsCol = nullptr;
    QList<ButtonWidget *> m_typeButtons;
    QList<ButtonWidget *> m_predefinedButtons;
    QList<SalePaymentCardWidget *> m_cards;
    SalePaymentSummaryWidget *m_summary = nullptr;
    SalePaymentModalActionWidget *m_actions = nullptr;
    QWidget *m_empty = nullptr;
    QStringList m_headerTexts;
    CoalescedCall m_typesCall { this, [this] { rebuildTypes(); } };
    CoalescedCall m_totalsCall { this, [this] { rebuildTotals(); } };
};
