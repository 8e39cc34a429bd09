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
class IconButtonThemeWidget;
class LoadingOverlayWidget;
class QVBoxLayout;
class SaleController;
class SalePaymentCardWidget;
class SalePaymentSummaryWidget;
class TapSurface;
class TextFieldSearchWidget;

// The phone payment page: the bill's total in every currency, an amount field, the payment types as large
// buttons, the payments entered, and a footer with the paid, remaining and change rows and the two pay buttons.
// It registers the payment entry for as long as it is open.
class SalePaymentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SalePaymentScreen(QWidget *parent = nullptr);
    ~SalePaymentScreen() override;

    SalePaymentController *controller() const { return m_payment; }
    TapSurface *closeButton() const { return m_close; }
    TextFieldSearchWidget *amountField() const { return m_amount; }
    const QList<ButtonWidget *> &typeButtons() const { return m_typeButtons; }
    const QList<SalePaymentCardWidget *> &paymentCards() const { return m_cards; }
    SalePaymentSummaryWidget *summary() const { return m_summary; }
    IconButtonThemeWidget *withPrintButton() const { return m_withPrint; }
    IconButtonThemeWidget *withoutPrintButton() const { return m_withoutPrint; }
    QStringList headerTexts() const { return m_headerTexts; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }

private:
    void rebuildHeader();
    void rebuildTypes();
    void rebuildPayments();

    PageController<SalePaymentController> m_payment;
    QPointer<SaleController> m_sale;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_page = nullptr;
    TapSurface *m_close = nullptr;
    TextFieldSearchWidget *m_amount = nullptr;
    QVBoxLayout *m_headerCol = nullptr;
    QVBoxLayout *m_typesCol = nullptr;
    QVBoxLayout *m_paymentsCol = nullptr;
    QVBoxLayout *m_summaryCol = nullptr;
    QList<ButtonWidget *> m_typeButtons;
    QList<SalePaymentCardWidget *> m_cards;
    SalePaymentSummaryWidget *m_summary = nullptr;
    IconButtonThemeWidget *m_withPrint = nullptr;
    IconButtonThemeWidget *m_withoutPrint = nullptr;
    QStringList m_headerTexts;
    CoalescedCall m_headerCall { this, [this] { rebuildHeader(); } };
    CoalescedCall m_typesCall { this, [this] { rebuildTypes(); } };
    CoalescedCall m_paymentsCall { this, [this] { rebuildPayments(); } };
};

// The amount in every currency, as a bottom sheet (sale_payment_currency_sheet): the change or the remaining
// amount as it was when the sheet opened.
class SalePaymentCurrencyListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SalePaymentCurrencyListWidget(const QVariantMap &args, QWidget *parent = nullptr);
    // "name|amount" per currency.
    QStringList rows() const { return m_rows; }

private:
    QStringList m_rows;
};

class SalePaymentChangeCurrecyWidget : public SalePaymentCurrencyListWidget
{
    Q_OBJECT
public:
    using SalePaymentCurrencyListWidget::SalePaymentCurrencyListWidget;
};

class SalePaymentRemainingCurrecyWidget : public SalePaymentCurrencyListWidget
{
    Q_OBJECT
public:
    using SalePaymentCurrencyListWidget::SalePaymentCurrencyListWidget;
};
