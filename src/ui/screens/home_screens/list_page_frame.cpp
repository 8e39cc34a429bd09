/*
 * Provides the common frame of list pages: the app bar, the page area under it, and small builders
 * for lists, rows and empty cards. ListPageBarRow fills a bar from left to right in call order.
 * ListPageAppBarWidget replaces its whole bar when an observed value changes or the window crosses
 * the desktop width, carrying the search input over. ListPageFrame stacks its parts in call order,
 * and addPage must come before addBox and addFilterColumn, which fill the row it creates. Bar and
 * filter column use the same window test, so they agree on what is wide.
 */
#include "ui/screens/home_screens/list_page_frame.h"

#include "core/constants/app_colors.h"
#include "core/extensions/responsive_screen.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

double holdingWindowWidth(const QWidget *w)
{
    // For a widget not yet placed in a window, window() is the widget itself, so its own width is
    // measured until it gets a parent.
    const QWidget *win = w->window();
    return win ? win->width() : w->width();
}

bool isDesktopWindow(const QWidget *w)
{
    // A window exactly desktopMinWidth wide already counts as desktop.
    return holdingWindowWidth(w) >= MyResponsiveScreen::desktopMinWidth;
}

ListPageBarRow::ListPageBarRow(QWidget *parent, int leftMargin, QWidget *box)
    : m_bar(box ? box : new customer_style::ColorBox(primaryColor(), parent))
{
    // The row installs itself on the bar, so a box passed in must not have a layout yet. With a
    // box given, parent is not used.
    m_row = new QHBoxLayout(m_bar);
    m_row->setContentsMargins(leftMargin, 0, 8, 0);
    m_row->setSpacing(6);
}

void ListPageBarRow::addBackAndTitle(const QString &title, std::function<void()> onBack)
{
    addAppBarBackAndTitle(m_row, m_bar, title, std::move(onBack));
}

void ListPageBarRow::addStretch()
{
    m_row->addStretch(1);
}

TextFieldSearchWidget *ListPageBarRow::addSearch(const QString &name, const QString &keyword, bool wide,
    std::function<void(const QString &)> onChanged, std::function<void()> onKeyboard, std::function<void()> onClose,
    ListPageSearchLook look)
{
    TextFieldSearchWidget::Options o;
    o.isDebounce = true;
    o.value = keyword;
    o.background = primaryColor();
    o.focusNode = look.focus;
    // The icon and its action are chosen by the same flag and must stay paired: a wide bar offers
    // the keyboard, a narrow one closes the search. The other callback is dropped.
    auto *field = new TextFieldSearchWidget(wide ? QStringLiteral("keyboard") : QStringLiteral("close"),
        wide ? std::move(onKeyboard) : std::move(onClose), std::move(onChanged), o, m_bar);
    field->setObjectName(name);
    if (look.height40)
        field->setFixedHeight(40);
    placeAppBarSearch(m_row, field, wide, look.centred);
    return field;
}

// Draws one of three bars: title and search when wide and not searching, title and a stretch when
// narrow and not searching, search alone while searching at either width. Returns true when the
// title was drawn.
bool ListPageBarRow::addTitleAndSearch(const QString &title, bool wide, bool searching, const QString &searchName,
    const QString &keyword, std::function<void(const QString &)> onChanged, std::function<void()> onKeyboard,
    std::function<void()> onClose, ListPageSearchLook look, std::function<void()> onBack)
{
    if (!searching)
        addBackAndTitle(title, std::move(onBack));
    if (wide || searching)
        addSearch(searchName, keyword, wide, std::move(onChanged), std::move(onKeyboard), std::move(onClose), look);
    else
        addStretch();
    return !searching;
}

void ListPageBarRow::placeAction(QWidget *button, const QString &key)
{
    // A key of "print" gives the name "action_print". Adding the button to the row also makes it a
    // child of the bar.
    button->setObjectName(QStringLiteral("action_") + key);
    m_row->addWidget(button);
}

WindowMenuButtonWidget *ListPageBarRow::addWindowMenu(const QString &name, const std::vector<PopupMenuItemModel> &items,
    std::function<void(const PopupMenuItemModel &)> onSelected)
{
    auto *menu = new WindowMenuButtonWidget(items, std::move(onSelected), m_bar);
    menu->setObjectName(name);
    m_row->addWidget(menu);
    return menu;
}

// The two names are what searchField and windowMenu look up, so draw must give its widgets the
// same ones.
ListPageAppBarWidget::ListPageAppBarWidget(QString searchName, QString windowMenuName, QWidget *parent)
    : QWidget(parent), m_searchName(std::move(searchName)), m_windowMenuName(std::move(windowMenuName))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
}

void ListPageAppBarWidget::rebuildOn(std::initializer_list<ObservableBase *> changes)
{
    // With this as the context, Qt drops the connection when the bar is destroyed, even if the
    // observable lives on.
    for (ObservableBase *o : changes)
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
}

void ListPageAppBarWidget::showKeywordOf(
    std::initializer_list<Keyword *> keywords, std::function<const Keyword *()> current)
{
    for (Keyword *k : keywords) {
        connect(k, &ObservableBase::changed, this, [this, k, current] {
            // When several keywords share one field, current picks the one on show, so a change to
            // another cannot put its text there. Null from current leaves the field alone.
            const Keyword *shown = current ? current() : k;
            TextFieldSearchWidget *field = searchField();
            // Typing "ab" that sets the keyword to "ab" comes back here with equal texts and
            // writes nothing. Without the comparison, setText would move the cursor to the end and
            // clear the undo history.
            if (shown && field && field->text() != shown->value())
                field->lineEdit()->setText(shown->value());
        });
    }
}

bool ListPageAppBarWidget::wideNow() const
{
    return isDesktopWindow(this);
}

void ListPageAppBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_wide is the layout last drawn, so resizing within the same class does not ask for a
    // rebuild.
    if (wideNow() != m_wide)
        m_rebuildCall.request();
}

void ListPageAppBarWidget::rebuild()
{
    const bool wide = wideNow();
    // A null result keeps the present bar, and m_wide stays as it was, so a later resize still
    // sees the difference.
    QWidget *next = draw(wide);
    if (!next)
        return;
    m_wide = wide;
    // What the cashier was typing carries on in the new bar's field, which takes the focus before the old goes.
    TextFieldSearchWidget *before = searchField();
    if (auto *field = next->findChild<TextFieldSearchWidget *>(m_searchName); field && before)
        field->takeOver(*before);
    // The old bar is deleted at once, so pointers from searchField, windowMenu and the like must
    // not be kept across a rebuild, and a handler inside the bar must not call this directly.
    delete m_bar.data();
    m_bar = next;
    layout()->addWidget(next);
}

TextFieldSearchWidget *ListPageAppBarWidget::searchField() const
{
    return barChild<TextFieldSearchWidget>(m_searchName);
}

WindowMenuButtonWidget *ListPageAppBarWidget::windowMenu() const
{
    return barChild<WindowMenuButtonWidget>(m_windowMenuName);
}

QWidget *ListPageAppBarWidget::titleWidget() const
{
    return barChild<QWidget>(QStringLiteral("appBarTitle"));
}

TapSurface *ListPageAppBarWidget::backButton() const
{
    return barChild<TapSurface>(QStringLiteral("backButton"));
}

ListPageFrame::ListPageFrame(QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void ListPageFrame::addAppBar(QWidget *bar)
{
    m_column->addWidget(bar);
}

// Nests the content in a centring widget, that in an optional ground, and the result in the
// loading overlay. The returned row is also where addBox puts its boxes; a second call would
// redirect them to the new page.
QHBoxLayout *ListPageFrame::addPage(const Page &page)
{
    auto *content = new QWidget;
    // An explicit minimum overrides the one computed from the children, letting the page get
    // narrower than they ask. It is 1 because Qt treats 0 as not set.
    if (page.shrinks)
        content->setMinimumWidth(1);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(page.margins);
    m_row->setSpacing(10);
    UIPageCenterWidget::Params params;
    params.width = page.width;
    params.body = content;
    params.isPlain = true;
    auto *centre = new UIPageCenterWidget(params);
    QWidget *ground = centre;
    if (page.ground != Ground::None) {
        if (page.ground == Ground::Lined)
            ground = new customer_style::LinedBackground;
        else
            ground = new customer_style::ColorBox(Qt::white);
        auto *groundLayout = new QVBoxLayout(ground);
        groundLayout->setContentsMargins(0, 0, 0, 0);
        groundLayout->addWidget(centre);
    }
    m_overlay = new LoadingOverlayWidget(ground, page.busy, this);
    // The stretch gives the page the height that the app bar and tab bar leave over.
    m_column->addWidget(m_overlay, 1);
    return m_row;
}

QVBoxLayout *ListPageFrame::addBox(bool card, const QMargins &margins, int stretch)
{
    QWidget *box = card ? new customer_style::Card : new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(margins);
    // The box is created without a parent; the row hands it to the page's content widget.
    m_row->addWidget(box, stretch);
    return col;
}

QVBoxLayout *ListPageFrame::addFilterColumn()
{
    QVBoxLayout *col = addBox(false, QMargins(), 0);
    // Kept so that syncFilterColumn can hide it. Visibility is not set here but at the next resize
    // or sync.
    m_filterColumn = col->parentWidget();
    m_filterColumn->setFixedWidth(300);
    return col;
}

void ListPageFrame::addTabBar(BottomTabBarWidget *tabs)
{
    m_column->addWidget(tabs);
}

void ListPageFrame::syncFilterColumn()
{
    // Resize events also reach frames without a filter column, where this is null. The test uses
    // the window's width, so hiding the column cannot flip its own result.
    if (m_filterColumn)
        m_filterColumn->setVisible(isDesktopWindow(this));
}

void ListPageFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncFilterColumn();
}

PagedListWidget *newListPageList(const QString &name, int spacing, RefreshController *refresh,
    std::function<void()> onRefresh, std::function<void()> onLoadMore, QWidget *parent)
{
    auto *list = new PagedListWidget(parent);
    list->setObjectName(name);
    list->setSpacing(spacing);
    list->setRefreshController(refresh);
    list->setOnRefresh(std::move(onRefresh));
    list->setOnLoadMore(std::move(onLoadMore));
    return list;
}

QWidget *newListPageTileRow(const QString &name, QWidget *parent)
{
    auto *tiles = new QWidget(parent);
    tiles->setObjectName(name);
    auto *row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    return tiles;
}

QWidget *newListPageChipRow(const QString &name, QWidget *parent)
{
    auto *chips = new QWidget(parent);
    chips->setObjectName(name);
    // The layout installs itself on chips, which owns it and returns it through layout() below.
    new FlowLayout(chips, 6, 6);
    chips->layout()->setContentsMargins(0, 0, 0, 0);
    return chips;
}

// Call this after the filters are added. In a sheet the stretch goes first and pushes the button
// to the bottom; otherwise it follows, keeping the button right under the filters.
void addFilterSearchButton(QVBoxLayout *col, bool isSheet, std::function<void()> onSearch, QWidget *parent)
{
    if (isSheet)
        col->addStretch(1);
    auto *search = new ButtonSuccessWidget(
        translate(QStringLiteral("search")),
        [onSearch = std::move(onSearch)] {
            if (onSearch)
                onSearch();
        },
        5, QStringLiteral("search"), parent);
    search->setObjectName(QStringLiteral("searchButton"));
    col->addWidget(search);
    if (!isSheet)
        col->addStretch(1);
}

// Returns the column to add rows to, or null when there are none. In that case the card already
// shows the empty notice, so callers must check before adding.
QVBoxLayout *newListCardColumn(QWidget *card, bool hasRows)
{
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (hasRows)
        return col;
    TextWidget::Style st;
    st.color = textSecondColor();
    st.size = 16;
    st.wrap = true;
    auto *empty = new TextWidget(translate(QStringLiteral("empty_record")), st, card);
    empty->setObjectName(QStringLiteral("emptyRecord"));
    empty->setAlignment(Qt::AlignCenter);
    col->addSpacing(40);
    col->addWidget(empty);
    return nullptr;
}
