/*
 * Draws the portion and modifier chooser and redraws its scrolled content when the data behind it
 * changes. The constructor builds the frame once (title bar, scroll area, footer) and subscribes
 * to the sale controller's portions and modifiers and to the search text. Those signals only
 * request the coalesced m_rebuild, and rebuild() then replaces the page in the scroll area from
 * the present values. A tap on a box marks nothing here: it sends a position to a handler, and the
 * mark appears once the controller's list reports a change. The folded sections and the scroll
 * offset are carried from one page to the next.
 */
#include "ui/screens/sale_screens/sale_select_portion_or_modifier_screen.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/box_item_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_panel_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

class TitleBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), primaryColor());
    }
};

// Gives positions into the list instead of a sorted copy, because the tap handlers must send the
// place an item has in the controller's own list. Sort orders 3, none and 1 give the positions 1,
// 2, 0.
template <class T> std::vector<int> bySortOrder(const std::vector<T> &items)
{
    std::vector<int> order(items.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    // A missing sort order counts as 0. The sort is stable, so items with equal orders keep the
    // order of the list and do not change places between redraws.
    std::stable_sort(order.begin(), order.end(),
        [&items](int a, int b) { return items[a].sort_order.value_or(0) < items[b].sort_order.value_or(0); });
    return order;
}

// An empty list still gives a holder, so a section whose choices are all filtered out by the
// search keeps its heading over an empty body.
QWidget *flowOf(const QList<BoxItemWidget *> &boxes)
{
    auto *holder = new QWidget;
    auto *flow = new FlowLayout(holder, 6, 6);
    flow->setContentsMargins(6, 4, 6, 8);
    for (BoxItemWidget *b : boxes)
        flow->addWidget(b);
    return holder;
}

} // namespace

// Works without a sale controller too: nothing is connected to it then and rebuild() draws empty
// lists. The order matters, as placeSearch() needs both bar rows and the search field, and
// rebuild() needs the scroll area.
SaleSelectPortionOrModifierScreen::SaleSelectPortionOrModifierScreen(const QVariantMap &args, QWidget *parent)
    : QWidget(parent), m_modifier(this, false), m_sale(Registry::instance().find<SaleController>()), m_args(args)
{
    using namespace sale_chooser_dialog;
    setObjectName(QStringLiteral("saleSelectPortionOrModifierScreen"));
    setStyleSheet(QStringLiteral("#saleSelectPortionOrModifierScreen { background: white; }"));
    m_title = args.value(argTitle).toString();
    m_priceRuleId = args.value(argPriceRuleId).toInt();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *bar = new TitleBar(this);
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *top = new QWidget(bar);
    top->setFixedHeight(56);
    auto *row = new QHBoxLayout(top);
    m_topRow = row;
    row->setContentsMargins(4, 0, 12, 0);
    row->setSpacing(8);
    rows->addWidget(top);
    m_searchRow = new QWidget(bar);
    m_searchRow->setFixedHeight(52);
    auto *below = new QHBoxLayout(m_searchRow);
    below->setContentsMargins(12, 0, 12, 12);
    rows->addWidget(m_searchRow);
    // The close icon leaves everything as it is.
    m_close = appBarIconButton(
        QStringLiteral("close"), [] { App::onCloseDialog(); }, bar);
    m_close->setObjectName(QStringLiteral("pickerClose"));
    row->addWidget(m_close);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 500;
    // A long name takes a second line rather than being cut.
    st.wrap = true;
    auto *title = new TextWidget(m_title, st, bar);
    title->setObjectName(QStringLiteral("pickerTitle"));
    // The width hint is ignored so that a long name cannot force the bar wider; the title gets its
    // share through the stretch factor and wraps within it.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title, 1);
    // The callbacks handed to the search field hold this guarded pointer, so a call that comes
    // after the modifier controller is gone does nothing.
    QPointer<SaleProductModifierController> modifier(m_modifier.get());
    TextFieldSearchWidget::Options so;
    so.isDebounce = true;
    so.controller = modifier ? modifier->textController : nullptr;
    m_search = new TextFieldSearchWidget(
        QStringLiteral("keyboard_alt"),
        [modifier] {
            if (modifier)
                modifier->onKeyboardPressed();
        },
        [modifier](const QString &text) {
            if (modifier)
                modifier->onValueChanged(text);
        },
        so, bar);
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setFixedHeight(40);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field starts beside the title, in step with m_searchBelow; resizeEvent() moves it once
    // the real width is known.
    placeSearch(false);
    col->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(palette::grey100().name()));
    enableDragScroll(m_scroll);
    col->addWidget(m_scroll, 1);

    // An argument that is missing or of another type converts to an empty function, which is why
    // both are tested before the call.
    const auto onAccept = args.value(argOnAccept).value<UiCallback>();
    const auto onCancel = args.value(argOnClose).value<UiCallback>();
    auto *footer = new FullDialogFooterWidget(
        std::nullopt,
        [onAccept] {
            if (onAccept)
                onAccept();
        },
        [onCancel] {
            if (onCancel)
                onCancel();
        },
        Qt::AlignHCenter, QMargins(10, 8, 10, 8), this);
    m_cancel = footer->actions()->cancelButton();
    m_accept = footer->actions()->acceptButton();
    col->addWidget(footer);

    // Requests are coalesced, so portions and modifiers changing together cost one redraw. As the
    // redraw is not run inside the signal, a tapped box is not deleted while its own handler is
    // still running.
    if (m_sale) {
        connect(&m_sale->productPortions, &ObservableBase::changed, this, [this] { m_rebuild.request(); });
        connect(&m_sale->productModifiers, &ObservableBase::changed, this, [this] { m_rebuild.request(); });
    }
    if (modifier)
        connect(&modifier->searchText, &ObservableBase::changed, this, [this] { m_rebuild.request(); });
    // The first page is drawn directly, so the chooser does not open empty while waiting for a
    // signal.
    rebuild();
}

SaleSelectPortionOrModifierScreen::~SaleSelectPortionOrModifierScreen() = default;

void SaleSelectPortionOrModifierScreen::placeSearch(bool below)
{
    // 250 wide beside the title where there is room; on a phone under it, so that the product's name has the
    // bar's width.
    m_searchBelow = below;
    // The field may sit in either row, so it is taken out of both; removeWidget() does nothing in
    // the row that does not hold it.
    m_topRow->removeWidget(m_search);
    m_searchRow->layout()->removeWidget(m_search);
    // With the field out, the top row holds the close button and the title, so an item at place 2
    // is the stretch left by an earlier placing beside the title. takeAt() hands over its
    // ownership; left in, one more would pile up with each switch.
    if (QLayoutItem *gap = m_topRow->count() > 2 ? m_topRow->takeAt(2) : nullptr)
        delete gap;
    if (below) {
        // Lifts the limits of 150 and 250 set for the place beside the title, so the field can
        // fill its own row.
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_searchRow->layout()->addWidget(m_search);
    } else {
        m_search->setMinimumWidth(150);
        m_search->setMaximumWidth(250);
        m_topRow->addWidget(m_search, 2);
        m_topRow->addStretch(1);
    }
    m_searchRow->setVisible(below);
}

void SaleSelectPortionOrModifierScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of 599 puts the field below, 600 beside. The layout is touched only when that answer
    // changes, not at each step of a resize.
    const bool below = width() < kSearchBesideWidth;
    if (below != m_searchBelow)
        placeSearch(below);
}

// Builds a complete new page and swaps it in at the end. The lists are emptied first because they
// point to boxes and panels of the page that is about to be deleted.
void SaleSelectPortionOrModifierScreen::rebuild()
{
    using namespace sale_chooser_dialog;
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_portionBoxes.clear();
    m_sectionPanels.clear();
    m_modifierBoxes.clear();

    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 8, 0, 8);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("pickerColumn"));
    // The column takes the width up to 850 and the two stretches share the rest, which centres it:
    // a page 1050 wide leaves 100 on each side.
    column->setMaximumWidth(850);
    column->setStyleSheet(QStringLiteral("#pickerColumn { background: white; }"));
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(0);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);

    const auto onPortion = m_args.value(argOnPortionPressed).value<UiValueCallback>();
    const auto onOption = m_args.value(argOnOptionPressed).value<UiValueCallback>();
    const std::vector<ProductPortionModel> portions
        = m_sale ? m_sale->productPortions() : std::vector<ProductPortionModel> {};
    const std::vector<ProductModifierModel> sections
        = m_sale ? m_sale->productModifiers() : std::vector<ProductModifierModel> {};

    ISaleService &service = locator().get<ISaleService>();
    for (int i = 0; i < int(portions.size()); ++i) {
        const ProductPortionModel &p = portions[i];
        BoxItemWidget::Params bp;
        bp.label = p.portion_name.value_or(QString());
        // A portion without prices is passed to the service as an empty JSON list.
        bp.price = service.getPriceProduct(p.prices.value_or(QStringLiteral("[]")), m_priceRuleId);
        bp.borderColor = p.is_selected ? primaryColor() : QColor(Qt::transparent);
        // The position is captured by value, since the models in this function are local copies
        // that are gone by the time of a tap.
        bp.onPressed = [onPortion, i] {
            if (onPortion)
                onPortion(QVariant(i));
        };
        auto *box = new BoxItemWidget(bp);
        box->setObjectName(QStringLiteral("portionBox"));
        m_portionBoxes.append(box);
    }
    TextWidget::Style ts;
    ts.size = 18;
    ts.weight = 500;
    ts.color = textColor();
    UIPanelWidget::Params pp;
    pp.titleWidget = new TextWidget(translate(QStringLiteral("portion")), ts);
    pp.body = flowOf(m_portionBoxes);
    auto *portionPanel = new UIPanelWidget(pp, column);
    portionPanel->setObjectName(QStringLiteral("portionPanel"));
    col->addWidget(portionPanel);

    // Both sides are compared in lower case, so "ICE" finds "Iced". An empty search lets every
    // choice through.
    const QString search = m_modifier ? m_modifier->searchText().toLower() : QString();
    // s and c stay positions in the unsorted lists, whatever is drawn where. With two sections of
    // sort order 2 and 1, the second is drawn on top, and a tap on its first listed choice sends
    // {1, 0}.
    for (int s : bySortOrder(sections)) {
        const ProductModifierModel &section = sections[s];
        const std::vector<ProductModifierModel> children
            = section.children.value_or(std::vector<ProductModifierModel> {});
        QList<BoxItemWidget *> boxes;
        for (int c : bySortOrder(children)) {
            const ProductModifierModel &child = children[c];
            const QString name = child.modifier_name.value_or(QString());
            if (!search.isEmpty() && !name.toLower().contains(search))
                continue;
            BoxItemWidget::Params bp;
            bp.label = name;
            bp.price = child.price.value_or(0.0);
            bp.borderColor = child.is_selected ? primaryColor() : QColor(Qt::transparent);
            bp.onPressed = [onOption, s, c] {
                if (onOption)
                    onOption(QVariant(QVariantList { s, c }));
            };
            auto *box = new BoxItemWidget(bp);
            box->setObjectName(QStringLiteral("modifierBox"));
            boxes.append(box);
        }
        // The heading is rich text, so the section's name is escaped; otherwise a "<" in it would
        // be read as the start of a tag.
        QString title = QStringLiteral("<span>%1</span>").arg(section.section_name.value_or(QString()).toHtmlEscaped());
        if (section.is_required == true)
            title += QStringLiteral("<span style=\"color:#e53935\"> (* %1)</span>")
                         .arg(translate(QStringLiteral("require")).toHtmlEscaped());
        TextWidget::Style hs;
        hs.size = 14;
        hs.weight = 500;
        hs.color = textColor();
        auto *heading = new TextWidget(title, hs);
        heading->setTextFormat(Qt::RichText);
        heading->setObjectName(QStringLiteral("sectionTitle"));
        UIPanelWidget::Params sp;
        sp.titleWidget = heading;
        sp.body = flowOf(boxes);
        sp.expandable = true;
        // Looked up by the section's place in the controller's list, the same key the tap below
        // stores, so sorting does not mix up the folds.
        sp.initiallyOpen = !m_folded.contains(s);
        auto *panel = new UIPanelWidget(sp, column);
        panel->setObjectName(QStringLiteral("sectionPanel"));
        if (TapSurface *expand = panel->expandControl()) {
            QPointer<UIPanelWidget> guard(panel);
            // isOpen() still gives the state being left, so an open panel is entered as folded and
            // a closed one is taken out. The panel turns by itself; the set matters only at the
            // next redraw.
            connect(expand, &TapSurface::tapped, this, [this, guard, s] {
                if (!guard)
                    return;
                // Told before the panel turns.
                if (guard->isOpen())
                    m_folded.insert(s);
                else
                    m_folded.remove(s);
            });
        }
        // The key is the number of panels drawn so far, so the first panel gets 0, as
        // modifierBoxes() expects. It must be read before the panel is appended.
        m_modifierBoxes.insert(int(m_sectionPanels.size()), boxes);
        m_sectionPanels.append(panel);
        col->addWidget(panel);
    }
    col->addStretch(1);
    // takeWidget() gives the old page back to the caller, so it is deleted here along with its
    // boxes. On the first run it returns null, which delete accepts.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
    // Comes after setWidget() because the bar's range belongs to the page shown; setValue() keeps
    // the old offset within that range when a search has made the page shorter.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}
