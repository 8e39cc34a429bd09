/*
 * Puts the split page together and keeps it in step with its controller. The constructor builds
 * the bar, the column strip, the footer and the phone's save button once, and user actions on them
 * go to the controller. Changes of the bills, of isLoading or of isSaving request a rebuild, which
 * pushes the new state into the existing widgets. Layout runs on a separate path: resize and show
 * events measure the width and only switch which buttons are visible. The drawer is made on demand
 * and follows the bills on its own.
 */
#include "ui/screens/split_bill_screens/sale_split_bill_screen.h"

#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/split_bill_screens/sale_split_bill_columns.h"
#include "ui/screens/split_bill_screens/sale_split_bill_drawer_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/drawer_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

ButtonWidget *splitFooterButton(
    const QString &key, const QString &icon, const QColor &fill, std::function<void()> onTap)
{
    ButtonWidget::Options o;
    o.text = translate(key);
    o.icon = icon;
    o.iconSize = 18;
    o.background = fill;
    o.color = lightColor();
    o.radius = 3;
    o.height = 40;
    o.onTap = std::move(onTap);
    auto *b = new ButtonWidget(o);
    // The key serves as both text key and object name, so two buttons with the same key would
    // share a name; the phone's save button is renamed after it is made for that reason.
    b->setObjectName(QStringLiteral("splitBill_") + key);
    return b;
}

} // namespace

QWidget *SaleSplitBillScreen::fromArgs(const QVariantMap &)
{
    return new SaleSplitBillScreen;
}

SaleSplitBillScreen::SaleSplitBillScreen(QWidget *parent) : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("saleSplitBillScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#saleSplitBillScreen { background: white; }"));
    // The handlers below copy this guarded pointer and test it on each call, so a tap that comes
    // after the controller is gone does nothing.
    QPointer<SaleSplitBillController> c(m_controller.get());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_bar = new BackAppBarWidget(
        translate(QStringLiteral("split_bills")), [this] { close(); }, this);
    m_bar->setBackIcon(QStringLiteral("close"));
    SaleButtonParams newBill;
    newBill.label = translate(QStringLiteral("new_bill"));
    newBill.icon = QStringLiteral("add_circle");
    newBill.onPressed = [c] {
        if (c)
            c->onNewBillPressed();
    };
    m_barNewBill = new SaleAppBarActionButtonWidget(newBill, m_bar);
    m_barNewBill->setObjectName(QStringLiteral("splitBillBarNewBill"));
    m_bar->addActionWidget(m_barNewBill);
    m_menu = appBarIconButton(
        QStringLiteral("menu"), [this] { openDrawer(); }, m_bar);
    m_menu->setObjectName(QStringLiteral("splitBillMenu"));
    m_bar->addActionWidget(m_menu);
    col->addWidget(m_bar);

    SaleSplitBillStripHandlers h;
    h.onLineTap = [c](const QString &billId, int index) {
        if (c)
            c->_onItemPressed(billId, index);
    };
    // Four plain ints that the compiler cannot tell apart: the old place comes first, then the new
    // one, each as index before column.
    h.onLineDrop = [c](int oldIndex, int oldColumn, int newIndex, int newColumn) {
        if (c)
            c->onSaleProductItemMoved(oldIndex, oldColumn, newIndex, newColumn);
    };
    h.onColumnDrop = [c](int from, int to) {
        if (c)
            c->onSaleDragMoved(from, to);
    };
    h.onDelete = [c](const QString &billId) {
        if (c)
            c->onRemoveBillPressed(billId);
    };
    h.onDownload = [c](const QString &billId) {
        if (c)
            c->onDownloadItemPressed(billId);
    };
    h.onShowData = [c] {
        if (c)
            c->onSaleSplitBillSaleListPressed();
    };
    m_strip = new SaleSplitBillColumnStrip(h);
    // The overlay holds the strip alone. The app bar and the footer lie outside it and are not
    // covered while it is busy.
    m_overlay = new LoadingOverlayWidget(m_strip, true, this);
    col->addWidget(m_overlay, 1);
    col->addWidget(buildFooter());

    const auto onSave = [c] {
        if (c)
            c->onSavePressed();
    };
    m_phoneSave = splitFooterButton(QStringLiteral("save"), QStringLiteral("save"), infoColor(), onSave);
    m_phoneSave->setObjectName(QStringLiteral("splitBillPhoneSave"));
    m_phoneSave->setFixedHeight(50);
    col->addWidget(m_phoneSave);

    // Built in the phone's layout until the page knows its width: the desktop's footer row, shown, would widen
    // a phone's window for good before the page first shows.
    applyLayout();

    if (c) {
        // The three observables have different types, and a braced list in a range-for needs a
        // single one, hence the casts to the base. All share one coalesced call instead of
        // rebuilding straight from each signal.
        for (ObservableBase *o : { static_cast<ObservableBase *>(&c->bills),
                 static_cast<ObservableBase *>(&c->isLoading), static_cast<ObservableBase *>(&c->isSaving) })
            connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    }
    // The observables report changes only, so the state the controller already has must be drawn
    // once by hand.
    rebuild();
}

QWidget *SaleSplitBillScreen::buildFooter()
{
    QPointer<SaleSplitBillController> c(m_controller.get());
    // Made without a parent, and passed with its labels and buttons to the footer widget at the
    // end. The labels start with empty values, which rebuild() fills in.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(2);
    TextLabelWidget::Style st;
    st.labelWeight = 700;
    st.labelColor = Qt::black;
    st.valueColor = Qt::black;
    st.size = 14;
    m_totalBills = new TextLabelWidget(translate(QStringLiteral("total_bill")) + QStringLiteral(":"), QString(), st);
    st.size = 16;
    m_totalAmount = new TextLabelWidget(translate(QStringLiteral("total_amount")) + QStringLiteral(":"), QString(), st);
    totals->addWidget(m_totalBills);
    totals->addWidget(m_totalAmount);
    line->addLayout(totals, 1);

    m_cancel = splitFooterButton(QStringLiteral("cancel"), QStringLiteral("reply"),
        palette::withOpacity(dangerColor(), 0.75), [this] { close(); });
    m_newBill = splitFooterButton(QStringLiteral("new_bill"), QStringLiteral("add_circle"), primaryColor(), [c] {
        if (c)
            c->onNewBillPressed();
    });
    m_save = splitFooterButton(QStringLiteral("save"), QStringLiteral("save"), infoColor(), [c] {
        if (c)
            c->onSavePressed();
    });
    m_save->setFixedWidth(100);
    for (ButtonWidget *b : { m_cancel, m_newBill, m_save })
        line->addWidget(b);
    // Justified: the row itself spreads the totals and the buttons.
    return new FullDialogFooterWidget(QList<QWidget *> { row }, {}, {}, Qt::AlignJustify);
}

void SaleSplitBillScreen::rebuild()
{
    SaleSplitBillController *c = m_controller;
    if (!c)
        return;
    const bool loading = c->isLoading();
    // The overlay is busy during both loading and saving, but the strip below is told of loading
    // only, so a save does not put it in its loading state.
    m_overlay->setBusy(loading || c->isSaving());
    m_strip->setBills(
        c->bills(), [c](const GroupSaleModel &bill) { return c->isCurrentBill(bill); }, loading,
        [c](const GroupSaleModel &bill) { return c->saveMark(bill); });
    m_totalBills->setValue(translate(QStringLiteral("total_bill")) + QStringLiteral(":"), c->getTotalBills());
    m_totalAmount->setValue(translate(QStringLiteral("total_amount")) + QStringLiteral(":"), c->getTotalAmount());
    // The drawer is not offered while the bills load.
    if (loading && m_drawer)
        m_drawer->close();
    // Matches openDrawer(), which refuses while loading: the button is gone for as long as a tap
    // on it would do nothing.
    m_menu->setVisible(!loading);
}

SaleSplitBillDrawerWidget *SaleSplitBillScreen::openDrawer()
{
    SaleSplitBillController *c = m_controller;
    if (!c || c->isLoading())
        return nullptr;
    // An open drawer is reused, so a second call returns the same widget. The QPointer turns null
    // once the overlay is deleted, and the next call then makes a new one.
    if (!m_drawer)
        m_drawer = SideDrawerOverlay::open(this, new SaleSplitBillDrawerWidget(c), Qt::RightEdge);
    return drawer();
}

SaleSplitBillDrawerWidget *SaleSplitBillScreen::drawer() const
{
    return m_drawer ? qobject_cast<SaleSplitBillDrawerWidget *>(m_drawer->drawer()) : nullptr;
}

// Hides QWidget::close(), which is not virtual: the back button and "cancel" come here, but a
// close() called through a QWidget pointer does not. With a controller, leaving is its decision;
// without one, the page just goes back if a UI port is installed.
void SaleSplitBillScreen::close()
{
    // Drops the split, unless some bills are saved and others not: the controller asks first.
    if (SaleSplitBillController *c = m_controller)
        c->onClosePressed();
    else if (ui_port::isInstalled())
        ui_port::get().back();
}

void SaleSplitBillScreen::chooseLayout()
{
    // Decided by the width of this page, not of the screen. Until the first resize or show event
    // m_large keeps its initial false, the phone layout.
    m_large = MyResponsiveScreen { double(width()), this }.getDesktop();
    applyLayout();
}

// Touches buttons from the bar, the footer and the phone row, so the constructor may call it only
// after all of them exist. It sets every button both ways, so repeating it on each resize does no
// harm.
void SaleSplitBillScreen::applyLayout()
{
    m_barNewBill->setVisible(!m_large);
    m_cancel->setVisible(m_large);
    m_newBill->setVisible(m_large);
    m_save->setVisible(m_large);
    m_phoneSave->setVisible(!m_large);
}

void SaleSplitBillScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

void SaleSplitBillScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Measured again here, so that the layout fits the current width even when showing the page
    // brings no resize event.
    chooseLayout();
}
