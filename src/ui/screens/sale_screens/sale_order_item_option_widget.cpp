/*
 * Turns the state of the selected bill line into a list of operations, and that list into the
 * buttons of a scrolling sheet. Each operation carries its visibility and disabled flag as they
 * were when the list was made, so a change in the line or the bill has to produce a new list. The
 * sheet does this by requesting rebuild(), which empties the column, skips the hidden operations
 * and adds a button for each of the others.
 */
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "ui/screens/sale_screens/sale_controller_call.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_screen_parts.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/widget_style.h"

#include <QScrollArea>
#include <QVBoxLayout>

// Hidden operations stay in the list with visible set to false, so the caller must filter them.
// The order of the add() calls is the order of the buttons. Without a controller the list is
// empty.
std::vector<SaleLineOperation> saleLineOperations(SaleController *c, bool isPhone)
{
    std::vector<SaleLineOperation> ops;
    if (!c)
        return ops;
    const auto add = [&](const QString &key, std::function<void()> action, bool visible, bool disabled,
                         std::optional<QColor> bg = std::nullopt, std::optional<QColor> fg = std::nullopt) {
        ops.push_back({ key, std::move(action), visible, disabled, bg, fg });
    };
    add(QStringLiteral("re_order"), saleCall(c, [](SaleController &s) { s.onReOrderPressed(); }), true,
        c->isCanReOrder());
    add(QStringLiteral("modify"), saleCall(c, [](SaleController &s) { s.onModifyPressed(); }), c->isModifyVisibled(),
        c->isDisableRemoveFree());
    add(QStringLiteral("qty"), saleCall(c, [](SaleController &s) { s.onChangeQuantityPressed(); }), true,
        c->isDisableQuantity());
    add(QStringLiteral("price"), saleCall(c, [](SaleController &s) { s.onChangePricePressed(); }), true,
        c->isDisablePrice());
    add(QStringLiteral("free"), saleCall(c, [](SaleController &s) { s.onFreePressed(); }), c->isFreeVisibled(),
        c->isDisableFree());
    add(QStringLiteral("remove_free"), saleCall(c, [](SaleController &s) { s.onRemoveFreePressed(); }),
        c->isRemoveFreeVisibled(), c->isDisableRemoveFree(), dangerColor(), lightColor());
    // Only the action depends on the layout; the key and the disabled flag are the same for both.
    add(QStringLiteral("discount_on_item"),
        isPhone ? saleCall(c, [](SaleController &s) { s.onSmallScreenDiscountItemPressed(); })
                : saleCall(c, [](SaleController &s) { s.onDiscountItemPressed(); }),
        true, c->isDisableDiscountOnItem());
    add(QStringLiteral("seat_number"), saleCall(c, [](SaleController &s) { s.onSeatNumberPressed(false); }),
        c->isSeatNumberVisibled(), c->isSeatNumberDisabled());
    add(QStringLiteral("park"), saleCall(c, [](SaleController &s) { s.onParkItemPressed(); }), c->isVisibledParkItem(),
        c->isDisableParkItem());
    // The controller answers whether removing is enabled, while add() takes a disabled flag, hence
    // the negation.
    add(QStringLiteral("remove_park"), saleCall(c, [](SaleController &s) { s.onRemoveParkItemPressed(); }),
        c->isVisibledRemoveParkItem(), !c->isEnableRemoveParkItem(), dangerColor(), lightColor());
    // On the phone this entry is left out of the list altogether; otherwise it is listed and
    // merely hidden unless the setting is "1".
    if (!isPhone) {
        add(QStringLiteral("redeem"), saleCall(c, [](SaleController &s) { s.onRedeemPressed(); }),
            App::settingValue(55) == QStringLiteral("1"), c->isCanRedeemItem());
    }
    add(QStringLiteral("note"), saleCall(c, [](SaleController &s) { s.onItemNotePressed(); }), true,
        c->isNoteItemDisabled());
    add(QStringLiteral("kitchen_message"), saleCall(c, [](SaleController &s) { s.onKitchenMessagePressed(); }),
        c->isKitchenMessageVisibled(), false);
    add(QStringLiteral("void"), saleCall(c, [](SaleController &s) { s.onVoidItemPressed(); }), true,
        c->isVoidedDisabled(), dangerColor(), lightColor());
    return ops;
}

SaleItemOperationButtonWidget *saleLineOperationButton(const SaleLineOperation &op)
{
    SaleButtonParams p { translate(op.key), {}, op.action, true, op.disabled, op.background, op.foreground, 0 };
    auto *b = new SaleItemOperationButtonWidget(p);
    // The untranslated key is kept on the button because its label changes with the language;
    // keys() reads it back.
    b->setProperty("labelKey", op.key);
    return b;
}

SaleOrderItemOptionWidget::SaleOrderItemOptionWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().find<SaleController>())
{
    setObjectName(QStringLiteral("saleOrderItemOptionSheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("saleOrderItemOptionScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(scroll);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it. Its layout is installed first, as QScrollArea expects.
    m_column = new QWidget;
    auto *col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    scroll->setWidget(m_column);
    outer->addWidget(scroll);
    // Without a registered controller nothing is connected and the sheet stays empty. Passing this
    // as the context ends the connections when the sheet is destroyed.
    if (SaleController *c = m_controller) {
        // A quantity dialog opened over the sheet (re-order) changes the line under it.
        connect(&c->selectedSaleProduct, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        connect(&c->sale, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    }
    rebuild();
}

SaleItemOperationButtonWidget *SaleOrderItemOptionWidget::button(const QString &labelKey) const
{
    return saleButtonByKey(m_buttons, labelKey);
}

QStringList SaleOrderItemOptionWidget::keys() const
{
    QStringList out;
    for (auto *b : m_buttons)
        out.append(b->property("labelKey").toString());
    return out;
}

// The 8 added to the content is the outer layout's top margin. In a window 800 high the limit is
// 600, so content of 400 keeps its height and content of 900 is cut to 600 and scrolls. When the
// sheet is itself the window there is no limit.
QSize SaleOrderItemOptionWidget::sizeHint() const
{
    // The whole column when it fits in three quarters of the window, else that much, scrolling.
    const int content = m_column->sizeHint().height() + 8;
    const int room = window() && window() != this ? window()->height() * 3 / 4 : content;
    return QSize(QWidget::sizeHint().width(), std::min(content, room));
}

// The cast relies on the constructor having given the column a QVBoxLayout. The button list is
// emptied together with the layout, so that button() and keys() see only the current set.
void SaleOrderItemOptionWidget::rebuild()
{
    auto *col = static_cast<QVBoxLayout *>(m_column->layout());
    clearLayout(col);
    m_buttons.clear();
    for (const SaleLineOperation &op : saleLineOperations(m_controller, true)) {
        if (!op.visible)
            continue;
        auto *b = saleLineOperationButton(op);
        m_buttons.append(b);
        col->addWidget(b);
    }
    // The stretch takes up spare height below the last button, so the buttons stay together at the
    // top.
    col->addStretch(1);
    // The size hint follows the column's content, so the parent layout has to be told to ask for
    // it again.
    updateGeometry();
}
