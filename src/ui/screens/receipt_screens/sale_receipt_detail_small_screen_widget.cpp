/*
 * Builds the narrow invoice as one column in a card that scrolls vertically, reading the sale from
 * the shared controller once, in the constructor. The sale goes through the invoice helpers, which
 * turn it into label and value rows, and those rows become child widgets with object names to find
 * them by. Sold lines are drawn by a small widget of their own, which paints the rule beneath
 * itself. Nothing here connects to the controller's changes, so new data shows only when the
 * widget is built again. Taps on the day and shift rows go back to the controller.
 */
#include "ui/screens/receipt_screens/sale_receipt_detail_small_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"
#include "core/languages/language.h"
#include "ui/screens/receipt_screens/invoice_widgets.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_screen_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace invoice_style;
namespace inv = sale_receipt_invoice;

// The details column has the stretch and takes the spare width, while the amount keeps its own
// width and stays level with the name. Optional parts add no widget when the line lacks them, so
// the item's height follows its content.
SaleProductItemSmallScreenWidget::SaleProductItemSmallScreenWidget(const SaleProductModel &line, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductItemSmall"));
    auto *row = new QHBoxLayout(this);
    // The red rule sits 5 under the content; 20 of space follow before the next item.
    row->setContentsMargins(0, 0, 0, 31);
    row->setSpacing(10);
    auto *details = new QVBoxLayout;
    details->setSpacing(0);
    const bool deleted = line.is_deleted.value_or(false);
    auto *name
        = text(inv::lineName(line, false), 15, this, 400, false, Qt::AlignLeft, deleted ? dangerColor() : textColor());
    name->setObjectName(QStringLiteral("lineName"));
    if (deleted) {
        // The strike-through is not among the arguments passed to text(), so the style is read
        // back, changed and set again as a whole.
        TextWidget::Style st = name->style();
        st.lineThrough = true;
        name->setStyle(st);
    }
    details->addWidget(name);
    details->addSpacing(5);

    // Quantity times price, then the discount in red.
    const QString discount = inv::lineDiscount(line);
    // This string is shown as rich text, so each formatted value is escaped before it is joined
    // with markup. A quantity of 2 at a price formatted as $3.50 reads "2 x$3.50", and a discount
    // text of 10% adds "(Dis. 10%)" in red.
    QString qty = App::numberFormat(line.quantity).toHtmlEscaped() + QStringLiteral(" x")
        + App::mainCurrencyFormat(line.price).toHtmlEscaped() + QStringLiteral(" ");
    if (!discount.isEmpty())
        qty += QStringLiteral("<span style=\"color:red\">(Dis. ") + discount.toHtmlEscaped()
            + QStringLiteral(")</span>");
    auto *qtyText = text(qty, 11, this);
    // Set explicitly because a line without a discount holds no tag for automatic detection to
    // find, and its escaped characters could then appear as raw entities.
    qtyText->setTextFormat(Qt::RichText);
    qtyText->setObjectName(QStringLiteral("lineQuantity"));
    details->addWidget(qtyText);
    for (const QString &m : inv::modifierLines(line))
        details->addWidget(text(m, 12, this, 400, true));
    // An absent flag counts as not free.
    if (line.is_free.value_or(false))
        details->addWidget(freePill(11, this), 0, Qt::AlignLeft);
    for (const QString &p : inv::parkLines(line))
        details->addWidget(text(p, 10, this, 400, true, Qt::AlignLeft, primaryColor()));
    for (const QString &n : inv::noteLines(line, false))
        details->addWidget(text(n, 11, this, 400, true));
    row->addLayout(details, 1);
    auto *amount = text(inv::lineAmount(line), 14, this, 400, false, Qt::AlignRight);
    amount->setObjectName(QStringLiteral("lineAmount"));
    // The amount stays on one line, so in a narrow item it is the details column that wraps.
    amount->setWordWrap(false);
    row->addWidget(amount, 0, Qt::AlignTop);
}

// The rule is placed from the bottom edge, so it works with the bottom margin of 31 set in the
// constructor. In an item 100 high the content ends with row 68 and the rule is row 74, which
// leaves five clear rows between them. Change the margin and the 26 together.
void SaleProductItemSmallScreenWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 26, width(), 1), palette::withOpacity(Qt::red, 0.6));
}

// The controller must already hold the sale when this is built. SaleReceiptDetailViewBase sees to
// that by calling onInitState() before its first redraw().
SaleReceiptDetailSmallScreenWidget::SaleReceiptDetailSmallScreenWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<SaleReceiptDetailController>())
{
    setObjectName(QStringLiteral("saleReceiptDetailSmallScreenWidget"));
    const SaleModel &sale = m_controller->sale();
    // Sorting comes before any section is built, because the product loop further down takes the
    // lines in the order get_sale_products() gives them.
    inv::sortLines(sale);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so with the horizontal bar off the content has to
    // wrap to fit.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    enableDragScroll(m_scroll);
    outer->addWidget(m_scroll);

    // Created without a parent because setWidget() below makes the scroll area its owner.
    auto *holder = new QWidget;
    auto *hl = new QVBoxLayout(holder);
    hl->setContentsMargins(6, 6, 6, 6);
    m_card = new InvoiceCardWidget(holder);
    hl->addWidget(m_card);
    // Takes up the height left under a short invoice, so the card keeps its natural height at the
    // top.
    hl->addStretch(1);
    m_scroll->setWidget(holder);

    auto *col = new QVBoxLayout(m_card);
    // The branch name starts clear of the status ribbon across the top-left corner.
    col->setContentsMargins(12, 78, 12, 10);
    col->setSpacing(4);

    const BusinessBranchModel &branch = App::businessBranch;
    auto *branchName
        = text(App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), 16, m_card, 700);
    branchName->setObjectName(QStringLiteral("branchName"));
    col->addWidget(branchName);
    // Absent and empty addresses are both left out, and the dereference inside is reached only
    // when there is a value.
    if (!branch.address_en.value_or(QString()).isEmpty()) {
        auto *w = text(*branch.address_en, 14, m_card);
        w->setObjectName(QStringLiteral("branchAddress"));
        col->addWidget(w);
    }
    if (!branch.phoneNumber().isEmpty()) {
        auto *w = text(branch.phoneNumber(), 14, m_card);
        w->setObjectName(QStringLiteral("branchPhone"));
        col->addWidget(w);
    }
    col->addSpacing(15);

    col->addWidget(text(translate(QStringLiteral("invoice")).toUpper(), 18, m_card, 600, false, Qt::AlignHCenter));
    col->addWidget(text(
        QStringLiteral("INV# ") + sale.document_number.value_or(QString()), 14, m_card, 400, false, Qt::AlignHCenter));
    col->addWidget(text(translate(QStringLiteral("sale_number"),
                            { { QStringLiteral("number"), sale.sale_number.value_or(QString()) } }),
        14, m_card, 400, false, Qt::AlignHCenter));
    col->addWidget(text(translate(QStringLiteral("balance_due")), 14, m_card, 400, false, Qt::AlignHCenter));
    auto *balance = text(inv::balanceDue(sale, false), 16, m_card, 700, false, Qt::AlignHCenter);
    balance->setObjectName(QStringLiteral("invoiceBalance"));
    col->addWidget(balance);
    col->addSpacing(15);

    col->addWidget(
        invoiceCustomerBlock(m_controller->customerStatusText(), m_controller->customerStatusColor(), m_card));
    col->addSpacing(15);

    auto *info = new QWidget(m_card);
    info->setObjectName(QStringLiteral("invoiceInformation"));
    auto *il = new QVBoxLayout(info);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    il->addWidget(informationHeading(info));
    // The tap handlers capture this guarded pointer, not the widget, so a tap after the controller
    // is gone does nothing.
    QPointer<SaleReceiptDetailController> c = m_controller;
    for (const inv::InformationRow &r : inv::informationRows(sale)) {
        // Stays empty for a row that links to no report, and is passed on like that.
        std::function<void()> onTap;
        if (r.link == inv::InformationRow::Link::WorkingDay) {
            // The number and id are copied into the handler, which therefore does not depend on
            // the sale still being there when the tap comes.
            onTap = [c, number = sale.working_day_number, day = sale.working_day_id] {
                if (c)
                    c->_onViewReport(number, day);
            };
        } else if (r.link == inv::InformationRow::Link::CashierShift) {
            // The shift's report passes the working day as well; the extra third argument is what
            // sets this call apart from the day's report.
            onTap = [c, number = sale.cashier_shift_number, day = sale.working_day_id, shift = sale.cashier_shift_id] {
                if (c)
                    c->_onViewReport(number, day, shift);
            };
        }
        auto *rowWidget = new InvoiceInformationRowWidget(r.label, r.value, onTap, info);
        // Lifts any maximum width the row may carry, so that it can span the card.
        rowWidget->setMaximumWidth(QWIDGETSIZE_MAX);
        rowWidget->setObjectName(QStringLiteral("info_") + r.key);
        il->addWidget(rowWidget);
    }
    col->addWidget(info);
    col->addSpacing(15);

    col->addWidget(text(translate(QStringLiteral("products_sold")), 14, m_card, 800));
    col->addWidget(divider(m_card, palette::grey300()));
    col->addSpacing(10);
    for (const SaleProductModel &line : sale.get_sale_products())
        col->addWidget(new SaleProductItemSmallScreenWidget(line, m_card));

    auto *totals = new QWidget(m_card);
    totals->setObjectName(QStringLiteral("invoiceTotals"));
    auto *tl = new QVBoxLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    for (const inv::TotalRow &t : inv::totalRows(sale, false)) {
        FooterTablePanelWidget::Params p;
        p.label = t.label;
        p.value = t.value;
        p.fontSize = 14;
        // Other rows keep the default colour of the parameters.
        if (t.isRed)
            p.color = QColor(Qt::red);
        auto *panel = new FooterTablePanelWidget(p, totals);
        panel->setObjectName(QStringLiteral("total_") + t.key);
        tl->addWidget(panel);
    }
    // The payments go into the same layout as the totals, so they follow straight after the last
    // total row.
    addInvoicePaymentRows(tl, false, 0, totals);
    col->addWidget(totals);
    col->addSpacing(15);

    const QString note = sale.sale_note.value_or(QString());
    if (!note.isEmpty()) {
        auto *w = text(translate(QStringLiteral("note")) + QStringLiteral(": ") + note, 13, m_card, 400, true);
        w->setObjectName(QStringLiteral("invoiceNote"));
        col->addWidget(w);
        col->addSpacing(15);
    }
    for (const QString &line : inv::footerLines(sale)) {
        auto *w = text(line, 11, m_card, 400, true, Qt::AlignHCenter, QColor(0xc1, 0xc1, 0xc1));
        // The footer lines share one object name, so a lookup by name has to ask for all of them.
        w->setObjectName(QStringLiteral("invoiceFooterLine"));
        col->addWidget(w);
    }
    col->addSpacing(10);
    // The card's first argument is the reverse of isOpen, so a sale that is no longer open is the
    // one marked with its status text and colour.
    m_card->setStatus(
        !m_controller->isOpen(), m_controller->saleStatusText(), m_controller->saleStatusColor(), QPoint(28, 20));
}
