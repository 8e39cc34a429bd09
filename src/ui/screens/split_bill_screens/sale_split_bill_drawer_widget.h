#pragma once

#include "ui/app/coalesced_call.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ButtonWidget;
class QVBoxLayout;
class SaleSplitBillController;
class TapSurface;

// The end drawer of the split screen: a tile per bill in column order (a tap shows or hides its column),
// then "show_all" while some bill is hidden and "hide_all" while some bill is shown. Follows the bills.
class SaleSplitBillDrawerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSplitBillDrawerWidget(SaleSplitBillController *controller, QWidget *parent = nullptr);

    const QList<TapSurface *> &tiles() const { return m_tiles; }
    // Null while not offered.
    ButtonWidget *showAllButton() const { return m_showAll; }
    ButtonWidget *hideAllButton() const { return m_hideAll; }
    void rebuild();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SaleSplitBillController> m_controller;
    QVBoxLayout *m_col = nullptr;
    QPointer<QWidget> m_body;
    QList<TapSurface *> m_tiles;
    ButtonWidget *m_showAll = nullptr;
    ButtonWidget *m_hideAll = nullptr;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
