/*
 * Declares a screen with a lasting frame and short-lived contents. The constructor creates the
 * bars, columns, search field and overlay, while the title, buttons, menu list and bill widgets
 * are replaced by the private rebuild methods. A pointer obtained from an accessor for one of
 * those contents is therefore good only until the next rebuild of its region and should be fetched
 * again afterwards. The controller is watched through a QPointer and not owned.
 */
#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class LoadingOverlayWidget;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;
class SaleAppBarActionButtonWidget;
class SaleAppBarTitleWidget;
class SaleBillOperationButtonWidget;
class SaleController;
class SaleInformationWidged;
class SaleItemOperationButtonWidget;
class SaleMenuListWidget;
class SaleMenuShortcurtWidget;
class SaleOrderItemLayoutWidget;
class SaleSummaryDataWidget;
class SaleDurationWidget;
class TapSurface;
class TextFieldSearchWidget;

// The desktop layout of the sale screen: the app bar (back, title, product search, the bill actions and
// the more-options menu), then the menu side (shortcuts, menu grid, bill operation bar) and the bill side
// (check-in time, bill heading, lines, totals, submit bar, line operation column) over the busy overlay.
// Each region redraws from the controller's observables; every press calls the controller.
class SaleLargeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleLargeScreen(SaleController *controller, QWidget *parent = nullptr);
    ~SaleLargeScreen() override;

    SaleController *controller() const { return m_controller; }
    TapSurface *backButton() const { return m_back; }
    // Null until the app bar has been built with a controller.
    SaleAppBarTitleWidget *title() const { return m_title; }
    TextFieldSearchWidget *searchField() const { return m_search; }
    QList<SaleAppBarActionButtonWidget *> actionButtons() const { return m_actionButtons; }
    SaleAppBarActionButtonWidget *actionButton(const QString &labelKey) const;
    SaleMenuShortcurtWidget *shortcuts() const { return m_shortcuts; }
    // Stays null until the menu is first built, which needs a controller and a window of at least
    // the desktop minimum width.
    SaleMenuListWidget *menuList() const { return m_menuList; }
    QList<SaleBillOperationButtonWidget *> billButtons() const { return m_billButtons; }
    SaleBillOperationButtonWidget *billButton(const QString &labelKey) const;
    QList<SaleItemOperationButtonWidget *> itemButtons() const { return m_itemButtons; }
    SaleItemOperationButtonWidget *itemButton(const QString &labelKey) const;
    // Null when the last rebuild of the bill side found no checked-in table.
    SaleDurationWidget *duration() const { return m_duration; }
    SaleInformationWidged *information() const { return m_information; }
    SaleOrderItemLayoutWidget *lines() const { return m_lines; }
    SaleSummaryDataWidget *summary() const { return m_summary; }
    // Null outside table mode, where the bill side has no submit bar.
    TapSurface *submitButton() const { return m_submit; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    QWidget *billSide() const { return m_billSide; }
    QWidget *itemColumn() const { return m_itemColumn; }
    // Opens the more-options menu as its button does.
    QMenu *openMoreOptions();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildAppBar();
    void rebuildMenu();
    void rebuildBillBar();
    void rebuildBillSide();

    // Turns null by itself when the controller is destroyed, which is why the rebuild methods test
    // it first.
    QPointer<SaleController> m_controller;
    TapSurface *m_back = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    SaleAppBarTitleWidget *m_title = nullptr;
    TextFieldSearchWidget *m_search = nullptr;
    QWidget *m_actions = nullptr;
    QList<SaleAppBarActionButtonWidget *> m_actionButtons;
    LoadingOverlayWidget *m_overlay = nullptr;
    QWidget *m_menuSide = nullptr;
    QVBoxLayout *m_menuCol = nullptr;
    SaleMenuShortcurtWidget *m_shortcuts = nullptr;
    SaleMenuListWidget *m_menuList = nullptr;
    QWidget *m_billBar = nullptr;
    QList<SaleBillOperationButtonWidget *> m_billButtons;
    QWidget *m_billSide = nullptr;
    QWidget *m_billColumn = nullptr;
    QWidget *m_itemColumn = nullptr;
    QList<SaleItemOperationButtonWidget *> m_itemButtons;
    SaleDurationWidget *m_duration = nullptr;
    SaleInformationWidged *m_information = nullptr;
    SaleOrderItemLayoutWidget *m_lines = nullptr;
    SaleSummaryDataWidget *m_summary = nullptr;
    TapSurface *m_submit = nullptr;
    // Starts at -1, which equals neither class 0 nor class 1, so the first resize always requests
    // the bill side.
    int m_lastWidthClass = -1;
    int m_lastSelected = -1;
    // The four calls come after the members their rebuilds use, so they are initialised last and
    // destroyed first.
    CoalescedCall m_appBarCall { this, [this] { rebuildAppBar(); } };
    CoalescedCall m_menuCall { this, [this] { rebuildMenu(); } };
    CoalescedCall m_billBarCall { this, [this] { rebuildBillBar(); } };
    CoalescedCall m_billSideCall { this, [this] { rebuildBillSide(); } };
};
