#pragma once

#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/layouts/responsive_layout.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class ButtonWidget;
class LoadingOverlayWidget;
class PeriodFigureWidget;
class TextFieldWidget;
class UIPageCenterWidget;
class WindowMenuButtonWidget;

// The page that closes the cashier shift: the branch, how the shift was opened, where and by whom it
// closes, the drawer's open bills, with setting 36 the drawer's balance and a cash deposit, then the
// cash counted per currency with its total (and with setting 36 its difference from the balance) and
// a closing note; "close", "view shift report" and "off shift" below.
class CloseCashierShiftLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CloseCashierShiftLargeScreen(QWidget *parent = nullptr);

    CloseCashierShiftController *controller() const { return m_controller; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    WindowMenuButtonWidget *windowMenu() const;
    QList<TextFieldWidget *> amountFields() const { return m_amounts; }
    TextFieldWidget *totalField() const;
    // Shown with setting 36 only.
    TextFieldWidget *differentialField() const;
    PeriodFigureWidget *balance() const;
    // None while the drawer has no open bill.
    PeriodFigureWidget *pendingOrder() const;
    TextFieldWidget *noteField() const;
    ButtonWidget *cancelButton() const;
    ButtonWidget *reportButton() const;
    ButtonWidget *offShiftButton() const;
    void rebuild();

    // The label of the difference: the translated "differential_amount", then "(over)" or "(short)"
    // when the count and the balance differ, then " : ".
    static QString differentialLabel(double difference);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitFooter();
    // What decides the page's blocks; a change rebuilds it, anything else updates the fields in place.
    QString layoutKey() const;
    void sync();
    QWidget *buildBody();

    QPointer<CloseCashierShiftController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    QList<TextFieldWidget *> m_amounts;
    QPointer<TextFieldWidget> m_total;
    QPointer<TextFieldWidget> m_differential;
    QPointer<TextFieldWidget> m_note;
    QString m_builtKey;
    CoalescedCall m_syncCall { this, [this] { sync(); } };
};

// The route of the home screen's "close cashier shift" entry; one layout at every size. Its controller
// lives as long as the route.
class CloseCashierShiftScreen : public BodyResponsiveLayout
{
    Q_OBJECT
public:
    explicit CloseCashierShiftScreen(QWidget *parent = nullptr);
    ~CloseCashierShiftScreen() override;
};
