/*
 * Turns the given bills into one card each, in the order given, inside a scroll area over a
 * hatched background that paintEvent() draws. The cards are built once in the constructor and
 * report taps straight to onSalePressed.
 */
#include "ui/screens/bill_move_screens/sale_switch_bill_modal_widget.h"

#include "ui/screens/bill_move_screens/bill_move_screens.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

SaleSwitchBillModalWidget::SaleSwitchBillModalWidget(
    std::vector<SaleModel> sales, SaleModel sale, std::function<void(const SaleModel &)> onSalePressed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleSwitchBillModal"));
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // An unsaved bill has no id and is never among the server's bills.
    const std::optional<QString> onScreen = sale.id;
    for (const SaleModel &bill : sales) {
        // The test of onScreen matters: two empty optionals compare equal, so without it an
        // unsaved bill would mark every bill that has no id.
        const bool marked = onScreen && bill.id == onScreen;
        // Each card's callback keeps its own copies of the bill and the handler, since the
        // constructor's arguments are gone by the time of a tap.
        auto *card = new SaleDelieveryItemCardWidget(
            bill,
            [onSalePressed, bill] {
                if (onSalePressed)
                    onSalePressed(bill);
            },
            marked, list);
        rows->addWidget(card);
        m_cards.append(card);
    }
    rows->addStretch(1);
    QScrollArea *scroll = billMoveScrollArea(list);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 1, 0, 0);
    col->addWidget(scroll);
}

void SaleSwitchBillModalWidget::paintEvent(QPaintEvent *)
{
    // Faint diagonal lines behind the cards, under a thin light-grey line on top.
    QPainter p(this);
    p.fillRect(rect(), palette::grey50());
    p.setPen(QPen(palette::grey200(), 1));
    // Starting at -height() lets the slanted lines cover the left part too: at height 100 the
    // first runs from (-100, 100) to (0, 0), the next 12 pixels further right.
    for (int x = -height(); x < width(); x += 12)
        p.drawLine(x, height(), x + height(), 0);
    p.fillRect(QRect(0, 0, width(), 1), palette::grey300());
}
