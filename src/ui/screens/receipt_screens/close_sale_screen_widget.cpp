/*
 * Builds the bodies of the two receipt tabs: filter chips, a paged list of receipt cards and, for
 * the closed tab, four key figures. The widgets draw from the controllers' observables; a change
 * requests a coalesced rebuild, which reads the values current when it runs. The shared base
 * creates the list and the chips but places neither: each tab body lays them out, sets the pull
 * action and calls rebuildRows() for the first fill. Taps on cards, removed chips and load more go
 * back to the controllers, whose changes then redraw the widgets.
 */
#include "ui/screens/receipt_screens/close_sale_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QGridLayout>
#include <QVBoxLayout>

ReceiptFilterChipsWidget::ReceiptFilterChipsWidget(ReceiptListController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("receiptChips"));
    new FlowLayout(this, 6, 6);
    layout()->setContentsMargins(0, 0, 0, 6);
    // A change only requests a rebuild. Removing a chip changes a filter while that chip is still
    // handling its click, and rebuild() deletes the chips, so it must not run inside that click.
    // Clearing several filters together can also end in one redraw.
    for (ObservableBase *o : std::initializer_list<ObservableBase *> { &controller->fromDate, &controller->toDate,
             &controller->filterTableGroup, &controller->filterTable, &controller->filterSaleType,
             &controller->filterCustomer, &controller->filterShift })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

void ReceiptFilterChipsWidget::rebuild()
{
    if (!m_controller)
        return;
    QLayout *flow = layout();
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here. The rest move up after each removal, so index 0 is taken until null marks the empty
    // layout.
    while (QLayoutItem *item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ReceiptFilterChip &chip : m_controller->filterChips()) {
        auto *w = new FilterChipWidget(chip.label, chip.value, chip.onDelete, this);
        w->setObjectName(chip.name);
        flow->addWidget(w);
    }
    // Added after the chips so that it stands at the end of the flow, and left out when no filter
    // is applied.
    if (m_controller->hasAppliedFilter()) {
        QPointer<ReceiptListController> c = m_controller;
        flow->addWidget(new ClearAllWidget(
            [c] {
                if (c)
                    c->onClearAllFilter();
            },
            translate(QStringLiteral("clear_all")), this));
    }
}

QList<FilterChipWidget *> ReceiptFilterChipsWidget::chips() const
{
    return findChildren<FilterChipWidget *>();
}

FilterChipWidget *ReceiptFilterChipsWidget::chip(const QString &name) const
{
    // Finds the chip by the object name rebuild() gave it; null when that filter has no chip now.
    return findChild<FilterChipWidget *>(name);
}

ClearAllWidget *ReceiptFilterChipsWidget::clearAll() const
{
    return findChild<ClearAllWidget *>();
}

ReceiptListBodyWidget::ReceiptListBodyWidget(int tabIndex, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseSaleController>())
{
    m_tab
        = tabIndex == 0 ? static_cast<ReceiptListController *>(m_controller.data()) : m_controller->voidSaleController;
    QPointer<ReceiptListController> c = m_tab;
    // The tab body sets the pull's action.
    m_list = newListPageList(
        QStringLiteral("receiptList"), 6, m_tab->refreshController, {},
        [this, c] {
            if (!c)
                return;
            // Set before the call so that the flag is already up when saleList changes, even if
            // that happens inside onLoadMore().
            m_loadingMore = true;
            c->onLoadMore();
        },
        this);
    m_list->setContentMargins(QMargins(0, 0, 4, 8));
    TextWidget::Style st;
    st.color = textSecondColor();
    st.size = 14;
    auto *empty = new TextWidget(translate(QStringLiteral("empty_record")), st);
    empty->setObjectName(QStringLiteral("emptyRecord"));
    m_list->setEmptyWidget(empty);
    m_chips = new ReceiptFilterChipsWidget(m_tab, this);
    // This covers later changes only; the first rows come from the subclass constructors.
    connect(&m_tab->saleList, &ObservableBase::changed, this, [this] { m_rowsCall.request(); });
}

void ReceiptListBodyWidget::rebuildRows()
{
    if (!m_controller || !m_tab)
        return;
    const std::vector<SaleModel> &sales = m_tab->saleList();
    QPointer<CloseSaleController> pc = m_controller;
    auto card = [&sales, pc](int i) -> QWidget * {
        // The tap handler keeps its own copy of the sale, so it does not depend on saleList
        // staying unchanged while the card is shown.
        const SaleModel sale = sales.at(size_t(i));
        return new SaleReceiptReportCardWidget(sale, [pc, sale] {
            if (pc)
                pc->onSalePressed(sale);
        });
    };
    // A page of the list's load more adds its cards after the ones shown; anything else draws the list anew.
    const int shown = m_list->itemCount();
    auto *first = shown > 0 ? qobject_cast<SaleReceiptReportCardWidget *>(m_list->item(0)) : nullptr;
    auto *last = shown > 0 ? qobject_cast<SaleReceiptReportCardWidget *>(m_list->item(shown - 1)) : nullptr;
    // Counts as an append only if a load more is pending, the list has grown, and the first and
    // last shown ids are still in their places. With 20 cards shown and 40 sales, the ids at 0 and
    // 19 must match, and cards 20 to 39 are then added. An empty list has no first card and is
    // drawn in full. The size test comes before front() and at(), which need those elements to
    // exist.
    const bool appended = m_loadingMore && first && last && int(sales.size()) > shown
        && sales.front().id == first->sale().id && sales.at(size_t(shown - 1)).id == last->sale().id;
    // Cleared on both paths, so that the next change, such as a refresh, is not taken for a
    // further page.
    m_loadingMore = false;
    if (appended) {
        QList<QWidget *> more;
        for (int i = shown; i < int(sales.size()); ++i)
            more << card(i);
        m_list->appendItems(more);
        return;
    }
    m_list->setItems(int(sales.size()), card);
}

QList<SaleReceiptReportCardWidget *> ReceiptListBodyWidget::cards() const
{
    QList<SaleReceiptReportCardWidget *> out;
    // Items that are not receipt cards are skipped, so the result can be shorter than itemCount().
    for (int i = 0; i < m_list->itemCount(); ++i)
        if (auto *c = qobject_cast<SaleReceiptReportCardWidget *>(m_list->item(i)))
            out << c;
    return out;
}

TextWidget *ReceiptListBodyWidget::emptyText() const
{
    // Null while the list has rows, even though the empty widget itself exists all along.
    return m_list->isShowingEmpty() ? qobject_cast<TextWidget *>(m_list->emptyWidget()) : nullptr;
}

CloseSaleSceenWidget::CloseSaleSceenWidget(QWidget *parent) : ReceiptListBodyWidget(0, parent)
{
    setObjectName(QStringLiteral("closeSaleSceenWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_tiles = new QWidget(this);
    m_tiles->setObjectName(QStringLiteral("receiptTiles"));
    auto *grid = new QGridLayout(m_tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    col->addWidget(m_tiles);
    col->addWidget(m_chips);
    // The stretch gives the list the height left over, while the tiles and chips stay above it and
    // do not scroll with it.
    col->addWidget(m_list, 1);
    QPointer<CloseSaleController> c = m_controller;
    // The pull runs closeSaleOnRefresh(), whereas the app bar's reload button calls onRefresh().
    // It is set once and stays in place during loading, unlike in the void tab.
    m_list->setOnRefresh([c] {
        if (c)
            c->closeSaleOnRefresh();
    });
    for (ObservableBase *o : std::initializer_list<ObservableBase *> {
             &c->totalRevenue, &c->totalBill, &c->totalFOCBill, &c->totalDeletedBill })
        connect(o, &ObservableBase::changed, this, [this] { m_tilesCall.request(); });
    // Called directly because the coalesced calls answer only to later changes, and the controller
    // may already hold data.
    rebuildTiles();
    rebuildRows();
}

void CloseSaleSceenWidget::rebuildTiles()
{
    if (!m_controller)
        return;
    // The cast holds because the constructor gives m_tiles a QGridLayout and nothing here replaces
    // it.
    auto *grid = static_cast<QGridLayout *>(m_tiles->layout());
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    CloseSaleController *c = m_controller;
    struct Tile
    {
        // The first string becomes the tile's object name, the second is the key translated for
        // its caption.
        const char *name;
        const char *key;
        QString value;
        QColor color;
    };
    const Tile tiles[] = {
        { "totalAmountTile", "total_amount", App::mainCurrencyFormat(c->totalRevenue()),
            palette::withOpacity(QColor(0x00, 0x7e, 0x34), 0.7) },
        { "totalOrderTile", "total_order", App::numberFormat(c->totalBill()),
            palette::withOpacity(QColor(0xff, 0x88, 0x00), 0.9) },
        { "totalFocTile", "total_foc", App::numberFormat(c->totalFOCBill()),
            palette::withOpacity(QColor(0x00, 0x99, 0xcb), 0.7) },
        { "totalVoidTile", "total_void", App::numberFormat(c->totalDeletedBill()),
            palette::withOpacity(QColor(0xcc, 0x00, 0x01), 0.7) },
    };
    for (int i = 0; i < 4; ++i) {
        auto *w = new KPIWidget(
            KPIWidget::Params { translate(QLatin1String(tiles[i].key)), tiles[i].value, tiles[i].color, 13, 15, 70 },
            m_tiles);
        w->setObjectName(QLatin1String(tiles[i].name));
        // Fills two columns row by row: index 2, the FOC tile, lands in row 1, column 0.
        grid->addWidget(w, i / 2, i % 2);
    }
}

QList<KPIWidget *> CloseSaleSceenWidget::tiles() const
{
    return m_tiles->findChildren<KPIWidget *>();
}

VoidSaleSceenWidget::VoidSaleSceenWidget(QWidget *parent) : ReceiptListBodyWidget(1, parent)
{
    setObjectName(QStringLiteral("voidSaleSceenWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The chips become the list's header instead of a row above it, so the list is the only widget
    // in this column.
    m_list->setHeader(m_chips);
    col->addWidget(m_list, 1);
    connect(&m_tab->isLoading, &ObservableBase::changed, this, [this] { syncPullDown(); });
    syncPullDown();
    rebuildRows();
}

// Swaps the pull action with the loading state. While the tab loads, an empty function is set, so
// a pull cannot start a second load; when isLoading changes back, the constructor's connection
// runs this again and restores the refresh.
void VoidSaleSceenWidget::syncPullDown()
{
    QPointer<ReceiptListController> c = m_tab;
    if (!c || c->isLoading()) {
        m_list->setOnRefresh({});
        return;
    }
    m_list->setOnRefresh([c] {
        if (c)
            c->onRefresh();
    });
}
