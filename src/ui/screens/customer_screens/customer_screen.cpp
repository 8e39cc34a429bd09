#include "ui/screens/customer_screens/customer_screen.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/screens/customer_screens/widgets/customer_filter_widgets.h"
#include "ui/screens/customer_screens/widgets/customer_screen_widget.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {
void closePage()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}

void openDetail(const CustomerModel &customer)
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(customer_routes::argCustomerId, customer.id.value_or(QString()));
    args.insert(customer_routes::argNextRoute, QString());
    ui_port::get().navigate(customer_routes::customerDetail, args);
}
} // namespace

CustomerListView::CustomerListView(bool large, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CustomerController>()), m_large(large)
{
    setObjectName(large ? QStringLiteral("customerLargeView") : QStringLiteral("customerPhoneView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_barHolder = new QWidget(this);
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_barHolder);

    auto *ground = new customer_style::LinedBackground;
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(large ? 10 : 0, large ? 10 : 0, large ? 10 : 0, large ? 10 : 0);
    row->setSpacing(10);
    if (large) {
        auto *panelCard = new customer_style::Card;
        auto *pl = new QVBoxLayout(panelCard);
        pl->setContentsMargins(4, 4, 4, 6);
        m_filter = new CustomerFilterPanelWidget(panelCard);
        pl->addWidget(m_filter);
        row->addWidget(panelCard, 0);
    }
    auto *listCard = large ? static_cast<QWidget *>(new customer_style::Card) : new QWidget;
    auto *ll = new QVBoxLayout(listCard);
    ll->setContentsMargins(large ? 6 : 0, large ? 6 : 0, large ? 6 : 0, large ? 8 : 0);
    m_body = new CustomerScreenWidget(m_controller->refreshController, {}, openDetail, listCard);
    ll->addWidget(m_body);
    row->addWidget(listCard, 1);

    UIPageCenterWidget::Params page;
    page.width = 1024;
    page.body = content;
    page.isPlain = true;
    auto *frame = new UIPageCenterWidget(page);
    groundLayout->addWidget(frame);
    m_overlay = new LoadingOverlayWidget(ground, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    CustomerController *c = m_controller;
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    connect(&c->isShowSearch, &ObservableBase::changed, this, [this] { m_barCall.request(); });
    connect(&c->title, &ObservableBase::changed, this, [this] { m_barCall.request(); });
    // A keyword set elsewhere (the keyboard sheet, the chip's delete) shows in the field too.
    connect(&c->keyword, &ObservableBase::changed, this, [this] {
        TextFieldSearchWidget *field = searchField();
        if (m_controller && field && field->text() != m_controller->keyword())
            field->lineEdit()->setText(m_controller->keyword());
    });
    rebuildAppBar();
}

void CustomerListView::rebuildAppBar()
{
    if (!m_controller)
        return;
    CustomerController *c = m_controller;
    QPointer<CustomerController> pc = m_controller;
    const bool searching = !m_large && c->isShowSearch();

    auto *bar = new customer_style::ColorBox(primaryColor());
    bar->setObjectName(QStringLiteral("customerAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(searching ? 12 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        auto *back = appBarIconButton(QStringLiteral("arrow_back"), closePage, bar);
        back->setObjectName(QStringLiteral("backButton"));
        row->addWidget(back);
        TextWidget::Style st;
        st.size = 18;
        st.weight = 600;
        auto *title = new TextWidget(translate(c->title()), st, bar);
        title->setObjectName(QStringLiteral("appBarTitle"));
        row->addWidget(title);
    }
    if (m_large || searching) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = c->keyword();
        o.background = primaryColor();
        auto onChanged = [pc](const QString &text) {
            if (pc)
                pc->onSearchChanged(text);
        };
        std::function<void()> onIcon;
        if (m_large) {
            onIcon = [pc] {
                if (pc)
                    pc->onSearchKeyboardShow();
            };
        } else {
            onIcon = [pc] {
                if (pc)
                    pc->onIconSearchPressed();
            };
        }
        auto *search = new TextFieldSearchWidget(
            m_large ? QStringLiteral("keyboard") : QStringLiteral("close"), onIcon, onChanged, o, bar);
        search->setObjectName(QStringLiteral("customerSearch"));
        if (m_large) {
            row->addStretch(1);
            search->setFixedWidth(250);
            row->addWidget(search);
        } else {
            row->addWidget(search, 1);
            search->lineEdit()->setFocus();
        }
    } else {
        row->addStretch(1);
    }
    if (!c->isShowSearch() || m_large) {
        auto add = [&](const QString &key, const QString &glyph, std::function<void()> onTap) {
            auto *b = new CustomerAppBarActionButtonWidget(
                translate(key), glyph, Qt::white, std::move(onTap), true, false, 0, bar);
            b->setObjectName(QStringLiteral("action_") + key);
            row->addWidget(b);
        };
        add(QStringLiteral("add_customer"), QStringLiteral("add"), [pc] {
            if (pc)
                pc->onAddCustomerPress();
        });
        if (!m_large) {
            add(QStringLiteral("filter"), QStringLiteral("tune"), [pc] {
                if (pc)
                    pc->onOpenBottomSheetClick();
            });
        } else {
            add(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pc] {
                if (pc)
                    pc->customerOnRefresh();
            });
        }
        if (!m_large) {
            add(QStringLiteral("search"), QStringLiteral("search"), [pc] {
                if (pc)
                    pc->onIconSearchPressed();
            });
        }
        QPointer<CustomerListView> self(this);
        add(QStringLiteral("more"), QStringLiteral("more_vert"), [self] {
            if (!self || !self->m_controller || self->m_controller->isLoading())
                return;
            QMenu *menu = self->buildPopupMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QWidget *anchor = self->action(QStringLiteral("more"));
            menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - menu->sizeHint().width(), anchor->height())));
        });
    }

    if (m_bar)
        delete m_bar.data();
    m_bar = bar;
    m_barHolder->layout()->addWidget(bar);
}

TextFieldSearchWidget *CustomerListView::searchField() const
{
    return m_bar ? m_bar->findChild<TextFieldSearchWidget *>(QStringLiteral("customerSearch")) : nullptr;
}

CustomerAppBarActionButtonWidget *CustomerListView::action(const QString &key) const
{
    return m_bar ? m_bar->findChild<CustomerAppBarActionButtonWidget *>(QStringLiteral("action_") + key) : nullptr;
}

QMenu *CustomerListView::buildPopupMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("customerPopupMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 4px 0; }"
                                       " QMenu::item { padding: 12px 24px 12px 12px; color: #364254; }"
                                       " QMenu::item:selected { background: #eeeeee; }"
                                       " QMenu::item:disabled { color: #bdbdbd; }"));
    menu->setFont(appFont(14));
    if (!m_controller)
        return menu;
    QPointer<CustomerController> c = m_controller;
    for (const PopupMenuItemModel &item : m_controller->popupMenuItems()) {
        auto *action = menu->addAction(
            materialIcon(iconGlyph(char32_t(item.iconCode)), textColor(), 24), translate(item.key.value_or(QString())));
        action->setObjectName(item.key.value_or(QString()));
        action->setEnabled(item.isVisable.value_or(false));
        connect(action, &QAction::triggered, this, [c, item] {
            if (c)
                c->onPopupSelected(item);
        });
    }
    return menu;
}

CustomerScreen::CustomerScreen(QWidget *parent)
    : DesktopResponsiveView(
        [] { return new CustomerListView(true); }, [] { return new CustomerListView(false); }, parent)
{
    setObjectName(QStringLiteral("customerScreen"));
}
