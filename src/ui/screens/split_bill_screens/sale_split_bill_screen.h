#pragma once

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class BackAppBarWidget;
class ButtonWidget;
class LoadingOverlayWidget;
class SaleSplitBillColumnStrip;
class SaleSplitBillDrawerWidget;
class SideDrawerOverlay;
class TapSurface;
class TextLabelWidget;

// The split of the table's bills, full screen over the sale screen: a column per shown bill, lines moved
// between them by drag and drop or by selecting quantities and taking them in, the bills' totals under it,
// and the save. Large layout: "cancel", "new_bill" and "save" in the footer; phone layout: "new_bill" in
// the app bar and a full-width "save" under the footer. All state is the controller's.
class SaleSplitBillScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSplitBillScreen(QWidget *parent = nullptr);

    static QWidget *fromArgs(const QVariantMap &args);

    SaleSplitBillController *controller() const { return m_controller; }
    bool isLarge() const { return m_large; }
    BackAppBarWidget *appBar() const { return m_bar; }
    TapSurface *menuButton() const { return m_menu; }
    TapSurface *appBarNewBillButton() const { return m_barNewBill; }
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    SaleSplitBillColumnStrip *strip() const { return m_strip; }
    TextLabelWidget *totalBillsText() const { return m_totalBills; }
    TextLabelWidget *totalAmountText() const { return m_totalAmount; }
    ButtonWidget *cancelButton() const { return m_cancel; }
    ButtonWidget *newBillButton() const { return m_newBill; }
    ButtonWidget *saveButton() const { return m_save; }
    ButtonWidget *phoneSaveButton() const { return m_phoneSave; }
    // Opens the end drawer; null while the bills load.
    SaleSplitBillDrawerWidget *openDrawer();
    SaleSplitBillDrawerWidget *drawer() const;

    // Redraws now instead of on the next turn of the event loop.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseLayout();
    void applyLayout();
    QWidget *buildFooter();
    void close();

    PageController<SaleSplitBillController> m_controller;
    bool m_large = false;
    BackAppBarWidget *m_bar = nullptr;
    TapSurface *m_menu = nullptr;
    TapSurface *m_barNewBill = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    SaleSplitBillColumnStrip *m_strip = nullptr;
    TextLabelWidget *m_totalBills = nullptr;
    TextLabelWidget *m_totalAmount = nullptr;
    ButtonWidget *m_cancel = nullptr;
    ButtonWidget *m_newBill = nullptr;
    ButtonWidget *m_save = nullptr;
    ButtonWidget *m_phoneSave = nullptr;
    QPointer<SideDrawerOverlay> m_drawer;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
