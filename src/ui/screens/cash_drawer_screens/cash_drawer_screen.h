#pragma once

#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

class BackAppBarWidget;
class CashDrawerCardWidget;
class LoadingOverlayWidget;
class UIPageCenterWidget;
class WindowMenuButtonWidget;

// A page of the cash drawer: the app bar with the window menu, then, under the busy overlay, a centred
// white panel with the key figures and the three movement cards ("Cash In", "Cash Out", "Cash Deposit").
// The large page shows the figures as full tiles, the small one as compact tiles.
class CashDrawerPageWidget : public QWidget
{
    Q_OBJECT
public:
    CashDrawerPageWidget(bool isLarge, QWidget *parent = nullptr);

    CashDrawerController *controller() const { return m_controller; }
    bool isLarge() const { return m_large; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    WindowMenuButtonWidget *windowMenu() const;
    CashDrawerCardWidget *card(const QString &transactionType) const;
    QWidget *kpi() const;
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildPanel();
    // What of the layout depends on the width: the figures three across, the rows wide.
    int layoutKey() const;

    QPointer<CashDrawerController> m_controller;
    bool m_large = true;
    BackAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<UIPageCenterWidget> m_page;
    int m_builtKey = -1;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

class CashDrawerLargeScreen : public CashDrawerPageWidget
{
    Q_OBJECT
public:
    explicit CashDrawerLargeScreen(QWidget *parent = nullptr) : CashDrawerPageWidget(true, parent) { }
};

class CashDrawerSmallScreen : public CashDrawerPageWidget
{
    Q_OBJECT
public:
    explicit CashDrawerSmallScreen(QWidget *parent = nullptr) : CashDrawerPageWidget(false, parent) { }
};

// The route of the home screen's cash-drawer entry: the large page from a width of 800, else the small
// one. Its controller lives as long as the route, so the next opening reads the drawer again.
class CashDrawerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashDrawerScreen(QWidget *parent = nullptr);
    ~CashDrawerScreen() override;

    CashDrawerPageWidget *currentPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose();

    QStackedLayout *m_stack = nullptr;
    QPointer<CashDrawerPageWidget> m_large;
    QPointer<CashDrawerPageWidget> m_small;
};
