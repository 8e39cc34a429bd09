/*
 * Draws the body of the expense list: two total tiles, the chips of the active filters and a list
 * whose single item is a card holding the expense rows. Controller observables ask for a rebuild
 * of just the part they affect, and those requests wait for the next turn of the event loop. A
 * rebuild throws the old widgets of its part away and makes new ones from the controller's current
 * values. Taps, menu choices and chip removals go back to the controller through callbacks that
 * first check it still exists. The window width decides between wide and narrow rows and between
 * large and small tiles.
 */
#include "ui/screens/expense_screens/expense_screen_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Rows are wide on windows more than 500 wide; the large tiles need 1200.
constexpr int kWideRow = 500;
constexpr int kLargeTiles = 1200;

// A filled circle, 44 by 44, with the currency symbol in white at its centre. The symbol is a
// child widget, so Qt paints it after, and therefore over, the circle.
class CircleBadge : public QWidget
{
public:
    CircleBadge(const QString &symbol, const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
    {
        setObjectName(QStringLiteral("currencyBadge"));
        setFixedSize(44, 44);
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        TextWidget::Style st;
        st.color = Qt::white;
        st.weight = 700;
        st.size = 16;
        st.alignment = Qt::AlignCenter;
        l->addWidget(new TextWidget(symbol, st, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without this the default pen would draw an outline around the circle.
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// Makes a wrapping text in the given size, weight and colour; the parent owns it.
TextWidget *text(const QString &value, double size, QWidget *parent, int weight = 400, QColor color = textColor())
{
    TextWidget::Style st;
    st.color = color;
    st.size = size;
    st.weight = weight;
    st.wrap = true;
    return new TextWidget(value, st, parent);
}

// Layout choices go by the width of the whole window, not of this widget, which may be narrower
// because the filter column and the frame take their share.
int windowWidth(const QWidget *w)
{
    const QWidget *win = w->window();
    return win ? win->width() : w->width();
}
} // namespace

// Sizes left out fall back to 14 for the title and 20 for the value. The height has no fallback
// here and is passed on as it is, set or not.
ExpenseKPIWidget::ExpenseKPIWidget(const QString &title, const QString &value, const QColor &color,
    std::optional<double> titleSize, std::optional<double> valueSize, std::optional<int> height, QWidget *parent)
    : KPIWidget(Params { title, value, color, titleSize.value_or(14), valueSize.value_or(20), height }, parent)
{
}

// Lays out one row: badge, texts, then sync mark above amount and menu. The row keeps its own copy
// of the expense, so its handlers can still pass it on after the controller's list has changed.
// Parts that do not apply are not created and their pointers stay null, so code using the badge,
// the "by" text or the menu button must check for that.
ExpenseListTileWidget::ExpenseListTileWidget(const QColor &color, const ExpenseModel &expense, bool isWide,
    Handler onDetail, MenuHandler onMenu, QWidget *parent)
    : QWidget(parent), m_expense(expense), m_wide(isWide), m_onDetail(std::move(onDetail)), m_onMenu(std::move(onMenu))
{
    setObjectName(QStringLiteral("expenseRow"));
    setCursor(Qt::PointingHandCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 4, 8);
    row->setSpacing(10);
    if (isWide) {
        m_badge = new CircleBadge(expense.currency_symbol.value_or(QString()), color, this);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    // The item name is turned into a translation key: "Office Rent" becomes "office_rent". A
    // missing name gives an empty key.
    QString name = expense.expense_item_name.value_or(QString()).toLower();
    name.replace(u' ', u'_');
    m_item = text(translate(name), 15, this, 600);
    m_item->setObjectName(QStringLiteral("itemText"));
    middle->addWidget(m_item);
    middle->addWidget(
        text(App::dateFormat(expense.expense_date) + QStringLiteral(", ") + expense.paymen_type.value_or(QString()), 12,
            this, 400, textSecondColor()));
    // A missing note and an empty one are treated alike, so neither leaves a blank line in the
    // row.
    if (!expense.note.value_or(QString()).isEmpty())
        middle->addWidget(text(expense.note.value_or(QString()), 12, this, 400, textSecondColor()));
    if (!expense.expense_by.value_or(QString()).isEmpty()) {
        const QString by = isWide ? QString(translate(QStringLiteral("by")) + u' ' + *expense.expense_by + u' '
                               + translate(QStringLiteral("on")) + u' ' + App::dateFormat(expense.expense_date))
                                  : QStringLiteral(" ") + expense.created_by.value_or(QString()) + QStringLiteral(" / ")
                + App::dateTimeFormat(expense.created_date);
        m_by = text(by, 12, this, 400, textSecondColor());
        m_by->setObjectName(QStringLiteral("byText"));
        middle->addWidget(m_by);
    }
    row->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    LabelStatusWidget::Params sp;
    // Comparing with true makes a flag that is not set count as not synced.
    const bool synced = expense.is_synced == true;
    sp.text = translate(synced ? QStringLiteral("synced") : QStringLiteral("not_synced"));
    sp.fill = synced ? successColor() : dangerColor();
    sp.size = 11;
    m_sync = new LabelStatusWidget(sp, this);
    m_sync->setObjectName(QStringLiteral("syncMark"));
    right->addWidget(m_sync, 0, Qt::AlignRight);
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(0);
    // The amount is formatted in the expense's own currency, with id 0 when it has none, and takes
    // the same colour as the badge.
    m_amount = text(App::currencyFormat(expense.currency_id.value_or(0), expense.amount), 15, this, 700, color);
    m_amount->setObjectName(QStringLiteral("amountText"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountRow->addWidget(m_amount, 1);
    // Only an expense of the open shift can be changed.
    const auto &shiftId = App::currentCashierShift.id;
    // The first test matters when no shift is open: an expense without a shift id would otherwise
    // match the missing one and get a menu.
    if (shiftId && expense.cashier_shift_id == shiftId) {
        m_menuButton = new QToolButton(this);
        m_menuButton->setObjectName(QStringLiteral("rowMenu"));
        m_menuButton->setToolTip(translate(QStringLiteral("more")));
        m_menuButton->setIcon(materialIcon(QStringLiteral("more_vert"), textColor(), 22));
        m_menuButton->setAutoRaise(true);
        m_menuButton->setCursor(Qt::PointingHandCursor);
        connect(m_menuButton, &QToolButton::clicked, this, [this] {
            QMenu *menu = buildMenu();
            // Each click builds a new menu as a child of the row. Without this attribute the
            // closed menus would pile up until the row itself is deleted.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // popup() returns at once, so the menu must live on the heap. It opens at the lower
            // left corner of the button.
            menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
        });
        amountRow->addWidget(m_menuButton);
    }
    right->addLayout(amountRow);
    row->addLayout(right);
    outer->addLayout(row);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
    outer->addWidget(line);
}

QString ExpenseListTileWidget::itemText() const
{
    return m_item->text();
}

// Empty when the row has no such line, which is the case when the expense names nobody as its
// spender.
QString ExpenseListTileWidget::byText() const
{
    return m_by ? m_by->text() : QString();
}

QString ExpenseListTileWidget::amountText() const
{
    return m_amount->text();
}

QMenu *ExpenseListTileWidget::buildMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowPopupMenu"));
    menu->setFont(appFont(14));
    // The untranslated key serves as object name and as the action passed to the handler, so the
    // handler does not depend on the language shown.
    for (const QString &key : { QStringLiteral("edit"), QStringLiteral("delete") }) {
        QAction *a = menu->addAction(translate(key));
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] {
            if (m_onMenu)
                m_onMenu(key, m_expense);
        });
    }
    return menu;
}

// Does what a click on the row does, and can be called directly without a mouse event.
void ExpenseListTileWidget::tap()
{
    if (m_onDetail)
        m_onDetail(m_expense);
}

void ExpenseListTileWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Letting go outside the row cancels the tap. A left click on the menu button does not arrive
    // here, since the button accepts its own mouse events.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

ExpenseCardWidget::ExpenseCardWidget(const std::vector<ExpenseModel> &expenses, const QColor &color, bool isWide,
    ExpenseListTileWidget::Handler onDetail, ExpenseListTileWidget::MenuHandler onMenu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseCard"));
    // The helper is told whether there are rows to come. When it returns no column there is
    // nothing to fill, and the card stays without rows.
    QVBoxLayout *col = newListCardColumn(this, !expenses.empty());
    if (!col)
        return;
    // The handlers are copied into each row rather than moved, because the next row needs them as
    // well.
    for (const ExpenseModel &e : oldestFirst(expenses))
        col->addWidget(new ExpenseListTileWidget(color, e, isWide, onDetail, onMenu, this));
}

QList<ExpenseListTileWidget *> ExpenseCardWidget::rows() const
{
    return findChildren<ExpenseListTileWidget *>(Qt::FindDirectChildrenOnly);
}

// Creates the three areas first, then connects the observables, and finally fills the areas with a
// direct rebuild, so the page has content before the event loop runs again. The rebuild methods
// use the tile, chip and list widgets without a null check, so these must exist before the first
// rebuild.
ExpenseScreenWidget::ExpenseScreenWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ExpenseController>())
{
    setObjectName(QStringLiteral("expenseScreenWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_tiles = newListPageTileRow(QStringLiteral("expenseTiles"), this);
    col->addWidget(m_tiles);
    m_chips = newListPageChipRow(QStringLiteral("expenseChips"), this);
    col->addWidget(m_chips);

    ExpenseController *ctl = m_controller;
    m_list = newListPageList(QStringLiteral("expenseList"), 0, ctl->refreshController,
        whileAlive(ctl, &ExpenseController::expenseOnRefresh), whileAlive(ctl, &ExpenseController::expenseOnLoadMore),
        this);
    // The list needs no empty view of its own: it is given one card even when there are no
    // expenses, and the card handles that case.
    m_list->setEmptyWidget(nullptr);
    col->addWidget(m_list, 1);

    // Rows, tiles and chips have separate requests, so a new total does not rebuild the rows.
    connect(&ctl->expenseList, &ObservableBase::changed, this, [this] { m_rowsCall.request(); });
    for (ObservableBase *o : std::initializer_list<ObservableBase *> { &ctl->totalExpense, &ctl->totalExpenseAmount })
        connect(o, &ObservableBase::changed, this, [this] { m_tilesCall.request(); });
    // Waiting for the next turn also protects the chip being clicked: its callback changes a
    // filter, and an immediate rebuild would delete the chip while its own click is still being
    // handled. A change of both dates in one go needs one redraw.
    for (ObservableBase *o : std::initializer_list<ObservableBase *> {
             &ctl->startDate, &ctl->endDate, &ctl->filterCategory, &ctl->filterItem, &ctl->filterUser })
        connect(o, &ObservableBase::changed, this, [this] { m_chipsCall.request(); });
    rebuild();
}

// Packs both width limits into one number: 500 gives 0, 501 gives 1, and 1200 gives 2 + 1 = 3. The
// limits differ in kind: 1200 itself already counts as large, 500 itself is not yet wide. Two
// widths with the same number get the same layout.
int ExpenseScreenWidget::widthClass() const
{
    const int w = windowWidth(this);
    return (w >= kLargeTiles ? 2 : 0) + (w > kWideRow ? 1 : 0);
}

void ExpenseScreenWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Dragging the window edge sends many resize events; rebuilding is needed just when a limit
    // has been crossed. The chips do not depend on the class and are left alone.
    if (widthClass() != m_widthClass) {
        m_tilesCall.request();
        m_rowsCall.request();
    }
}

void ExpenseScreenWidget::rebuild()
{
    rebuildTiles();
    rebuildChips();
    rebuildRows();
}

void ExpenseScreenWidget::rebuildTiles()
{
    if (!m_controller)
        return;
    // Remembers the class this drawing was made for, so that the next resize compares against it.
    // The rows do the same, as either part may be rebuilt on its own.
    m_widthClass = widthClass();
    QLayout *l = m_tiles->layout();
    clearLayout(l);
    const bool large = windowWidth(this) >= kLargeTiles;
    const QColor count = palette::withOpacity(QColor(0x00, 0x7e, 0x34), 0.7);
    const QColor amount = palette::withOpacity(QColor(0xff, 0x88, 0x00), 0.9);
    const QString countText = App::numberFormat(m_controller->totalExpense());
    const QString amountText = large ? App::numberFormat(m_controller->totalExpenseAmount())
                                     : App::mainCurrencyFormat(m_controller->totalExpenseAmount());
    // Large tiles leave the sizes out and so get the defaults 14 and 20; smaller ones ask for 13
    // and 15.
    const std::optional<double> titleSize = large ? std::nullopt : std::optional<double>(13);
    const std::optional<double> valueSize = large ? std::nullopt : std::optional<double>(15);
    const int height = large ? 80 : 70;
    auto *first = new ExpenseKPIWidget(translate(QStringLiteral("total_expense_transaction")), countText, count,
        titleSize, valueSize, height, m_tiles);
    first->setObjectName(QStringLiteral("totalExpenseTile"));
    auto *second = new ExpenseKPIWidget(
        translate(QStringLiteral("total_expense_amount")), amountText, amount, titleSize, valueSize, height, m_tiles);
    second->setObjectName(QStringLiteral("totalAmountTile"));
    l->addWidget(first);
    l->addWidget(second);
}

// Redraws the chips from the filters now in force. The date chip is there in every case; category,
// item and user add theirs when set, and "clear all" follows if at least one of those three is
// present.
void ExpenseScreenWidget::rebuildChips()
{
    if (!m_controller)
        return;
    QLayout *flow = m_chips->layout();
    clearLayout(flow);
    ExpenseController *c = m_controller;
    // The callbacks outlive this call and may run after the controller has gone, so they hold a
    // guarded pointer instead of the raw one.
    QPointer<ExpenseController> pc = m_controller;
    const QString start = App::dateFormat(c->startDate());
    const QString end = App::dateFormat(c->endDate());
    // The formatted dates are compared, so a range within one day shows a single date instead of
    // the same date twice.
    const QString range = start == end ? start : QString(start + u' ' + translate(QStringLiteral("to")) + u' ' + end);
    // Today's single day is the range a list starts with: nothing to remove.
    const bool today
        = c->startDate() == c->endDate() && c->startDate().toLocal().date() == clock_source::now().toLocal().date();
    // Stays empty for today. Another single day, such as yesterday, still gets a remove action.
    std::function<void()> removeDate;
    if (!today) {
        removeDate = [pc] {
            if (pc)
                pc->onDeleteDateFilter();
        };
    }
    // Captures by reference, which is fine as long as it is called within this method; the object
    // name lets chip() find the result.
    auto add = [&](const QString &name, const QString &labelKey, const QString &value, std::function<void()> onRemove) {
        auto *chip = new FilterChipWidget(translate(labelKey), value, std::move(onRemove), m_chips);
        chip->setObjectName(name);
        flow->addWidget(chip);
    };
    add(QStringLiteral("dateChip"), QStringLiteral("date"), range, removeDate);
    // The date chip does not count here: a date range alone brings no "clear all".
    bool any = false;
    // A category that is set but has an empty id counts as no filter. The item below follows the
    // same rule, and for the user an id of 0 means none.
    if (const auto &cat = c->filterCategory(); cat && !cat->id.value_or(QString()).isEmpty()) {
        add(QStringLiteral("categoryChip"), QStringLiteral("expense_category"),
            cat->expense_category_name.value_or(QString()), [pc] {
                if (pc)
                    pc->onDeleteExpenseCategoryFilter();
            });
        any = true;
    }
    if (const auto &item = c->filterItem(); item && !item->id.value_or(QString()).isEmpty()) {
        add(QStringLiteral("itemChip"), QStringLiteral("expense_item"), item->expense_item_name.value_or(QString()),
            [pc] {
                if (pc)
                    pc->onDeleteExpenseItemFilter();
            });
        any = true;
    }
    if (const auto &user = c->filterUser(); user && user->id.value_or(0) != 0) {
        add(QStringLiteral("userChip"), QStringLiteral("expense_by"), user->full_name.value_or(QString()), [pc] {
            if (pc)
                pc->onDeleteUserFilter();
        });
        any = true;
    }
    if (any) {
        auto *clear = new ClearAllWidget(
            [pc] {
                if (pc)
                    pc->onClearAllFilter();
            },
            translate(QStringLiteral("clear_all")), m_chips);
        flow->addWidget(clear);
    }
}

// Builds a new card with all loaded expenses each time, also after more have been loaded, and
// hands it to the list as its one item.
void ExpenseScreenWidget::rebuildRows()
{
    if (!m_controller)
        return;
    m_widthClass = widthClass();
    QPointer<ExpenseController> pc = m_controller;
    auto *card = new ExpenseCardWidget(
        m_controller->expenseList(), cashInColor(), windowWidth(this) > kWideRow,
        [pc](const ExpenseModel &e) {
            if (pc)
                pc->onDetailPressed(e);
        },
        [pc](const QString &action, const ExpenseModel &e) {
            if (pc)
                pc->onSelect(action, e);
        });
    m_list->setItems({ card });
}

QList<ExpenseKPIWidget *> ExpenseScreenWidget::tiles() const
{
    return m_tiles->findChildren<ExpenseKPIWidget *>();
}

QList<FilterChipWidget *> ExpenseScreenWidget::chips() const
{
    return m_chips->findChildren<FilterChipWidget *>();
}

// Takes the object names given in rebuildChips(), such as "dateChip" or "userChip"; null when
// there is no chip of that name.
FilterChipWidget *ExpenseScreenWidget::chip(const QString &name) const
{
    return m_chips->findChild<FilterChipWidget *>(name);
}

ClearAllWidget *ExpenseScreenWidget::clearAll() const
{
    return m_chips->findChild<ClearAllWidget *>();
}

ExpenseCardWidget *ExpenseScreenWidget::card() const
{
    // The card is the list's single item, so index 0 is enough. The result is null when the list
    // is empty or the item is of another type.
    return m_list->itemCount() > 0 ? qobject_cast<ExpenseCardWidget *>(m_list->item(0)) : nullptr;
}

QList<ExpenseListTileWidget *> ExpenseScreenWidget::rows() const
{
    ExpenseCardWidget *c = card();
    return c ? c->rows() : QList<ExpenseListTileWidget *>();
}
