#pragma once

#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/screens/period_screens/period_page_widget.h"
#include "ui/screens/period_screens/period_route.h"

#include <QList>
#include <QPointer>

class ButtonWidget;
class PeriodFigureWidget;
class TextFieldWidget;

// The page that closes the cashier shift: the branch, how the shift was opened, where and by whom it
// closes, the drawer's open bills, with setting 36 the drawer's balance and a cash deposit, then the
// cash counted per currency with its total (and with setting 36 its difference from the balance) and
// a closing note; "close", "view shift report" and "off shift" below.
class CloseCashierShiftLargeScreen : public PeriodPage<CloseCashierShiftController>
{
    Q_OBJECT
public:
    explicit CloseCashierShiftLargeScreen(QWidget *parent = nullptr);

    QList<TextFieldWidget *> amountFields() const { return m_amounts; }
    TextFieldWidget *totalField() const;
    // Shown with setting 36 only.
    TextFieldWidget *differentialField() const;
    PeriodFigureWidget *balance() const;
    // None while the drawer has no open bill.
    PeriodFigureWidget *pendingOrder() const;
    ButtonWidget *reportButton() const { return pageButton(QStringLiteral("Report")); }
    ButtonWidget *offShiftButton() const { return pageButton(QStringLiteral("Off")); }

    // The label of the difference: the translated "differential_amount", then "(over)" or "(short)"
    // when the count and the balance differ by half a cent or more, then " : ".
    static QString differentialLabel(double difference);
    // The difference as the field shows it: nothing under half a cent, never "-0.00".
    static QString differentialText(double difference);

private:
    // What decides the page's blocks; a change rebuilds it, anything else updates the fields in place.
    QString layoutKey() const;
    void sync();
    QWidget *buildBody() override;
    // The cash counted, its total and difference, and the closing note.
    QWidget *buildCount();

    QList<TextFieldWidget *> m_amounts;
    QPointer<TextFieldWidget> m_total;
    QPointer<TextFieldWidget> m_differential;
    QString m_builtKey;
    CoalescedCall m_syncCall { this, [this] { sync(); } };
};

// The route of the home screen's "close cashier shift" entry.
class CloseCashierShiftScreen : public PeriodRoute<CloseCashierShiftLargeScreen, CloseCashierShiftController>
{
    Q_OBJECT
public:
    explicit CloseCashierShiftScreen(QWidget *parent = nullptr);
};
