#include "ui/screens/expense_screens/expense_screen.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/extensions/responsive_screen.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/expense_screens/expense_filter_widgets.h"
#include "ui/screens/expense_screens/expense_screen_widget.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
bool wideWindow(const QWidget *w)
{
    const QWidget *win = w->window();
    return (win ? win->width() : w->width()) >= MyResponsiveScreen::desktopMinWidth;
}
} // namespace

ExpenseAppBarActionButtonWidget::ExpenseAppBarActionButtonWidget(const QString &label, const QString &icon,
    const QColor &color, std::function<void()> onTap, bool visible, QWidget *parent)
    : CustomerAppBarActionButtonWidget(label, icon, color, std::move(onTap), visible, false, 0, parent)
{
}

ExpenseScreenAppBarWidget::ExpenseScreenAppBarWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ExpenseController>())
{
    setObjectName(QStringLiteral("expenseAppBar"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(56);
    // The wide bar (search field and actions) must not hold the window wide: it turns narrow once the
    // window is.
    setMinimumWidth(1);
    connect(&m_controller->isShowSearch, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&m_controller->title, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    connect(&m_controller->popupMenuItems, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // A keyword set elsewhere (the keyboard sheet, the search toggle) shows in the field too.
    connect(&m_controller->keyword, &ObservableBase::changed, this, [this] {
        TextFieldSearchWidget *field = searchField();
        if (m_controller && field && field->text() != m_controller->keyword())
            field->lineEdit()->setText(m_controller->keyword());
    });
    rebuild();
}

void ExpenseScreenAppBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (wideWindow(this) != m_wide)
        m_rebuildCall.request();
}

void ExpenseScreenAppBarWidget::rebuild()
{
    if (!m_controller)
        return;
    m_wide = wideWindow(this);
    ExpenseController *c = m_controller;
    QPointer<ExpenseController> pc = m_controller;
    const bool searching = c->isShowSearch();

    auto *bar = new customer_style::ColorBox(primaryColor(), this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(searching && !m_wide ? 12 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        addAppBarBackAndTitle(row, bar, translate(c->title()));
    }
    const bool showField = m_wide || searching;
    if (showField) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = c->keyword();
        o.background = primaryColor();
        auto onChanged = [pc](const QString &text) {
            if (pc)
                pc->onSearchChanged(text);
        };
        std::function<void()> onIcon = [pc, wide = m_wide] {
            if (!pc)
                return;
            if (wide)
                pc->onSearchKeyboardShow();
            else
                pc->onShowSearchClick();
        };
        auto *search = new TextFieldSearchWidget(
            m_wide ? QStringLiteral("keyboard") : QStringLiteral("close"), onIcon, onChanged, o, bar);
        search->setObjectName(QStringLiteral("expenseSearch"));
        search->setFixedHeight(40);
        placeAppBarSearch(row, search, m_wide);
    } else {
        row->addStretch(1);
    }
    if (!searching) {
        auto add = [&](const QString &key, const QString &glyph, std::function<void()> onTap) {
            auto *b
                = new ExpenseAppBarActionButtonWidget(translate(key), glyph, Qt::white, std::move(onTap), true, bar);
            b->setObjectName(QStringLiteral("action_") + key);
            row->addWidget(b);
        };
        if (!m_wide) {
            add(QStringLiteral("search"), QStringLiteral("search"), [pc] {
                if (pc)
                    pc->onShowSearchClick();
            });
        }
        add(QStringLiteral("add"), QStringLiteral("add"), [pc] {
            if (pc)
                pc->onAddExpensePress();
        });
        if (!m_wide) {
            add(QStringLiteral("filter"), QStringLiteral("tune"), [pc] {
                if (pc)
                    pc->onOpenBottomSheetClick();
            });
        } else {
            add(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pc] {
                if (pc)
                    pc->expenseOnRefresh();
            });
        }
        auto *menu = new WindowMenuButtonWidget(
            c->popupMenuItems(),
            [pc](const PopupMenuItemModel &item) {
                if (pc)
                    pc->onPopupSelected(item);
            },
            bar);
        menu->setObjectName(QStringLiteral("expenseWindowMenu"));
        row->addWidget(menu);
    }
    delete m_bar.data();
    m_bar = bar;
    layout()->addWidget(bar);
}

TextFieldSearchWidget *ExpenseScreenAppBarWidget::searchField() const
{
    return m_bar ? m_bar->findChild<TextFieldSearchWidget *>(QStringLiteral("expenseSearch")) : nullptr;
}

ExpenseAppBarActionButtonWidget *ExpenseScreenAppBarWidget::action(const QString &key) const
{
    return m_bar ? m_bar->findChild<ExpenseAppBarActionButtonWidget *>(QStringLiteral("action_") + key) : nullptr;
}

WindowMenuButtonWidget *ExpenseScreenAppBarWidget::windowMenu() const
{
    return m_bar ? m_bar->findChild<WindowMenuButtonWidget *>(QStringLiteral("expenseWindowMenu")) : nullptr;
}

QWidget *ExpenseScreenAppBarWidget::titleWidget() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("appBarTitle")) : nullptr;
}

ExpenseLargeScreen::ExpenseLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ExpenseController>())
{
    setObjectName(QStringLiteral("expenseLargeScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_appBar = new ExpenseScreenAppBarWidget(this);
    col->addWidget(m_appBar);

    auto *ground = new customer_style::LinedBackground;
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    // Nor may the filter column: it goes once the window is narrow.
    content->setMinimumWidth(1);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    m_panelColumn = new QWidget(content);
    m_panelColumn->setFixedWidth(300);
    auto *pl = new QVBoxLayout(m_panelColumn);
    pl->setContentsMargins(0, 0, 0, 0);
    m_panel = new ExpenseFilterPanelWidget(m_panelColumn);
    pl->addWidget(m_panel);
    row->addWidget(m_panelColumn, 0);
    auto *listCard = new customer_style::Card;
    auto *ll = new QVBoxLayout(listCard);
    ll->setContentsMargins(8, 8, 8, 8);
    m_body = new ExpenseScreenWidget(listCard);
    ll->addWidget(m_body);
    row->addWidget(listCard, 1);

    UIPageCenterWidget::Params page;
    page.width = 1024;
    page.body = content;
    page.isPlain = true;
    groundLayout->addWidget(new UIPageCenterWidget(page));
    m_overlay = new LoadingOverlayWidget(ground, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);
    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    m_panelColumn->setVisible(wideWindow(this));
}

void ExpenseLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_panelColumn->setVisible(wideWindow(this));
}

ExpenseScreen::ExpenseScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expenseScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_view = new ExpenseLargeScreen(this);
    col->addWidget(m_view);
}
