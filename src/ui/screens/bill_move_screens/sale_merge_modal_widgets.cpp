/*
 * Builds the two merge dialogs from the same bill tiles. The merge-bill body redraws itself from
 * its controller: sale-type chips on top, and below them a spinner, an empty notice or the bills.
 * The merge-table body is filled once in its constructor from the bills it is given, with a tile
 * for a new bill in front. In both, a tapped tile hands its bill to the controller, which does the
 * rest.
 */
#include "ui/screens/bill_move_screens/sale_merge_modal_widgets.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/bill_move_screens/bill_move_screens.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// 217 wide where two or more fit across the dialog; on a phone one tile fills the row.
int tileWidth(int dialogWidth)
{
    // Without a current UI or host window the width is worked out as for a window 1280 wide.
    const WidgetUi *ui = WidgetUi::current();
    const int window = ui && ui->host() ? ui->host()->width() : 1280;
    // The dialog cannot use the full window: 64 are held back for its surroundings. A 920 dialog
    // in a window of 400 leaves a body of 336.
    const int body = std::min(dialogWidth, window - 64);
    // Two tiles and the gap of 8 need 442. A body of 485 therefore gets 217-wide tiles, while one
    // of 336 gets a single tile of 320; the floor of 153 applies once the body is narrower than
    // 169.
    if (body >= 2 * 217 + 8)
        return 217;
    // Room for the scroll bar.
    return std::max(153, body - 16);
}

} // namespace

// --- merge bill

SaleMergeBillModalWidget::SaleMergeBillModalWidget(QWidget *parent) : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("saleMergeBillModal"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    if (SaleMergeBillController *c = m_controller) {
        // Any of these five can change what is drawn, so all lead to the same full redraw. It is
        // requested and not run on the spot, because a tap on a chip or tile can cause the change
        // and the redraw removes that very widget.
        for (ObservableBase *o : { static_cast<ObservableBase *>(&c->isLoading),
                 static_cast<ObservableBase *>(&c->isLoadingSale), static_cast<ObservableBase *>(&c->saleTypes),
                 static_cast<ObservableBase *>(&c->saleType), static_cast<ObservableBase *>(&c->sales) })
            connect(o, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    }
    redraw();
}

// Draws in stages and stops at the first that applies: spinner alone, chips with a spinner, chips
// with the empty notice, chips with tiles. The chip, tile and notice members are reset first, so
// after an early return they describe just what is on screen.
void SaleMergeBillModalWidget::redraw()
{
    clearLayout(m_column);
    m_chips.clear();
    m_tiles.clear();
    m_empty = nullptr;
    SaleMergeBillController *c = m_controller;
    m_busy = !c || c->isLoading();
    if (m_busy) {
        m_column->addWidget(new CircularProgressWidget(20, 2.5), 1, Qt::AlignCenter);
        return;
    }
    QPointer<SaleMergeBillController> pc(c);

    auto *chipBox = new QWidget;
    auto *chipFlow = new FlowLayout(chipBox, 6, 6);
    chipFlow->setRowAlignment(Qt::AlignHCenter);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    const std::vector<SaleTypeModel> &types = c->saleTypes();
    for (int i = 0; i < int(types.size()); ++i) {
        const bool selected = types[size_t(i)].is_selected;
        ButtonWidget::Options o;
        o.text = types[size_t(i)].sale_type_name.value_or(QString());
        o.fontSize = 13;
        o.height = 32;
        o.radius = 16;
        o.padding = QMargins(14, 0, 14, 0);
        o.background = selected ? primaryColor() : QColor(Qt::white);
        o.color = selected ? QColor(Qt::white) : palette::black87();
        o.border = ButtonWidget::Border { selected ? primaryColor() : palette::grey300(), 1 };
        // Passes the position, not the type, so the chips must match the controller's list; a
        // change of saleTypes requests a redraw for that reason.
        o.onTap = [pc, i] {
            if (pc)
                pc->onSaleTypePressed(i);
        };
        auto *chip = new ButtonWidget(o);
        chip->setProperty("isSelected", selected);
        chipFlow->addWidget(chip);
        m_chips.append(chip);
    }
    m_column->addWidget(chipBox);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    m_column->addWidget(divider);

    // Comes after the chips, so they stay visible while the bills of a type are loading.
    if (c->isLoadingSale()) {
        m_column->addWidget(new CircularProgressWidget(20, 2.5), 1, Qt::AlignCenter);
        return;
    }
    if (c->sales().empty()) {
        TextWidget::Style st;
        st.color = palette::black54();
        st.size = 16;
        st.alignment = Qt::AlignCenter;
        m_empty = new TextWidget(translate(QStringLiteral("empty_record")), st);
        m_empty->setObjectName(QStringLiteral("emptyRecord"));
        m_column->addWidget(m_empty, 1);
        return;
    }
    // The sale-type label only while every type is listed ("all" has no id).
    const std::optional<SaleTypeModel> &loaded = c->saleType();
    // No loaded type at all is treated like "all": the label shows.
    const bool showSaleType = !loaded || !loaded->id;
    auto *wrap = new QWidget;
    auto *flow = new FlowLayout(wrap, 8, 8);
    flow->setContentsMargins(0, 4, 0, 4);
    // The same 920 that the dialog's frame is given; the two have to change together for the tiles
    // to fit.
    const int width = tileWidth(920);
    for (const SaleModel &bill : c->sales()) {
        std::optional<QString> tableName;
        // Only sale types that use tables pass a table name. For those a missing name becomes an
        // empty string, which still differs from nullopt, "no table name at all".
        if (App::getSaleType(bill.sale_type.value_or(QString())).is_order_use_table == true)
            tableName = bill.table_name.value_or(QString());
        auto *tile = new ChooseSaleModalBoxWidget(
            bill,
            [pc](const std::optional<SaleModel> &picked) {
                // The tile's callback takes an optional because the new-bill tile of the other
                // dialog shares it; here an empty pick is ignored.
                if (pc && picked)
                    pc->onSalePressed(*picked);
            },
            true, showSaleType, tableName);
        tile->setFixedWidth(width);
        flow->addWidget(tile);
        m_tiles.append(tile);
    }
    m_column->addWidget(billMoveScrollArea(wrap), 1);
}

// --- merge table

SaleMergeTableModalWidget::SaleMergeTableModalWidget(
    bool isHideNewBill, std::vector<SaleModel> sales, TableModel table, QWidget *parent)
    : QWidget(parent), m_controller(this, false)
{
    setObjectName(QStringLiteral("saleMergeTableModal"));
    QPointer<SaleMergeTableController> pc(m_controller.get());
    // The table is moved and not used again here, whereas the bills are passed without a move
    // because the tiles below are made from them.
    if (pc)
        pc->onInitState(sales, std::move(table));
    // An empty bill is passed on here, since that is how the new-bill tile reports its tap.
    const auto onTap = [pc](const std::optional<SaleModel> &bill) {
        if (pc)
            pc->onMergePressed(bill);
    };
    auto *wrap = new QWidget;
    auto *flow = new FlowLayout(wrap, 8, 8);
    flow->setContentsMargins(0, 4, 0, 4);
    const int width = tileWidth(485);
    // Given a parent directly, because when hidden it never enters the layout that would otherwise
    // adopt it.
    auto *newBill = new ChooseSaleModalBoxWidget(std::nullopt, onTap, !isHideNewBill, false, std::nullopt, wrap);
    newBill->setObjectName(QStringLiteral("newBillTile"));
    if (isHideNewBill) {
        // Takes no room: kept out of the wrap.
        newBill->hide();
    } else {
        newBill->setFixedWidth(width);
        flow->addWidget(newBill);
    }
    // Added even when hidden, so index 0 is the new-bill tile in either case and the bills start
    // at index 1.
    m_tiles.append(newBill);
    for (const SaleModel &bill : sales) {
        auto *tile = new ChooseSaleModalBoxWidget(bill, onTap, true, false, std::nullopt);
        tile->setFixedWidth(width);
        flow->addWidget(tile);
        m_tiles.append(tile);
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(billMoveScrollArea(wrap));
}
