/*
 * Provides one filter form for expenses in two hosts, a side panel and a bottom sheet. The form
 * draws a date box, three dropdowns and a search button from the controller's lists and pending
 * choices. Picking something calls the controller, and a change of the observed values leads back
 * to a rebuild that shows it. The search button runs a callback supplied by the host: both hosts
 * call onFilterClick(), and the sheet then closes itself as well.
 */
#include "ui/screens/expense_screens/expense_filter_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/list_page_frame.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QScrollArea>
#include <QShowEvent>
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

// Uses one key for label and hint, and shows the label at any window width. The type parameter is
// the type of the ids, QString or int.
template <class T>
DropdownButtonFormFieldWidget<T> *makeDropdown(const QString &hintKey, const QList<DropdownItem<T>> &items,
    std::optional<T> value, std::function<void(const T &)> onChanged, QWidget *parent)
{
    typename DropdownButtonFormFieldWidget<T>::Options o;
    o.label = translate(hintKey);
    o.hint = translate(hintKey);
    o.items = items;
    o.value = std::move(value);
    o.onChanged = std::move(onChanged);
    o.margin = QMargins(0, 6, 0, 6);
    return new DropdownButtonFormFieldWidget<T>(o, parent);
}
} // namespace

// The flag is fixed for the life of the form and decides its name, margins, title and user list.
ExpenseFilterForm::ExpenseFilterForm(bool isSheet, std::function<void()> onSearch, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ExpenseController>()), m_isSheet(isSheet),
      m_onSearch(std::move(onSearch))
{
    setObjectName(isSheet ? QStringLiteral("expenseSheetForm") : QStringLiteral("expensePanelForm"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The three lists are watched along with the choices, because a list that arrives or changes
    // after the form was built must refill its dropdown. Requests go through m_rebuildCall, as a
    // direct rebuild() would delete the dropdown whose handler may still be running.
    for (ObservableBase *o : std::initializer_list<ObservableBase *> { &m_controller->dateRanges,
             &m_controller->pendingCategory, &m_controller->pendingItem, &m_controller->pendingUser,
             &m_controller->filterCategoryList, &m_controller->filterItemList, &m_controller->filterUserList })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

// Deletes the old content and draws the form again from the controller's current values. Nothing
// is kept in the widgets themselves, so a choice survives a redraw only if the controller holds
// it. Without a controller the form stays empty.
void ExpenseFilterForm::rebuild()
{
    delete m_content.data();
    if (!m_controller)
        return;
    ExpenseController *c = m_controller;
    QPointer<ExpenseController> pc = m_controller;
    auto *content = new QWidget(this);
    m_content = content;
    auto *col = new QVBoxLayout(content);
    // The sheet spans the window and needs wider side margins, 16 against 4 in the panel.
    col->setContentsMargins(m_isSheet ? 16 : 4, 4, m_isSheet ? 16 : 4, 4);
    col->setSpacing(6);

    TextWidget::Style st;
    st.color = QColor(0x21, 0x21, 0x21);
    st.size = 16;
    st.weight = m_isSheet ? 700 : 400;
    auto *title = new TextWidget(translate(QStringLiteral("filter")), st, content);
    title->setObjectName(QStringLiteral("filterTitle"));
    col->addWidget(title);
    if (!m_isSheet)
        col->addWidget(divider(content));

    // The box only displays the range and asks the controller for the picker. A new range comes
    // back through dateRanges, which triggers a rebuild.
    auto *date = new FilterDateBoxWidget(
        FilterDateBoxWidget::rangeText(c->dateRanges(), true),
        [pc] {
            if (pc)
                pc->showDatePicker();
        },
        3, content);
    col->addWidget(date);

    QList<DropdownItem<QString>> categories;
    for (const ExpenseCategoryModel &cat : c->filterCategoryList())
        categories.append({ cat.id.value_or(QString()), cat.expense_category_name.value_or(QString()) });
    const auto &pendingCategory = c->pendingCategory();
    // The handler searches the controller's list as it is at the moment of the choice, not a copy
    // from the time of drawing. If the id has left the list by then, nothing is selected.
    auto *category = makeDropdown<QString>(
        QStringLiteral("select_a_expense_category"), categories, pendingCategory ? pendingCategory->id : std::nullopt,
        [pc](const QString &id) {
            if (!pc)
                return;
            for (const ExpenseCategoryModel &cat : pc->filterCategoryList()) {
                if (cat.id.value_or(QString()) == id) {
                    pc->onSelectExpenseCategory(cat);
                    return;
                }
            }
        },
        content);
    category->setObjectName(QStringLiteral("category"));
    col->addWidget(category);

    QList<DropdownItem<QString>> items;
    // The list is taken as the controller gives it; the form does not narrow it by the chosen
    // category itself.
    for (const ExpenseItemModel &item : c->filterItemList())
        items.append({ item.id.value_or(QString()), item.expense_item_name.value_or(QString()) });
    const auto &pendingItem = c->pendingItem();
    auto *item = makeDropdown<QString>(
        QStringLiteral("select_a_expense_item"), items, pendingItem ? pendingItem->id : std::nullopt,
        [pc](const QString &id) {
            if (!pc)
                return;
            for (const ExpenseItemModel &i : pc->filterItemList()) {
                if (i.id.value_or(QString()) == id) {
                    pc->onSelectItem(i);
                    return;
                }
            }
        },
        content);
    item->setObjectName(QStringLiteral("item"));
    col->addWidget(item);

    QList<DropdownItem<int>> users;
    for (const UserModel &u : c->filterUserList()) {
        // Only the panel hides default and built-in users. A user with build_in set is therefore
        // offered in the sheet but not in the panel.
        if (!m_isSheet && (u.is_default == true || u.build_in == true))
            continue;
        users.append({ u.id.value_or(0), u.username.value_or(QString()) });
    }
    const auto &pendingUser = c->pendingUser();
    // A missing id becomes 0 both in the list and in the search, so the two sides agree.
    auto *user = makeDropdown<int>(
        QStringLiteral("select_a_user"), users, pendingUser ? pendingUser->id : std::nullopt,
        [pc](const int &id) {
            if (!pc)
                return;
            for (const UserModel &u : pc->filterUserList()) {
                if (u.id.value_or(0) == id) {
                    pc->onSelectUser(u);
                    return;
                }
            }
        },
        content);
    user->setObjectName(QStringLiteral("user"));
    col->addWidget(user);

    // m_onSearch stays in the member and is passed again on each rebuild, since the button is
    // created anew every time.
    addFilterSearchButton(col, m_isSheet, m_onSearch, content);
    layout()->addWidget(content);
}

// Found by type alone, which works because the form contains a single date box.
FilterDateBoxWidget *ExpenseFilterForm::dateBox() const
{
    return m_content ? m_content->findChild<FilterDateBoxWidget *>() : nullptr;
}

// Takes "category", "item" or "user"; another name gives null. The pointer is valid only until the
// next rebuild.
DropdownBase *ExpenseFilterForm::dropdown(const QString &which) const
{
    return m_content ? m_content->findChild<DropdownBase *>(which) : nullptr;
}

QWidget *ExpenseFilterForm::searchButton() const
{
    return m_content ? m_content->findChild<QWidget *>(QStringLiteral("searchButton")) : nullptr;
}

// Puts the form in a scroll area so that it remains usable in a panel lower than its content.
// Searching leaves the panel as it is.
ExpenseFilterPanelWidget::ExpenseFilterPanelWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseFilterPanel"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(scroll);
    QPointer<ExpenseController> c = Registry::instance().put<ExpenseController>();
    // The callback holds a guarded pointer, so a tap after the controller is destroyed does
    // nothing.
    m_form = new ExpenseFilterForm(false, [c] {
        if (c)
            c->onFilterClick();
    });
    // The scroll area takes ownership of the form; m_form is only a reference to it.
    scroll->setWidget(m_form);
    enableDragScroll(scroll);
    col->addWidget(new FilterPanelWidget(scroll, this));
}

// Hosts the form directly, without a scroll area, on a white ground. WA_StyledBackground is needed
// for a QWidget subclass to draw its style sheet background.
ExpenseBottomSheetWidget::ExpenseBottomSheetWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseBottomSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#expenseBottomSheet { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 12, 0, 12);
    QPointer<ExpenseController> c = Registry::instance().put<ExpenseController>();
    // The filter is started first and the sheet closed afterwards. Closing does not depend on the
    // controller, so the button still closes the sheet when the controller is gone.
    m_form = new ExpenseFilterForm(true, [c] {
        if (c)
            c->onFilterClick();
        App::onCloseBottomSheet();
    });
    col->addWidget(m_form);
}

// The height is set here and not in the constructor, because the sheet has its final window only
// once it is shown. It takes six tenths, cut to a whole number: 800 gives 480 and 667 gives 400. A
// window resized while the sheet is open does not change it until the next show.
void ExpenseBottomSheetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QWidget *w = window())
        setFixedHeight(int(w->height() * 0.6));
}
