#pragma once

#include "core/models/sale_models/sale_payment_model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class TextWidget;
class IconButtonThemeWidget;
class QVBoxLayout;
class SaleController;
class SalePaymentController;
class TapSurface;

// One entered payment: its method (with the room note and the fee under it) and its amount, with a delete icon.
class SalePaymentCardWidget : public QWidget
{
    Q_OBJECT
public:
    SalePaymentCardWidget(
        const SalePaymentModel &payment, std::function<void()> onRemovePressed, QWidget *parent = nullptr);

    // The texts shown, top to bottom on the left, then the amount.
    QStringList texts() const { return m_texts; }
    TapSurface *removeButton() const { return m_remove; }

private:
    QStringList m_texts;
    TapSurface *m_remove = nullptr;
};

// The footer of the payment dialog: cancel, pay with a printed receipt, pay without. Every press of a pay
// button counts (a double press is two presses): the settle itself ignores a press while it runs.
class SalePaymentModalActionWidget : public QWidget
{
    Q_OBJECT
public:
    SalePaymentModalActionWidget(std::function<void()> onPaymentWithPrint, std::function<void()> onPaymentWithoutPrint,
        QWidget *parent = nullptr);

    IconButtonThemeWidget *cancelButton() const { return m_cancel; }
    IconButtonThemeWidget *withPrintButton() const { return m_withPrint; }
    IconButtonThemeWidget *withoutPrintButton() const { return m_withoutPrint; }

private:
    IconButtonThemeWidget *m_cancel = nullptr;
    IconButtonThemeWidget *m_withPrint = nullptr;
    IconButtonThemeWidget *m_withoutPrint = nullptr;
};

// The paid, remaining and change rows under the payments, as label / value pairs. The phone page makes the
// remaining and change rows tappable.
class SalePaymentSummaryWidget : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool phone = false; // "change_amount" rows that open the sheets, no per-currency rows
    };
    SalePaymentSummaryWidget(
        SalePaymentController *payment, SaleController *sale, Options options, QWidget *parent = nullptr);

    // "label|value" per row, top to bottom.
    QStringList rows() const { return m_rows; }
    TapSurface *remainingRow() const { return m_remainingRow; }
    TapSurface *changeRow() const { return m_changeRow; }

private:
    void addRow(QVBoxLayout *col, const QString &label, const QString &value, const QColor &color, int weight,
        TapSurface **tappable = nullptr, std::function<void()> onTap = {});
    void addLine(QVBoxLayout *col);

    QStringList m_rows;
    TapSurface *m_remainingRow = nullptr;
    TapSurface *m_changeRow = nullptr;
};

// Waits until a showing snackbar has closed, then closes the top dialog (the cancel of the payment dialog).
void closeDialogAfterSnackbar();

// A text of the payment pages at the given size, weight and colour.
TextWidget *paymentLabel(const QString &s, double size, int weight, const QColor &color,
    Qt::Alignment align = Qt::AlignCenter, bool italic = false);
