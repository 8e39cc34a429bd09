/*
 * Builds the filter of the closed and the voided receipts: one form, shown either in a panel
 * beside the list or in a bottom sheet. Tab 0 works on the close-sale controller itself, another
 * tab on the void-sale controller it holds. The form keeps no choices of its own: controls pass
 * them to the controller, and a change in its observed values asks for a rebuild, which draws the
 * controls afresh from the controller. The search button runs the controller's filter, and in the
 * sheet also closes it.
 */
#include "ui/screens/receipt_screens/close_sale_filter_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    return line;
}

// A dropdown over a list of records; entries carry their index, the value is the index of the chosen
// record (found by `same`).
template <class T>
DropdownButtonFormFieldWidget<int> *choiceDropdown(const QString &labelKey, const std::vector<T> &list,
    const std::optional<T> &chosen, const std::function<QString(const T &)> &text,
    const std::function<bool(const T &, const T &)> &same, std::function<void(const T &)> onChosen, QWidget *parent)
{
    typename DropdownButtonFormFieldWidget<int>::Options o;
    o.label = translate(labelKey);
    o.hint = translate(labelKey);
    // The first matching record wins. When nothing is chosen, or the chosen record is not in the
    // list, the value stays empty.
    std::optional<int> value;
    for (int i = 0; i < int(list.size()); ++i) {
        o.items.append({ i, text(list.at(size_t(i))) });
        if (!value && chosen && same(*chosen, list.at(size_t(i))))
            value = i;
    }
    o.value = value;
    // The callback holds its own copy of the list, so an index still means the record that was
    // shown even after the controller has loaded another list. Indexes outside the list are
    // ignored.
    o.onChanged = [list, onChosen = std::move(onChosen)](const int &i) {
        if (i >= 0 && i < int(list.size()))
            onChosen(list.at(size_t(i)));
    };
    o.margin = QMargins(0, 6, 0, 6);
    return new DropdownButtonFormFieldWidget<int>(o, parent);
}

// Only the first two dates count. They are compared as formatted text, so two moments that format
// alike show as one date; otherwise the text reads "first to second". With no dates just the
// prompt is left, with its trailing space.
QString sheetDateText(const std::vector<DateTime> &dates)
{
    QString out = translate(QStringLiteral("select_date")) + u' ';
    if (dates.empty())
        return out;
    out += App::dateFormat(dates.front());
    if (dates.size() > 1 && App::dateFormat(dates.at(1)) != App::dateFormat(dates.front()))
        out += u' ' + translate(QStringLiteral("to")) + u' ' + App::dateFormat(dates.at(1));
    return out;
}
} // namespace

// A customer counts as chosen only with a non-empty id; one without an id gets the same card as
// none at all. This check also guards the code after the early return, which reads the customer
// without testing it again.
CloseSaleSelectCustomerWidget::CloseSaleSelectCustomerWidget(
    const std::optional<CustomerModel> &customer, Callback onTap, Callback onRemove, Callback onChange, QWidget *parent)
    : TapSurface(parent), m_chosen(customer && !customer->id.value_or(QString()).isEmpty()),
      m_onRemove(std::move(onRemove)), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("customerCard"));
    Look look;
    look.fill = Qt::white;
    look.radius = 4;
    look.shadow = BoxShadow { QColor(0, 0, 0, 60), 2, 0, 0, 1 };
    look.margin = QMargins(2, 2, 2, 3);
    setLook(look);
    setOnTap(std::move(onTap));
    setMinimumHeight(50);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 4, 6);
    row->setSpacing(10);
    TextWidget::Style st;
    // The general customer gets an icon and a grey name but no menu, as there is nothing to remove
    // or change. The name label is set here too, so nameText() works for both kinds of card.
    if (!m_chosen) {
        auto *icon = new IconLabel(QStringLiteral("account_circle"), 26, palette::grey400(), this);
        row->addWidget(icon);
        st.color = palette::grey400();
        st.size = 14;
        st.italic = true;
        m_name = new TextWidget(translate(QStringLiteral("general_customer")), st, this);
        m_name->setObjectName(QStringLiteral("customerName"));
        row->addWidget(m_name, 1);
        return;
    }
    NetworkImageWidget::Params p;
    const auto &photo = customer->photo;
    // A missing or empty photo goes straight to the placeholder, which also serves as the fallback
    // address.
    p.url = photo && !photo->isEmpty() ? serverImageUrl(photo) : QUrl(QStringLiteral("assets/images/placeholder.png"));
    p.fallbackUrl = QUrl(QStringLiteral("assets/images/placeholder.png"));
    p.size = 40;
    p.circle = true;
    auto *image = new NetworkImageWidget(p, this);
    image->setObjectName(QStringLiteral("customerPhoto"));
    // The photo lets mouse events through, so a press on it reaches the card's own tap handling.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(image);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    st.color = QColor(0x36, 0x42, 0x54);
    st.size = 14;
    st.weight = 700;
    m_name = new TextWidget(customer->customer_name_en.value_or(QString()), st, this);
    m_name->setObjectName(QStringLiteral("customerName"));
    texts->addWidget(m_name);
    // The style is reused from the name: the colour carries over, while weight, size and slant are
    // set anew for the phone line.
    st.weight = 400;
    st.size = 12;
    st.italic = true;
    auto *phone = new TextWidget(customer->phone(), st, this);
    phone->setObjectName(QStringLiteral("customerPhone"));
    texts->addWidget(phone);
    row->addLayout(texts, 1);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("customerMenu"));
    m_menuButton->setIcon(materialIcon(QStringLiteral("more_vert"), QColor(0x36, 0x42, 0x54), 22));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setCursor(Qt::PointingHandCursor);
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        // A new menu is made for each click and deletes itself on closing. It has to live on the
        // heap because popup() returns at once, while the menu is still open.
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setFont(appFont(14));
        const std::pair<QString, QString> entries[] = { { QStringLiteral("0"), QStringLiteral("remove") },
            { QStringLiteral("1"), QStringLiteral("change_customer") } };
        for (const auto &[value, key] : entries) {
            QAction *a = menu->addAction(translate(key));
            a->setObjectName(key);
            // The loop's names are structured bindings, which a C++17 lambda cannot capture, and
            // the callback runs after the array is gone; hence the copy.
            const QString v = value;
            connect(a, &QAction::triggered, this, [this, v] { choose(v); });
        }
        // The menu opens with its corner at the lower left of the button.
        menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });
    row->addWidget(m_menuButton);
}

QString CloseSaleSelectCustomerWidget::nameText() const
{
    return m_name ? m_name->text() : QString();
}

// "0" runs the removal and any other value the change. An empty callback is skipped.
void CloseSaleSelectCustomerWidget::choose(const QString &value)
{
    const Callback &run = value == QStringLiteral("0") ? m_onRemove : m_onChange;
    if (run)
        run();
}

ReceiptFilterForm::ReceiptFilterForm(int tabIndex, bool isSheet, std::function<void()> onSearch, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseSaleController>()), m_tab(tabIndex),
      m_isSheet(isSheet), m_onSearch(std::move(onSearch))
{
    setObjectName(isSheet ? QStringLiteral("receiptSheetForm") : QStringLiteral("receiptPanelForm"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    ReceiptListController *c = tab();
    // Both the chosen values and the lists are watched, since either alters what the dropdowns
    // show. The change goes through m_rebuildCall and not straight to rebuild(), which deletes the
    // content on the spot: the change may have started in one of that content's own dropdowns.
    for (ObservableBase *o :
        std::initializer_list<ObservableBase *> { &c->dateRanges, &c->selectedShift, &c->selectedTableGroup,
            &c->selectedTable, &c->selectedSaleType, &c->selectedSortOrder, &c->selectedCustomer, &c->shiftList,
            &c->tableGroupList, &c->tableList, &c->saleTypeList, &c->sortOrderList })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // The first build is made directly, so the form has its controls as soon as it is constructed.
    // The outer layout must exist by now, because rebuild() adds the content to it.
    rebuild();
}

// Looked up on each call instead of being stored, so a controller that has gone gives null and not
// a dangling pointer. The cast gives both branches the same base type.
ReceiptListController *ReceiptFilterForm::tab() const
{
    if (!m_controller)
        return nullptr;
    return m_tab == 0 ? static_cast<ReceiptListController *>(m_controller.data()) : m_controller->voidSaleController;
}

void ReceiptFilterForm::rebuild()
{
    // Deleting the content also clears m_content, which is a guarded pointer. If the controller is
    // gone the form then stays empty, and the lookups below return null or an empty string.
    delete m_content.data();
    ReceiptListController *c = tab();
    if (!c)
        return;
    // The callbacks made below hold this guarded pointer, so a press after the controller has gone
    // does nothing.
    QPointer<ReceiptListController> pc = c;
    auto *content = new QWidget(this);
    m_content = content;
    auto *col = new QVBoxLayout(content);
    // The sheet spans the window and gets wider sides, 16 against 4 in the panel.
    col->setContentsMargins(m_isSheet ? 16 : 4, 4, m_isSheet ? 16 : 4, 4);
    col->setSpacing(6);

    TextWidget::Style st;
    st.color = QColor(0x21, 0x21, 0x21);
    st.size = m_isSheet ? 14 : 16;
    st.weight = m_isSheet ? 700 : 400;
    auto *title = new TextWidget(translate(QStringLiteral("filter")), st, content);
    title->setObjectName(QStringLiteral("filterTitle"));
    col->addWidget(title);
    if (!m_isSheet)
        col->addWidget(divider(content));

    auto openPicker = [pc] {
        if (pc)
            pc->showDatePicker();
    };
    // The two places word the dates differently: the sheet puts a prompt before them, while the
    // panel uses the box's own range text, which is told whether this is tab 0.
    auto *date = new FilterDateBoxWidget(
        m_isSheet ? sheetDateText(c->dateRanges()) : FilterDateBoxWidget::rangeText(c->dateRanges(), m_tab == 0),
        openPicker, 4, content);
    // In the sheet any width limit of the box is lifted so that it can fill the row.
    if (m_isSheet) {
        date->setFixedHeight(48);
        date->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    col->addWidget(date);

    // The language is read on each rebuild and decides which of the two table group names is
    // shown; a missing name gives an empty entry.
    const bool kh = App::currentLanguage == QStringLiteral("kh");
    // The shift, like the table group, table and sale type below, is matched by id, so the choice
    // is found even when the list holds other copies of the records.
    auto *shift = choiceDropdown<ShiftModel>(
        QStringLiteral("select_shift"), c->shiftList(), c->selectedShift(),
        [](const ShiftModel &s) { return s.shift_name.value_or(QString()); },
        [](const ShiftModel &a, const ShiftModel &b) { return a.id == b.id; },
        [pc](const ShiftModel &s) {
            if (pc)
                pc->onSelectShift(s);
        },
        content);
    shift->setObjectName(QStringLiteral("shift"));
    col->addWidget(shift);
    auto *group = choiceDropdown<TableGroupModel>(
        QStringLiteral("select_a_table_group"), c->tableGroupList(), c->selectedTableGroup(),
        [kh](const TableGroupModel &g) {
            return (kh ? g.table_group_name_kh : g.table_group_name_en).value_or(QString());
        },
        [](const TableGroupModel &a, const TableGroupModel &b) { return a.id == b.id; },
        [pc](const TableGroupModel &g) {
            if (pc)
                pc->onSelectTableGroup(g);
        },
        content);
    group->setObjectName(QStringLiteral("tableGroup"));
    col->addWidget(group);
    // Table names go through translate(), as the sale type names do, so a name that is itself a
    // language key can appear in the current language.
    auto *table = choiceDropdown<TableModel>(
        QStringLiteral("select_a_table"), c->tableList(), c->selectedTable(),
        [](const TableModel &t) { return translate(t.table_name.value_or(QString())); },
        [](const TableModel &a, const TableModel &b) { return a.id == b.id; },
        [pc](const TableModel &t) {
            if (pc)
                pc->onSelectTable(t);
        },
        content);
    table->setObjectName(QStringLiteral("table"));
    col->addWidget(table);
    auto *saleType = choiceDropdown<SaleTypeModel>(
        QStringLiteral("select_a_sale_type"), c->saleTypeList(), c->selectedSaleType(),
        [](const SaleTypeModel &s) { return translate(s.sale_type_name.value_or(QString())); },
        [](const SaleTypeModel &a, const SaleTypeModel &b) { return a.id == b.id; },
        [pc](const SaleTypeModel &s) {
            if (pc)
                pc->onSelectSaleTpe(s);
        },
        content);
    saleType->setObjectName(QStringLiteral("saleType"));
    col->addWidget(saleType);
    // Sort orders are told apart by their value, not by an id, and their labels are shown as they
    // are.
    auto *sort = choiceDropdown<SortOrderModel>(
        QStringLiteral("sort"), c->sortOrderList(), c->selectedSortOrder(),
        [](const SortOrderModel &s) { return s.label.value_or(QString()); },
        [](const SortOrderModel &a, const SortOrderModel &b) { return a.value == b.value; },
        [pc](const SortOrderModel &s) {
            if (pc)
                pc->onSelectSortOrder(s);
        },
        content);
    sort->setObjectName(QStringLiteral("sort"));
    col->addWidget(sort);

    // Turns a controller method into a callback that first checks that the controller still
    // exists. The method pointer is captured by value, so the callback can outlive this function.
    auto call = [pc](void (ReceiptListController::*f)()) {
        return [pc, f] {
            if (pc)
                (pc.data()->*f)();
        };
    };
    // The order matters, as all three callbacks have the same type: tap on the card, remove,
    // change.
    col->addWidget(new CloseSaleSelectCustomerWidget(c->selectedCustomer(),
        call(&ReceiptListController::onCustomerFilterPressed), call(&ReceiptListController::onDeleteCustomerFilter),
        call(&ReceiptListController::onChangeCustomerPressed), content));

    // The search callback is kept in the form and not moved away, because each rebuild needs it
    // for a new button.
    addFilterSearchButton(col, m_isSheet, m_onSearch, content);
    layout()->addWidget(content);
}

FilterDateBoxWidget *ReceiptFilterForm::dateBox() const
{
    // The control is searched for on each call because a rebuild replaces it; callers should not
    // hold the result across a change of the filter.
    return m_content ? m_content->findChild<FilterDateBoxWidget *>() : nullptr;
}

QString ReceiptFilterForm::dateText() const
{
    FilterDateBoxWidget *box = dateBox();
    return box ? box->text() : QString();
}

DropdownBase *ReceiptFilterForm::dropdown(const QString &which) const
{
    // The name is one of those set in rebuild(): shift, tableGroup, table, saleType or sort.
    // Another name gives null.
    return m_content ? m_content->findChild<DropdownBase *>(which) : nullptr;
}

CloseSaleSelectCustomerWidget *ReceiptFilterForm::customerCard() const
{
    return m_content ? m_content->findChild<CloseSaleSelectCustomerWidget *>() : nullptr;
}

QWidget *ReceiptFilterForm::searchButton() const
{
    return m_content ? m_content->findChild<QWidget *>(QStringLiteral("searchButton")) : nullptr;
}

namespace {
// The scrolling panel of one tab's form beside the list.
ReceiptFilterForm *framedForm(QWidget *owner, int tabIndex, QPointer<ReceiptListController> c)
{
    auto *col = new QVBoxLayout(owner);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(scroll);
    // In the panel the search only runs the filter, as there is nothing to close. The guarded
    // pointer covers a controller that goes before the panel does.
    auto *form = new ReceiptFilterForm(tabIndex, false, [c] {
        if (c)
            c->onFilterClick();
    });
    // The scroll area takes ownership of the form, so the pointer returned below is for access
    // only and must not be deleted by the panel.
    scroll->setWidget(form);
    enableDragScroll(scroll);
    col->addWidget(new FilterPanelWidget(scroll, owner));
    return form;
}
} // namespace

CloseSaleScreenFilterPanelWidget::CloseSaleScreenFilterPanelWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("closeSaleFilterPanel"));
    // Tab 0 and the close-sale controller belong together: the number chooses what the form shows,
    // the controller what its search button runs. Passing an unmatched pair would filter one list
    // by another's choices.
    m_form = framedForm(this, 0, Registry::instance().put<CloseSaleController>());
}

VoidSaleScreenFilterPanelWidget::VoidSaleScreenFilterPanelWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseSaleController>())
{
    setObjectName(QStringLiteral("voidSaleFilterPanel"));
    // The void-sale controller is reached through the close-sale one, so the latter is fetched in
    // the initialiser list, before this line reads from it.
    m_form = framedForm(this, 1, m_controller->voidSaleController);
}

// Without a tab number the sheet serves the closed receipts.
CloseSaleScreenBottomSheetWidget::CloseSaleScreenBottomSheetWidget(QWidget *parent)
    : CloseSaleScreenBottomSheetWidget(0, parent)
{
}

CloseSaleScreenBottomSheetWidget::CloseSaleScreenBottomSheetWidget(int tabIndex, QWidget *parent) : QWidget(parent)
{
    setObjectName(tabIndex == 0 ? QStringLiteral("closeSaleBottomSheet") : QStringLiteral("voidSaleBottomSheet"));
    // A subclass of QWidget paints a style sheet background only with this attribute. The selector
    // below uses the object name, which must therefore be set first, and keeps the white from
    // spreading to the controls inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(objectName()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 12, 0, 12);
    CloseSaleController *closed = Registry::instance().put<CloseSaleController>();
    // The same choice as in ReceiptFilterForm::tab(), so the search button acts on the controller
    // whose choices the form shows.
    QPointer<ReceiptListController> c
        = tabIndex == 0 ? static_cast<ReceiptListController *>(closed) : closed->voidSaleController;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter runs before the sheet is closed. Closing does not depend on the controller, so
    // the button still dismisses the sheet when the controller is gone.
    m_form = new ReceiptFilterForm(tabIndex, true, [c] {
        if (c)
            c->onFilterClick();
        App::onCloseBottomSheet();
    });
    scroll->setWidget(m_form);
    enableDragScroll(scroll);
    col->addWidget(scroll);
}

// The height is taken from the window when the sheet is shown, since in the constructor it may not
// yet sit in its final window. It is 60 percent, cut to a whole number: a window 800 high gives
// 480. It is worked out again at each show, not while the window is being resized.
void CloseSaleScreenBottomSheetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QWidget *w = window())
        setFixedHeight(int(w->height() * 0.6));
}

// The same sheet on tab 1, which gives it the void-sale controller and its own object name.
VoidSaleScreenBottomSheetWidget::VoidSaleScreenBottomSheetWidget(QWidget *parent)
    : CloseSaleScreenBottomSheetWidget(1, parent)
{
}
