#pragma once

#include "ui/app/coalesced_call.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class LoadingOverlayWidget;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;
class SaleAppBarActionButtonWidget;
class SaleAppBarTitleWidget;
class SaleController;
class SaleMenuListWidget;
class SaleMenuShortcurtWidget;
class TapSurface;
class TextFieldSearchWidget;

// The phone layout of the sale screen, its menu page: a title bar (back, the bill's title with its sale-type
// and table actions, the search, in counter mode the switch of bills, the more-options menu; while searching
// the search field alone), then over the busy overlay the shortcut strip, the menu grid in phone cells with
// the ordered quantities, and the bill bar that sums the bill up and leads to the bill page.
class SaleSmallScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSmallScreen(SaleController *controller, QWidget *parent = nullptr);
    ~SaleSmallScreen() override;

    SaleController *controller() const { return m_controller; }
    TapSurface *backButton() const { return m_back; }
    SaleAppBarTitleWidget *title() const { return m_title; }
    TextFieldSearchWidget *searchField() const { return m_search; }
    QList<SaleAppBarActionButtonWidget *> actionButtons() const { return m_actionButtons; }
    SaleAppBarActionButtonWidget *actionButton(const QString &labelKey) const;
    SaleMenuShortcurtWidget *shortcuts() const { return m_shortcuts; }
    SaleMenuListWidget *menuList() const { return m_menuList; }
    TapSurface *billBar() const { return m_billBar; }
    // The bill bar's lines, top to bottom, and its colours.
    QStringList billBarTexts() const;
    QColor billBarColor() const;
    QColor billBarTextColor() const;
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    // Opens the more-options menu as its button does.
    QMenu *openMoreOptions();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildAppBar();
    void rebuildMenu();
    void rebuildBillBar();

    QPointer<SaleController> m_controller;
    QHBoxLayout *m_barRow = nullptr;
    TapSurface *m_back = nullptr;
    SaleAppBarTitleWidget *m_title = nullptr;
    TextFieldSearchWidget *m_search = nullptr;
    QList<SaleAppBarActionButtonWidget *> m_actionButtons;
    SaleAppBarActionButtonWidget *m_moreButton = nullptr;
    bool m_searchShown = false;
    LoadingOverlayWidget *m_overlay = nullptr;
    QVBoxLayout *m_bodyCol = nullptr;
    SaleMenuShortcurtWidget *m_shortcuts = nullptr;
    SaleMenuListWidget *m_menuList = nullptr;
    TapSurface *m_billBar = nullptr;
    QList<QWidget *> m_billBarLines;
    QColor m_billBarColor;
    QColor m_billBarTextColor;
    int m_lastWidth = -1;
    CoalescedCall m_appBarCall { this, [this] { rebuildAppBar(); } };
    CoalescedCall m_menuCall { this, [this] { rebuildMenu(); } };
    CoalescedCall m_billBarCall { this, [this] { rebuildBillBar(); } };
};
