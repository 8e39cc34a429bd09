/*
 * Lays out one parked or redeemed sale as an invoice card, in a wide form with a table of lines
 * and a narrow form with stacked items. Both forms share the helpers that build the customer
 * block, the information rows, the header texts and the footer, and both take a flag that turns
 * them into their redeem variant without prices. The widgets are filled once, in their
 * constructors, from the sale they are given, and do not follow later changes. The controller may
 * be null; it supplies status values and opens the reports behind two of the information rows.
 */
#include "ui/screens/park_item_screens/widgets/park_item_detail_widgets.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"
#include "core/languages/language.h"
#include "ui/screens/receipt_screens/invoice_widgets.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_screen_widget.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_small_screen_widget.h"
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

// A row of the lines table: cells of equal width, a thin rule under it.
class LineRow : public QWidget
{
public:
    // The fill is optional: the heading row passes a colour, while the product rows have none and
    // show what lies behind them.
    explicit LineRow(QWidget *parent, std::optional<QColor> fill = std::nullopt) : QWidget(parent), m_fill(fill)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    }
    // Takes over the content, which callers create without a parent, and puts it in a padded box.
    // The stretch must agree between the heading and the rows under it, or the columns stop lining
    // up.
    void addCell(QWidget *content, int stretch = 1)
    {
        auto *box = new QWidget(this);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(6, 6, 6, 6);
        content->setParent(box);
        l->addWidget(content);
        // Ignoring the width hint lets the stretch alone decide, so a long name cannot push its
        // row's columns out of line. With stretches 1, 2, 1, 1, 1, 1 a row of 700 pixels gives the
        // description 200 and the others 100 each.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        static_cast<QHBoxLayout *>(layout())->addWidget(box, stretch);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The fill goes first, because it covers the whole row and would otherwise hide the rule
        // on the last pixel line.
        if (m_fill)
            p.fillRect(rect(), *m_fill);
        p.setPen(QPen(palette::withOpacity(textColor(), 0.4), 1));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    std::optional<QColor> m_fill;
};

// Puts an icon before the content and, when it is not null, an extra widget after it. Both are
// reparented to the new row, which then owns them; the closing stretch keeps them packed to the
// left.
QWidget *iconRow(const QString &icon, QWidget *content, QWidget *extra, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 18, textColor(), w));
    content->setParent(w);
    row->addWidget(content);
    if (extra) {
        extra->setParent(w);
        row->addWidget(extra);
    }
    row->addStretch(1);
    return w;
}

QWidget *customerBlock(const SaleModel &sale, const QString &statusText, const QColor &statusColor, QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("invoiceCustomer"));
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(text(translate(QStringLiteral("customer")), 14, block, 600));
    auto *name = text(inv::customerText(sale), 14, block);
    name->setObjectName(QStringLiteral("customerText"));
    auto *chip = customerChip(statusText, statusColor, block);
    chip->setObjectName(QStringLiteral("customerChip"));
    col->addWidget(iconRow(QStringLiteral("group"), name, chip, block));
    const QString phone = inv::customerPhone(sale);
    // Customers without a phone number get no phone row at all, so no lone icon is left standing.
    if (!phone.isEmpty()) {
        auto *phoneText = text(phone, 14, block);
        phoneText->setObjectName(QStringLiteral("customerPhone"));
        col->addWidget(iconRow(QStringLiteral("phone"), phoneText, nullptr, block));
    }
    return block;
}

// "invoice_information" and its rows; the working-day and cashier-shift numbers open their reports.
QWidget *informationBlock(ParkSaleDetailController *controller, const SaleModel &sale, QWidget *parent)
{
    auto *info = new QWidget(parent);
    info->setObjectName(QStringLiteral("invoiceInformation"));
    auto *col = new QVBoxLayout(info);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(informationHeading(info));
    // The taps below may come long after this call, so they hold a guarded pointer and do nothing
    // once the controller is gone or if it was null from the start.
    QPointer<ParkSaleDetailController> c = controller;
    // Captures by reference, which holds because add is used just within this function. What
    // outlives it is onTap, so those lambdas must capture by value. A missing value still makes a
    // row, with an empty text beside its label.
    auto add = [&](const QString &key, const std::optional<QString> &value, std::function<void()> onTap = {}) {
        auto *row = new InvoiceInformationRowWidget(translate(key), value.value_or(QString()), std::move(onTap), info);
        row->setObjectName(QStringLiteral("info_") + key);
        col->addWidget(row);
    };
    add(QStringLiteral("invoice_date"), App::dateFormat(sale.closed_date));
    add(QStringLiteral("station"), sale.station_name_en);
    add(QStringLiteral("cash_drawer"), sale.cash_drawer_name);
    // Number and day id are copied into the lambda, because sale is a reference that may no longer
    // exist when the row is tapped.
    add(QStringLiteral("working_day_no"), sale.working_day_number,
        [c, number = sale.working_day_number, day = sale.working_day_id] {
            if (c)
                c->onViewCashierShiftReport(number, day);
        });
    // The shift report needs the shift's own id as well as the working day's, so three values are
    // copied here.
    add(QStringLiteral("cashier_shift_no"), sale.cashier_shift_number,
        [c, number = sale.cashier_shift_number, day = sale.working_day_id, shift = sale.cashier_shift_id] {
            if (c)
                c->_onViewReport(number, day, shift);
        });
    add(QStringLiteral("dining_option"), sale.sale_type);
    // The table row is the one that can be left out: a missing and an empty name are treated
    // alike.
    if (!sale.table_name.value_or(QString()).isEmpty())
        add(QStringLiteral("table"), sale.table_name);
    return info;
}

void addFooter(QVBoxLayout *col, const SaleModel &sale, QWidget *parent)
{
    auto *footer = new QVBoxLayout;
    footer->setSpacing(2);
    for (const QString &line : inv::footerLines(sale)) {
        // The lines are parented here by hand, because the nested layout belongs to no widget
        // until it is added to the column below.
        auto *w = text(line, 13, parent, 400, true, Qt::AlignHCenter, QColor(0xc1, 0xc1, 0xc1));
        w->setObjectName(QStringLiteral("invoiceFooterLine"));
        footer->addWidget(w);
    }
    col->addLayout(footer);
}

QWidget *headerTexts(const SaleModel &sale, Qt::Alignment align, QWidget *parent)
{
    // One set of texts for both forms: the wide card asks for right alignment beside the branch,
    // the narrow one centres it. A sale without a document number shows the bare "INV# " prefix.
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(text(translate(QStringLiteral("invoice")).toUpper(), 18, w, 600, false, align));
    col->addWidget(text(QStringLiteral("INV# ") + sale.document_number.value_or(QString()), 14, w, 400, false, align));
    col->addWidget(text(translate(QStringLiteral("sale_number"),
                            { { QStringLiteral("number"), sale.sale_number.value_or(QString()) } }),
        14, w, 400, false, align));
    col->addWidget(text(translate(QStringLiteral("balance_due")), 14, w, 400, false, align));
    auto *balance = text(inv::balanceDue(sale, true), 16, w, 700, false, align);
    balance->setObjectName(QStringLiteral("invoiceBalance"));
    col->addWidget(balance);
    return w;
}

// The line's name, struck through in the danger colour when deleted, and what stands under it.
QWidget *lineDescription(const SaleProductModel &line, bool wide, bool withModifiers)
{
    // Made without a parent, so the caller must place it in a layout or cell that adopts it. Its
    // layout has to stay a QVBoxLayout, because buildLines() casts to that type to append more
    // texts.
    auto *desc = new QWidget;
    auto *dl = new QVBoxLayout(desc);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(2);
    const bool deleted = line.is_deleted.value_or(false);
    QString name = inv::lineName(line, wide);
    auto *title = text(name, 13, desc, wide ? 400 : 600, false, Qt::AlignLeft, deleted ? dangerColor() : textColor());
    title->setObjectName(QStringLiteral("lineName"));
    if (deleted) {
        // Copies the title's style, changes one field and sets it back, so the size, weight and
        // colour chosen above survive.
        TextWidget::Style st = title->style();
        st.lineThrough = true;
        title->setStyle(st);
    }
    dl->addWidget(title);
    // The wide table lists modifiers under the name; the small redeem item passes false and leaves
    // them out.
    if (withModifiers) {
        for (const QString &m : inv::modifierLines(line))
            dl->addWidget(text(m, 11, desc));
    }
    return desc;
}

} // namespace

// The public form fixes isRedeem to false. RedeemDetailScreenWidget reaches the other constructor
// with true, so the two pages differ by that one flag.
ParkItemDetailScreenWidget::ParkItemDetailScreenWidget(ParkSaleDetailController *controller, const SaleModel &sale,
    const QString &customerStatusText, const QColor &statusColor, const QColor &customerStatusColor,
    const QString &statusText, int windowWidth, QWidget *parent)
    : ParkItemDetailScreenWidget(
        controller, sale, customerStatusText, statusColor, customerStatusColor, statusText, windowWidth, false, parent)
{
}

ParkItemDetailScreenWidget::ParkItemDetailScreenWidget(ParkSaleDetailController *controller, const SaleModel &sale,
    const QString &customerStatusText, const QColor &statusColor, const QColor &customerStatusColor,
    const QString &statusText, int windowWidth, bool isRedeem, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("parkItemDetailScreenWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the width of the viewport, which lets the fixed-width card stay centred
    // in it at any window size.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    enableDragScroll(scroll);
    outer->addWidget(scroll);
    auto *holder = new QWidget;
    auto *hrow = new QHBoxLayout(holder);
    hrow->setContentsMargins(0, 10, 0, 10);
    m_card = new InvoiceCardWidget(holder);
    // The width comes from the sale receipt's own rule, so a parked sale and a receipt have
    // equally wide cards in the same window.
    m_card->setFixedWidth(SaleReceiptDetailScreenWidget::cardWidth(windowWidth));
    hrow->addWidget(m_card, 0, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(holder);

    auto *col = new QVBoxLayout(m_card);
    // The header starts clear of the status ribbon across the top-left corner.
    col->setContentsMargins(30, 58, 22, 10);
    col->setSpacing(15);

    auto *header = new QWidget(m_card);
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    const BusinessBranchModel &branch = App::businessBranch;
    auto *branchName
        = text(App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), 16, header, 700);
    branchName->setObjectName(QStringLiteral("branchName"));
    left->addWidget(branchName);
    // All three lines are added even when empty, so a missing phone still takes up a line here.
    // The narrow form skips missing ones instead.
    for (const auto &line : { branch.address_en, branch.phone_1, branch.phone_2 })
        left->addWidget(text(line.value_or(QString()), 14, header));
    left->addStretch(1);
    hr->addLayout(left, 1);
    hr->addWidget(headerTexts(sale, Qt::AlignRight, header), 1);
    col->addWidget(header);

    auto *middle = new QWidget(m_card);
    auto *mr = new QHBoxLayout(middle);
    mr->setContentsMargins(0, 0, 0, 0);
    mr->setSpacing(10);
    // Customer and information share the row 12 to 9. With 640 pixels and the gap of 10, the
    // remaining 630 split into 360 and 270; the information block stops at its maximum of 250 and
    // sits at the right edge.
    mr->addWidget(customerBlock(sale, customerStatusText, customerStatusColor, middle), 12, Qt::AlignTop);
    QWidget *info = informationBlock(controller, sale, middle);
    info->setMaximumWidth(250);
    mr->addWidget(info, 9, Qt::AlignTop | Qt::AlignRight);
    col->addWidget(middle);

    col->addWidget(buildLines(sale, isRedeem, m_card));
    const QString note = sale.sale_note.value_or(QString());
    // The note waits for a controller that has finished loading. Since the widget does not update
    // itself, a card built during the load has to be built again for the note to appear.
    if (controller && !controller->isLoading() && !note.isEmpty()) {
        col->addWidget(text(translate(QStringLiteral("note")) + QStringLiteral(" : "), 14, m_card, 600));
        auto *noteText = text(note, 14, m_card, 400, true);
        noteText->setObjectName(QStringLiteral("invoiceNote"));
        col->addWidget(noteText);
    }
    addFooter(col, sale, m_card);
    // The status appears once the sale is no longer open; without a controller the flag is false.
    m_card->setStatus(controller && !controller->isSaleOpen(), statusText, statusColor, QPoint(27, 23));
}

QWidget *ParkItemDetailScreenWidget::buildLines(const SaleModel &sale, bool isRedeem, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(text(translate(QStringLiteral("products_sold")), 14, w, 800));
    col->addSpacing(6);
    auto *heading = new LineRow(w, kHeadingColor);
    heading->setObjectName(QStringLiteral("invoiceLinesHeading"));
    // The heading's keys set the number and order of the columns: three for redeem, six otherwise.
    // The cells added for each product below must follow the same order and the same isRedeem
    // test.
    QStringList keys { QStringLiteral("no_number"), QStringLiteral("description"), QStringLiteral("quantity") };
    if (!isRedeem)
        keys << QStringLiteral("price") << QStringLiteral("discount_price") << QStringLiteral("amount");
    for (const QString &key : keys)
        heading->addCell(text(translate(key), 13, nullptr, 600, false, Qt::AlignLeft, QColor(Qt::white)),
            key == QStringLiteral("description") ? 2 : 1);
    col->addWidget(heading);

    // Rows are numbered from 1 in the order get_sale_products() returns them, and deleted lines it
    // includes take a number as well.
    int position = 0;
    for (const SaleProductModel &line : sale.get_sale_products()) {
        ++position;
        auto *r = new LineRow(w);
        r->setObjectName(QStringLiteral("invoiceLineRow"));
        r->addCell(text(QString::number(position), 13, nullptr, 900));
        QWidget *desc = lineDescription(line, true, true);
        // The cast relies on lineDescription() having set a QVBoxLayout. The marks that follow are
        // appended to it, so they stand under the name and modifiers: free, redeem, park lines,
        // then notes.
        auto *dl = static_cast<QVBoxLayout *>(desc->layout());
        if (line.is_free.value_or(false))
            dl->addWidget(freePill(10, desc), 0, Qt::AlignLeft);
        if (line.is_redeem_park.value_or(false))
            dl->addWidget(
                text(translate(QStringLiteral("redeem")), 11, desc, 400, true, Qt::AlignLeft, primaryColor()));
        for (const QString &p : inv::parkLines(line))
            dl->addWidget(text(p, 10, desc, 400, true, Qt::AlignLeft, primaryColor()));
        for (const QString &n : inv::noteLines(line, true))
            dl->addWidget(text(n, 11, desc, 400, true));
        r->addCell(desc, 2);
        r->addCell(text(App::numberFormat(line.quantity), 13, nullptr));
        if (!isRedeem) {
            r->addCell(text(App::mainCurrencyFormat(line.price), 13, nullptr));
            // An empty discount is shown as a dash, so the cell does not look as if its value were
            // missing.
            const QString discount = inv::lineDiscount(line);
            r->addCell(text(discount.isEmpty() ? QStringLiteral("-") : discount, 13, nullptr));
            auto *amount = text(inv::lineAmount(line), 13, nullptr);
            amount->setObjectName(QStringLiteral("lineAmount"));
            r->addCell(amount);
        }
        col->addWidget(r);
    }
    return w;
}

RedeemDetailScreenWidget::RedeemDetailScreenWidget(ParkSaleDetailController *controller, const SaleModel &sale,
    const QString &customerStatusText, const QColor &statusColor, const QColor &customerStatusColor,
    const QString &statusText, int windowWidth, QWidget *parent)
    : ParkItemDetailScreenWidget(
        controller, sale, customerStatusText, statusColor, customerStatusColor, statusText, windowWidth, true, parent)
{
    // Replaces the name set by the base constructor, which has finished by now, so the redeem page
    // is found under this name alone.
    setObjectName(QStringLiteral("redeemDetailScreenWidget"));
}

ParkItemDetailSmallScreenWidget::ParkItemDetailSmallScreenWidget(
    ParkSaleDetailController *controller, const SaleModel &sale, QWidget *parent)
    : ParkItemDetailSmallScreenWidget(controller, sale, false, parent)
{
}

ParkItemDetailSmallScreenWidget::ParkItemDetailSmallScreenWidget(
    ParkSaleDetailController *controller, const SaleModel &sale, bool isRedeem, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("parkItemDetailSmallScreenWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With the horizontal bar off and a resizable holder, the card takes its width from the
    // viewport and scrolls up and down only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(scroll);
    outer->addWidget(scroll);
    auto *holder = new QWidget;
    auto *hl = new QVBoxLayout(holder);
    hl->setContentsMargins(8, 8, 8, 8);
    m_card = new InvoiceCardWidget(holder);
    hl->addWidget(m_card);
    // Takes up spare height, so a short invoice stays at the top and is not stretched over the
    // whole page.
    hl->addStretch(1);
    scroll->setWidget(holder);

    // The narrow form asks the controller for its status texts and colours itself, where the wide
    // one is handed them. Without a controller it falls back to no status, empty text and white.
    const bool showStatus = controller && !controller->isSaleOpen();
    const QString statusText = controller ? controller->statusText() : QString();
    const QColor statusColor = controller ? controller->statusColor() : QColor(Qt::white);
    auto *col = new QVBoxLayout(m_card);
    // The larger margins, 30 at the left and 50 at the top, leave room for the status ribbon. The
    // redeem card has none and uses 16 for both.
    col->setContentsMargins(isRedeem ? 16 : 30, isRedeem ? 16 : 50, 16, 10);
    col->setSpacing(10);

    const BusinessBranchModel &branch = App::businessBranch;
    auto *branchName = text(App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), 16,
        m_card, 700, false, Qt::AlignHCenter);
    branchName->setObjectName(QStringLiteral("branchName"));
    col->addWidget(branchName);
    // Besides skipping a blank line, this test ensures that the optional holds a value before it
    // is dereferenced in the next statement.
    if (!branch.address_en.value_or(QString()).isEmpty())
        col->addWidget(text(*branch.address_en, 13, m_card, 400, false, Qt::AlignHCenter));
    if (!branch.phoneNumber().isEmpty())
        col->addWidget(text(branch.phoneNumber(), 13, m_card, 400, false, Qt::AlignHCenter));
    col->addWidget(headerTexts(sale, Qt::AlignHCenter, m_card));
    col->addWidget(customerBlock(sale, controller ? controller->customerStatusText() : QString(),
        controller ? controller->customerStatusColor() : QColor(Qt::white), m_card));
    QWidget *info = informationBlock(controller, sale, m_card);
    // Stretched to the card's width here.
    for (auto *row : info->findChildren<InvoiceInformationRowWidget *>())
        row->setMaximumWidth(QWIDGETSIZE_MAX);
    col->addWidget(info);
    col->addWidget(text(translate(QStringLiteral("products_sold")), 14, m_card, 800));
    col->addWidget(divider(m_card, palette::grey300()));
    for (const SaleProductModel &line : sale.get_sale_products()) {
        // The cast gives both branches the common type QWidget; the two item classes could not
        // otherwise be used in one conditional.
        QWidget *item = isRedeem ? static_cast<QWidget *>(new RedeemProductItemSmallScreenWidget(line, m_card))
                                 : new SaleProductItemSmallScreenWidget(line, m_card);
        item->setObjectName(QStringLiteral("invoiceLineItem"));
        col->addWidget(item);
    }
    const QString note = sale.sale_note.value_or(QString());
    // Here the note depends on its text alone, without the loading test of the wide form, and
    // label and note share one text widget.
    if (!note.isEmpty()) {
        auto *noteText = text(translate(QStringLiteral("note")) + QStringLiteral(": ") + note, 13, m_card, 400, true);
        noteText->setObjectName(QStringLiteral("invoiceNote"));
        col->addWidget(noteText);
    }
    addFooter(col, sale, m_card);
    if (!isRedeem) {
        m_card->setStatus(showStatus, statusText, statusColor, QPoint(27, 23));
    } else if (showStatus) {
        // The redeem card keeps the strip but has no ribbon.
        auto *strip = new QWidget(m_card);
        strip->setObjectName(QStringLiteral("statusStrip"));
        // A plain QWidget paints its palette's window colour just when auto fill is on, so without
        // this the strip would be invisible.
        strip->setAutoFillBackground(true);
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, statusColor);
        strip->setPalette(pal);
        strip->setFixedHeight(4);
        // Inserted at index 0, because the column is already full and appending would put the
        // strip under the footer.
        col->insertWidget(0, strip);
    }
}

RedeemDetailSmallScreenWidget::RedeemDetailSmallScreenWidget(
    ParkSaleDetailController *controller, const SaleModel &sale, QWidget *parent)
    : ParkItemDetailSmallScreenWidget(controller, sale, true, parent)
{
    setObjectName(QStringLiteral("redeemDetailSmallScreenWidget"));
}

// One redeemed product in the narrow list: name, quantity, free mark, park lines and notes, from
// top to bottom. No price, discount or amount is shown, in keeping with the three-column table of
// the wide redeem page.
RedeemProductItemSmallScreenWidget::RedeemProductItemSmallScreenWidget(const SaleProductModel &line, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 6);
    col->setSpacing(2);
    QWidget *desc = lineDescription(line, false, false);
    // Adding it to the layout gives the description, created without a parent, to this widget.
    col->addWidget(desc);
    auto *quantity = text(App::numberFormat(line.quantity), 13, this);
    quantity->setObjectName(QStringLiteral("lineQuantity"));
    col->addWidget(quantity);
    if (line.is_free.value_or(false))
        col->addWidget(freePill(10, this), 0, Qt::AlignLeft);
    for (const QString &p : inv::parkLines(line))
        col->addWidget(text(p, 11, this, 400, true, Qt::AlignLeft, primaryColor()));
    for (const QString &n : inv::noteLines(line, false))
        col->addWidget(text(n, 11, this, 400, true));
}

void RedeemProductItemSmallScreenWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor(Qt::red), 0.5));
    // Drawn on the last pixel line, inside the bottom margin of 6, so the rule does not touch the
    // texts.
    p.drawLine(0, height() - 1, width(), height() - 1);
}
