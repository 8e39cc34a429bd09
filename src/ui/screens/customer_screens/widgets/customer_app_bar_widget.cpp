#include "ui/screens/customer_screens/widgets/customer_app_bar_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/customer_controller/customer_controller.h"
#include "core/languages/language.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/screens/customer_screens/widgets/customer_style.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CustomerAppBarWidget::CustomerAppBarWidget(CustomerController *controller, Options options, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_options(std::move(options))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (controller) {
        connect(&controller->isShowSearch, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        connect(&controller->title, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        connect(&controller->popupMenuItems, &ObservableBase::changed, this, [this] {
            if (WindowMenuButtonWidget *menu = windowMenu(); menu && m_controller)
                menu->setItems(m_controller->popupMenuItems());
        });
        // A keyword set elsewhere (the keyboard sheet, the chip's delete) shows in the field too.
        connect(&controller->keyword, &ObservableBase::changed, this, [this] {
            TextFieldSearchWidget *field = searchField();
            if (m_controller && field && field->text() != m_controller->keyword())
                field->lineEdit()->setText(m_controller->keyword());
        });
    }
    rebuild();
}

void CustomerAppBarWidget::rebuild()
{
    if (!m_controller)
        return;
    CustomerController *c = m_controller;
    QPointer<CustomerController> pc = m_controller;
    const bool large = m_options.large;
    const bool searching = !large && c->isShowSearch();

    auto *bar = new customer_style::ColorBox(primaryColor());
    bar->setObjectName(QStringLiteral("customerAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(searching ? 12 : 4, 0, 8, 0);
    row->setSpacing(6);
    if (!searching) {
        addAppBarBackAndTitle(row, bar, translate(c->title()), m_options.onBack);
    }
    if (large || searching) {
        TextFieldSearchWidget::Options o;
        o.isDebounce = true;
        o.value = c->keyword();
        o.background = primaryColor();
        auto onChanged = [pc](const QString &text) {
            if (pc)
                pc->onSearchChanged(text);
        };
        std::function<void()> onIcon;
        if (large) {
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
            large ? QStringLiteral("keyboard") : QStringLiteral("close"), onIcon, onChanged, o, bar);
        search->setObjectName(QStringLiteral("customerSearch"));
        placeAppBarSearch(row, search, large);
    } else {
        row->addStretch(1);
    }
    if (!searching) {
        auto add = [&](const QString &key, const QString &glyph, std::function<void()> onTap) {
            auto *b = new CustomerAppBarActionButtonWidget(
                translate(key), glyph, Qt::white, std::move(onTap), true, false, 0, bar);
            b->setObjectName(QStringLiteral("action_") + key);
            row->addWidget(b);
        };
        const auto onAdd = m_options.onAdd;
        add(QStringLiteral("add_customer"), QStringLiteral("add"), [onAdd] {
            if (onAdd)
                onAdd();
        });
        if (!large) {
            add(QStringLiteral("filter"), QStringLiteral("tune"), [pc] {
                if (pc)
                    pc->onOpenBottomSheetClick();
            });
            add(QStringLiteral("search"), QStringLiteral("search"), [pc] {
                if (pc)
                    pc->onIconSearchPressed();
            });
        } else if (m_options.showReload) {
            add(QStringLiteral("reload_data"), QStringLiteral("refresh"), [pc] {
                if (pc)
                    pc->customerOnRefresh();
            });
        }
        auto *menu = new WindowMenuButtonWidget(
            c->popupMenuItems(),
            [pc](const PopupMenuItemModel &item) {
                if (pc)
                    pc->onPopupSelected(item);
            },
            bar);
        menu->setObjectName(QStringLiteral("customerWindowMenu"));
        row->addWidget(menu);
    }

    if (m_bar)
        delete m_bar.data();
    m_bar = bar;
    layout()->addWidget(bar);
}

TextFieldSearchWidget *CustomerAppBarWidget::searchField() const
{
    return m_bar ? m_bar->findChild<TextFieldSearchWidget *>(QStringLiteral("customerSearch")) : nullptr;
}

CustomerAppBarActionButtonWidget *CustomerAppBarWidget::action(const QString &key) const
{
    return m_bar ? m_bar->findChild<CustomerAppBarActionButtonWidget *>(QStringLiteral("action_") + key) : nullptr;
}

TapSurface *CustomerAppBarWidget::backButton() const
{
    return m_bar ? m_bar->findChild<TapSurface *>(QStringLiteral("backButton")) : nullptr;
}

QWidget *CustomerAppBarWidget::titleWidget() const
{
    return m_bar ? m_bar->findChild<QWidget *>(QStringLiteral("appBarTitle")) : nullptr;
}

WindowMenuButtonWidget *CustomerAppBarWidget::windowMenu() const
{
    return m_bar ? m_bar->findChild<WindowMenuButtonWidget *>(QStringLiteral("customerWindowMenu")) : nullptr;
}
