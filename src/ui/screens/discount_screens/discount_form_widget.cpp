/*
 * Turns taps on the discount controls into DiscountController operations and redraws the form from
 * the controller's state. A tap goes through act(), which runs the operation and passes the
 * resulting choice to onChanged. Changes in the observed lists and flags request a rebuild, which
 * replaces the whole body with what the subclass's buildBody() returns. The amount text goes
 * straight into the live keypad instead. A subclass has to call setBodyHolder() and then rebuild()
 * in its own constructor, as buildBody() cannot be reached from the base constructor.
 */
#include "ui/screens/discount_screens/discount_form_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/discount_screens/discount_item_button_widget.h"
#include "ui/screens/discount_screens/discount_product_group_widget.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/button_tab_header_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kPercent = QStringLiteral("Percent");
const QString kAmount = QStringLiteral("Amount");
} // namespace

DiscountFormWidget::DiscountFormWidget(
    UiValueCallback onChanged, std::optional<SaleProductModel> saleProduct, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_saleProduct(std::move(saleProduct))
{
    // Find-or-create: a controller a dismissed phone page left behind is reused, its lists loaded afresh.
    m_controller = Registry::instance().put<DiscountController>();
    if (DiscountController *c = m_controller) {
        // These values decide what the body contains. The redraw is only requested here, so it
        // does not run in the middle of the controller operation that changed them.
        for (ObservableBase *o : std::initializer_list<ObservableBase *> {
                 &c->isLoading, &c->isPercent, &c->productGroups, &c->discountPercents, &c->discountAmounts })
            connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
        // The amount is kept out of the rebuild list, since each key press would otherwise replace
        // the keypad being typed on. m_keypad is null outside amount mode, and the controller may
        // be gone.
        connect(&c->amountValue, &ObservableBase::changed, this, [this] {
            if (m_keypad && m_controller)
                m_keypad->setValue(m_controller->amountValue());
        });
        // Runs after the connections, so that no change it makes is missed.
        c->onInitState();
    }
    // This calls onChanged while the subclass is not yet constructed, so the callback must not use
    // the form.
    report();
}

void DiscountFormWidget::report()
{
    // The choice travels inside a QVariant, so the receiver has to read it back as the type that
    // discountSelected() returns.
    if (m_onChanged && m_controller)
        m_onChanged(QVariant::fromValue(m_controller->discountSelected()));
}

void DiscountFormWidget::act(const std::function<void(DiscountController &)> &operation)
{
    // The QPointer turns null when the controller is deleted, and a late tap then does nothing.
    // report() tests it again, as the operation itself may end the controller.
    if (!m_controller)
        return;
    operation(*m_controller);
    report();
}

void DiscountFormWidget::rebuild()
{
    // Without a holder there is nowhere to put a body, so a call before setBodyHolder() has no
    // effect.
    if (!m_holder)
        return;
    if (m_body) {
        // Leaves the tree at once; deleted later, as the tap that caused the redraw may still be in it.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // These raw pointers lead into the old body. They are cleared before buildBody(), whose
    // helpers set again only those the new body shows; this is what makes keypad(),
    // productGroupStrip() and isShowingBusy() tell the current state.
    m_modeTabs.clear();
    m_codeButtons.clear();
    m_keypad = nullptr;
    m_groups = nullptr;
    m_busy = nullptr;
    m_body = buildBody();
    m_holder->addWidget(m_body, 1);
}

// When two codes share a label, the first in list order is returned; null when none matches.
DiscountItemButtonWidget *DiscountFormWidget::codeButton(const QString &label) const
{
    for (DiscountItemButtonWidget *b : m_codeButtons) {
        if (b->label() == label)
            return b;
    }
    return nullptr;
}

QString DiscountFormWidget::amountCodeLabel(const DiscountCodeModel &code)
{
    // Id 0 marks the no-discount entry, whose text is shown as it stands. For other codes an
    // absent text is read as "0" before it is formatted.
    if (code.id == 0)
        return code.discount_code.value_or(QString());
    return App::mainCurrencyFormat(DiscountController::valueOf(code.discount_code.value_or(QStringLiteral("0"))));
}

QWidget *DiscountFormWidget::buildModeTabs(int minHeight)
{
    auto *tabs = new QWidget;
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const bool percent = m_controller && m_controller->isPercent();
    for (const auto &[key, type] :
        { std::pair { QStringLiteral("by_percent"), kPercent }, std::pair { QStringLiteral("by_amount"), kAmount } }) {
        TextWidget::Style st;
        st.size = 14;
        st.weight = 700;
        st.color = textColor();
        st.alignment = Qt::AlignCenter;
        ButtonTabHeaderWidget::Params p;
        p.child = new TextWidget(translate(key), st);
        // Exactly one tab is selected. In amount mode percent is false: the percent tab compares
        // true with false and stays plain, the amount tab compares false with false and is
        // selected.
        p.selected = (type == kPercent) == percent;
        p.minHeight = minHeight;
        // A structured binding cannot be captured by a lambda before C++20, so the type is copied
        // into a plain variable.
        const QString chosen = type;
        p.onTap = [this, chosen] { act([chosen](DiscountController &c) { c.onDiscountTypePressed(chosen); }); };
        auto *tab = new ButtonTabHeaderWidget(p, tabs);
        tab->setObjectName(key);
        row->addWidget(tab, 1);
        m_modeTabs.append(tab);
    }
    return tabs;
}

QWidget *DiscountFormWidget::buildBusy()
{
    auto *holder = new QWidget;
    auto *col = new QVBoxLayout(holder);
    col->addStretch(1);
    m_busy = new CircularProgressWidget(20, 3, primaryColor(), holder);
    col->addWidget(m_busy, 0, Qt::AlignCenter);
    col->addStretch(1);
    return holder;
}

QWidget *DiscountFormWidget::buildCodes(bool isAmount, Qt::Alignment rowAlignment)
{
    auto *area = new QScrollArea;
    area->setObjectName(isAmount ? QStringLiteral("discountAmountCodes") : QStringLiteral("discountPercentCodes"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(area);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("discountCodesBody"));
    // The codes sit on the form's own background: white in the dialog, grey on the phone page.
    area->setStyleSheet(
        QStringLiteral("QScrollArea, #discountCodesBody { background: %1; }").arg(m_codesBackground.name()));
    auto *flow = new FlowLayout(content, 4, 4);
    flow->setContentsMargins(2, 2, 2, 2);
    flow->setRowAlignment(rowAlignment);
    if (m_controller) {
        const auto &codes = isAmount ? m_controller->discountAmounts() : m_controller->discountPercents();
        for (const DiscountCodeModel &code : codes) {
            const QString label = isAmount ? amountCodeLabel(code) : code.discount_code.value_or(QString());
            // The code is captured by value: the button outlives this loop, and the operation may
            // change the list that the loop's reference points into.
            std::function<void()> press = [this, code, isAmount] {
                act([code, isAmount](DiscountController &c) {
                    if (isAmount)
                        c.onDiscountAmountItemPressed(code);
                    else
                        c.onDiscountPercentItemPressed(code);
                });
            };
            // The selected state is read once, here, so a new choice shows on the buttons only
            // after a rebuild.
            auto *b = new DiscountItemButtonWidget(label, press, code.id == 0, code.is_selected, content);
            flow->addWidget(b);
            m_codeButtons.append(b);
        }
    }
    // The scroll area becomes the owner of content, which was created without a parent.
    area->setWidget(content);
    return area;
}

SaleKeypadWidget *DiscountFormWidget::buildKeypad(int spacing)
{
    SaleKeypadWidget::Params kp;
    // Starting from the controller's amount keeps what was typed when a rebuild replaces the
    // keypad.
    kp.value = m_controller ? m_controller->amountValue() : QString();
    kp.onValueChanged
        = [this](const QString &key) { act([key](DiscountController &c) { c.onAmountValueChanged(key); }); };
    kp.onClearValuePressed = [this] { act([](DiscountController &c) { c.onAmountValueClear(); }); };
    kp.buttonHeight = 55;
    kp.inputHeight = 45;
    kp.fontSize = 14;
    kp.inputMarginBottom = 3;
    kp.spacing = spacing;
    m_keypad = new SaleKeypadWidget(kp);
    return m_keypad;
}

DiscountProductGroupWidget *DiscountFormWidget::buildGroups(bool isVisible, int rowMinWidth, bool isPhone)
{
    // rowMinWidth counts only on the phone; the desktop sizing is fixed, so the dialog can pass 0.
    const auto sizing
        = isPhone ? DiscountProductGroupWidget::phoneSizing(rowMinWidth) : DiscountProductGroupWidget::desktopSizing();
    // Stays empty without a controller, which gives a strip with no tabs.
    std::vector<ProductGroupModel> groups;
    if (m_controller)
        groups = m_controller->productGroups();
    m_groups = new DiscountProductGroupWidget(
        isVisible, groups,
        [this](const ProductGroupModel &g) { act([g](DiscountController &c) { c.onProductGroupPressed(g); }); },
        sizing);
    return m_groups;
}
