/*
 * Lays out one sale as an invoice on a white card inside a scroll area. The constructor works in a
 * fixed order: sort the lines, size the card, add header, customer and information, lines, totals
 * and footer from top to bottom, then set the status ribbon. The build methods read the sale from
 * the shared SaleReceiptDetailController, while the sale_receipt_invoice functions supply most of
 * the rows and formatted texts. The two free functions fetch the same controller themselves, so
 * they need no instance of the screen widget.
 */
#include "ui/screens/receipt_screens/sale_receipt_detail_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"
#include "core/languages/language.h"
#include "ui/screens/receipt_screens/invoice_widgets.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace invoice_style;
namespace inv = sale_receipt_invoice;

namespace {

const QColor kHeadingColor(0x00, 0x78, 0xC1);

// A row of the lines table: six cells of equal width, a thin rule under each.
class LineRow : public QWidget
{
public:
    // Without a fill the row paints only its rule, and the card's white shows through.
    explicit LineRow(QWidget *parent, std::optional<QColor> fill = std::nullopt) : QWidget(parent), m_fill(fill)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    }
    void addCell(QWidget *cell)
    {
        // Ignoring the width hints and giving each cell stretch 1 makes the columns line up
        // although every row is a separate widget. On a card 775 wide, the side margins of 30 and
        // 22 leave 723, about 120 for each of six cells.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        static_cast<QHBoxLayout *>(layout())->addWidget(cell, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_fill)
            p.fillRect(rect(), *m_fill);
        p.setPen(QPen(palette::withOpacity(textColor(), 0.4), 1));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    std::optional<QColor> m_fill;
};

QWidget *cell(QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(6, 6, 6, 6);
    // The content may come without a parent; the box takes it over, so it is deleted together with
    // the row.
    content->setParent(box);
    l->addWidget(content);
    return box;
}

QWidget *iconText(const QString &icon, QWidget *content, QWidget *extra, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 18, textColor(), w));
    content->setParent(w);
    row->addWidget(content);
    // `extra` may be null, and then the row holds just the icon and the content.
    if (extra) {
        extra->setParent(w);
        row->addWidget(extra);
    }
    // Keeps icon, content and extra together at the left instead of spreading them over the width.
    row->addStretch(1);
    return w;
}

} // namespace

// The card stops growing at 775. From 690 to 815 it follows the window with 42 to spare, so 690
// gives 648 and 800 gives 758. Below 690 it stays at 650, and a narrower window has to scroll it
// sideways.
int SaleReceiptDetailScreenWidget::cardWidth(int windowWidth)
{
    if (windowWidth > 815)
        return 775;
    if (windowWidth >= 690)
        return windowWidth - 42;
    return 650;
}

// The customer's name and phone come from the controller's sale; only the status text and its
// colour are handed in.
QWidget *invoiceCustomerBlock(const QString &statusText, const QColor &statusColor, QWidget *parent)
{
    auto *c = Registry::instance().put<SaleReceiptDetailController>();
    const SaleModel &sale = c->sale();
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("invoiceCustomer"));
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(text(translate(QStringLiteral("customer")), 14, block, 600));
    auto *name = text(inv::customerText(sale), 14, block);
    name->setObjectName(QStringLiteral("customerText"));
    // On one line, so the status chip sits right beside the name.
    name->setWordWrap(false);
    col->addWidget(iconText(QStringLiteral("group"), name, customerChip(statusText, statusColor, block), block));
    const QString phone = inv::customerPhone(sale);
    // Without a phone the whole row is left out, so no lone icon remains.
    if (!phone.isEmpty()) {
        auto *phoneText = text(phone, 14, block);
        phoneText->setObjectName(QStringLiteral("customerPhone"));
        col->addWidget(iconText(QStringLiteral("phone"), phoneText, nullptr, block));
    }
    return block;
}

// Appends to `column` in a fixed order: the payments, a rule, the total and the change. `wide` is
// passed on to paymentRows and also decides whether a rule is drawn above the first payment.
void addInvoicePaymentRows(QVBoxLayout *column, bool wide, int valueInset, QWidget *parent)
{
    auto *c = Registry::instance().put<SaleReceiptDetailController>();
    const inv::PaymentRows rows = inv::paymentRows(c->sale(), wide);
    auto add = [&](const inv::TotalRow &r, const char *name) {
        FooterTablePanelWidget::Params p;
        p.label = r.label;
        p.value = r.value;
        p.fontSize = 12;
        p.valueInset = valueInset;
        // The row makes itself visible in its constructor, so without a parent it would open as a
        // window of its own. `column` may not belong to a widget yet, which is why the parent is
        // passed separately.
        auto *w = new FooterTablePanelWidget(p, parent);
        // Replaces the general name given by the panel's constructor, so payments, total and
        // change can be told apart by object name.
        w->setObjectName(QLatin1String(name));
        column->addWidget(w);
    };
    // The narrow form draws its own rule above the payments, and only when there is at least one.
    if (!wide && !rows.entries.empty())
        column->addWidget(divider(parent, palette::grey300()));
    for (const inv::TotalRow &r : rows.entries)
        add(r, "paymentRow");
    if (rows.hasDivider) {
        QWidget *line = divider(parent, palette::grey400());
        line->setObjectName(QStringLiteral("paymentDivider"));
        column->addWidget(line);
    }
    // Total and change are optional; each gets a row only when paymentRows supplied it.
    if (rows.total)
        add(*rows.total, "paymentTotal");
    if (rows.change)
        add(*rows.change, "paymentChange");
}

SaleReceiptDetailScreenWidget::SaleReceiptDetailScreenWidget(const QString &customerStatusText,
    const QColor &saleStatusColor, const QColor &customerStatusColor, const QString &saleStatusText, int windowWidth,
    QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<SaleReceiptDetailController>()),
      m_customerStatusText(customerStatusText), m_saleStatusColor(saleStatusColor),
      m_customerStatusColor(customerStatusColor), m_saleStatusText(saleStatusText)
{
    setObjectName(QStringLiteral("saleReceiptDetailScreenWidget"));
    // Has to come before buildLines, which numbers the lines in the order it meets them.
    inv::sortLines(m_controller->sale());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    enableDragScroll(m_scroll);
    outer->addWidget(m_scroll);

    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("invoiceHolder"));
    auto *hrow = new QHBoxLayout(holder);
    hrow->setContentsMargins(0, 10, 0, 10);
    m_card = new InvoiceCardWidget(holder);
    m_card->setFixedWidth(cardWidth(windowWidth));
    // The alignment keeps the card at its natural height and centred; without it the layout would
    // stretch the card down the whole holder.
    hrow->addWidget(m_card, 0, Qt::AlignTop | Qt::AlignHCenter);
    m_scroll->setWidget(holder);

    auto *col = new QVBoxLayout(m_card);
    // The header starts clear of the status ribbon across the top-left corner.
    col->setContentsMargins(30, 58, 22, 10);
    col->setSpacing(15);
    col->addWidget(buildHeader(m_card));
    col->addWidget(buildCustomerAndInformation(m_card));
    col->addWidget(buildLines(m_card));
    // While the controller is loading, the note, totals and payments are left out and the footer
    // follows the lines directly.
    if (!m_controller->isLoading())
        col->addWidget(buildNoteAndTotals(m_card));
    auto *footer = new QVBoxLayout;
    footer->setSpacing(2);
    for (const QString &line : inv::footerLines(m_controller->sale())) {
        auto *w = text(line, 13, m_card, 400, true, Qt::AlignHCenter, QColor(0xc1, 0xc1, 0xc1));
        w->setObjectName(QStringLiteral("invoiceFooterLine"));
        footer->addWidget(w);
    }
    col->addLayout(footer);
    // Comes last because setStatus raises the ribbon, which puts it over the sections added above.
    // An open sale shows neither ribbon nor top band.
    m_card->setStatus(!m_controller->isOpen(), m_saleStatusText, m_saleStatusColor, QPoint(27, 23));
}

QWidget *SaleReceiptDetailScreenWidget::buildHeader(QWidget *parent)
{
    const SaleModel &sale = m_controller->sale();
    // Name, address and phones come from the app-wide branch and not from the sale, so they do not
    // vary with the sale on display.
    const BusinessBranchModel &branch = App::businessBranch;
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    auto *name = text(App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), 16, w, 700);
    name->setObjectName(QStringLiteral("branchName"));
    left->addWidget(name);
    // A missing address or phone still adds an empty text, so the block always has these three
    // entries below the name.
    for (const auto &line : { branch.address_en, branch.phone_1, branch.phone_2 })
        left->addWidget(text(line.value_or(QString()), 14, w));
    // Holds the branch texts at the top when the right column is taller.
    left->addStretch(1);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(text(translate(QStringLiteral("invoice")).toUpper(), 18, w, 600, false, Qt::AlignRight));
    right->addWidget(
        text(QStringLiteral("INV# ") + sale.document_number.value_or(QString()), 14, w, 400, false, Qt::AlignRight));
    right->addWidget(text(translate(QStringLiteral("sale_number"),
                              { { QStringLiteral("number"), sale.sale_number.value_or(QString()) } }),
        14, w, 400, false, Qt::AlignRight));
    right->addWidget(text(translate(QStringLiteral("balance_due")), 14, w, 400, false, Qt::AlignRight));
    auto *balance = text(inv::balanceDue(sale, true), 16, w, 700, false, Qt::AlignRight);
    balance->setObjectName(QStringLiteral("invoiceBalance"));
    right->addWidget(balance);
    row->addLayout(right, 1);
    return w;
}

QWidget *SaleReceiptDetailScreenWidget::buildCustomerAndInformation(QWidget *parent)
{
    const SaleModel &sale = m_controller->sale();
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(invoiceCustomerBlock(m_customerStatusText, m_customerStatusColor, w), 12, Qt::AlignTop);

    auto *info = new QWidget(w);
    info->setObjectName(QStringLiteral("invoiceInformation"));
    info->setMaximumWidth(250);
    auto *col = new QVBoxLayout(info);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(informationHeading(info));
    // The tap actions hold this guarded pointer, which turns null when the controller is
    // destroyed; a tap after that does nothing.
    QPointer<SaleReceiptDetailController> c = m_controller;
    for (const inv::InformationRow &r : inv::informationRows(sale)) {
        // Starts empty for each row. A row with neither kind of link passes it on empty and is
        // drawn as plain text.
        std::function<void()> onTap;
        if (r.link == inv::InformationRow::Link::WorkingDay) {
            // The number and id are copied into the action because `sale` is only a reference,
            // while a tap comes long after this method has returned.
            onTap = [c, number = sale.working_day_number, day = sale.working_day_id] {
                if (c)
                    c->_onViewReport(number, day);
            };
        } else if (r.link == inv::InformationRow::Link::CashierShift) {
            // Uses the same handler as the working day; the shift id as third argument is what
            // sets the two calls apart.
            onTap = [c, number = sale.cashier_shift_number, day = sale.working_day_id, shift = sale.cashier_shift_id] {
                if (c)
                    c->_onViewReport(number, day, shift);
            };
        }
        auto *rowWidget = new InvoiceInformationRowWidget(r.label, r.value, onTap, info);
        // The key in the object name lets a single row be found whatever the language of its
        // label.
        rowWidget->setObjectName(QStringLiteral("info_") + r.key);
        col->addWidget(rowWidget);
    }
    // On a card 775 wide, 713 remains after the spacing, and 9 of 21 parts is about 305. The block
    // is capped at 250, so the alignment sets it against the right edge of its share.
    row->addWidget(info, 9, Qt::AlignTop | Qt::AlignRight);
    return w;
}

QWidget *SaleReceiptDetailScreenWidget::buildLines(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(text(translate(QStringLiteral("products_sold")), 14, w, 800));
    col->addSpacing(6);

    auto *heading = new LineRow(w, kHeadingColor);
    heading->setObjectName(QStringLiteral("invoiceLinesHeading"));
    // The order has to match the addCell calls for each line below, since only the position ties a
    // heading to its column.
    for (const char *key : { "no_number", "description", "quantity", "price", "discount_price", "amount" })
        heading->addCell(cell(
            text(translate(QLatin1String(key)), 13, nullptr, 600, false, Qt::AlignLeft, QColor(Qt::white)), heading));
    col->addWidget(heading);
    // An empty row serves as the gap under the heading, and its own rule closes the gap above the
    // first line.
    auto *spacer = new LineRow(w);
    spacer->setFixedHeight(6);
    col->addWidget(spacer);

    int position = 0;
    // The number shown is the place in this list, counted from 1. Deleted lines found in it are
    // drawn and counted like the others.
    for (const SaleProductModel &line : m_controller->sale().get_sale_products()) {
        ++position;
        auto *r = new LineRow(w);
        r->setObjectName(QStringLiteral("invoiceLineRow"));
        r->addCell(cell(text(QString::number(position), 13, nullptr, 900), r));

        // Created without a parent; the cell() call further down takes it over together with the
        // texts stacked in it.
        auto *desc = new QWidget;
        auto *dl = new QVBoxLayout(desc);
        dl->setContentsMargins(0, 0, 0, 0);
        dl->setSpacing(2);
        // A missing flag counts as not deleted. A deleted line gets the danger colour and is
        // struck through.
        const bool deleted = line.is_deleted.value_or(false);
        auto *name = text(
            inv::lineName(line, true), 13, desc, 400, false, Qt::AlignLeft, deleted ? dangerColor() : textColor());
        name->setObjectName(QStringLiteral("lineName"));
        if (deleted) {
            // Changes a copy of the current style and sets it back, so size, weight and colour
            // stay as they were.
            TextWidget::Style st = name->style();
            st.lineThrough = true;
            name->setStyle(st);
        }
        dl->addWidget(name);
        for (const QString &m : inv::modifierLines(line))
            dl->addWidget(text(m, 11, desc));
        // The left alignment keeps the pill at its own width; without it the pill would stretch
        // across the cell.
        if (line.is_free.value_or(false))
            dl->addWidget(freePill(10, desc), 0, Qt::AlignLeft);
        if (line.is_redeem_park.value_or(false))
            dl->addWidget(
                text(translate(QStringLiteral("redeem")), 11, desc, 400, true, Qt::AlignLeft, primaryColor()));
        for (const QString &p : inv::parkLines(line))
            dl->addWidget(text(p, 10, desc, 400, true, Qt::AlignLeft, primaryColor()));
        for (const QString &n : inv::noteLines(line, true))
            dl->addWidget(text(n, 11, desc, 400, true));
        r->addCell(cell(desc, r));

        r->addCell(cell(text(App::getSaleProductQauntityFormat(line), 13, nullptr), r));
        r->addCell(cell(text(App::mainCurrencyFormat(line.price), 13, nullptr), r));
        const QString discount = inv::lineDiscount(line);
        // A line without a discount shows a dash, so the column is not left blank.
        r->addCell(cell(text(discount.isEmpty() ? QStringLiteral("-") : discount, 13, nullptr), r));
        auto *amount = text(inv::lineAmount(line), 13, nullptr);
        amount->setObjectName(QStringLiteral("lineAmount"));
        r->addCell(cell(amount, r));
        col->addWidget(r);
    }
    return w;
}

QWidget *SaleReceiptDetailScreenWidget::buildNoteAndTotals(QWidget *parent)
{
    const SaleModel &sale = m_controller->sale();
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("invoiceTotals"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 15);
    row->setSpacing(10);

    auto *left = new QVBoxLayout;
    const QString note = sale.sale_note.value_or(QString());
    // Heading and note appear together or not at all. The column itself stays in both cases, so
    // the totals keep their place at the right.
    if (!note.isEmpty()) {
        left->addWidget(text(translate(QStringLiteral("note")) + QStringLiteral(" : "), 14, w, 600));
        auto *noteText = text(note, 14, w, 400, true);
        noteText->setObjectName(QStringLiteral("invoiceNote"));
        left->addWidget(noteText);
    }
    left->addStretch(1);
    // The note gets 7 parts and the totals 12. On a card 775 wide, 713 remains after the spacing,
    // which makes about 263 and 450.
    row->addLayout(left, 7);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    for (const inv::TotalRow &t : inv::totalRows(sale, true)) {
        FooterTablePanelWidget::Params p;
        p.label = t.label;
        p.value = t.value;
        p.fontSize = 14;
        // The same inset is passed to addInvoicePaymentRows below, so the values of totals and
        // payments end on one vertical line.
        p.valueInset = 20;
        // Otherwise p.color stays empty and the panel falls back to the normal text colour.
        if (t.isRed)
            p.color = QColor(Qt::red);
        auto *panel = new FooterTablePanelWidget(p, w);
        panel->setObjectName(QStringLiteral("total_") + t.key);
        right->addWidget(panel);
    }
    // Called after the loop so the payments come below the totals. `right` is not attached to a
    // widget until the next line, so `w` is given as the parent.
    addInvoicePaymentRows(right, true, 20, w);
    row->addLayout(right, 12);
    return w;
}
