#pragma once

#include "core/app/ui_port.h"
#include "core/controllers/discount_controllers/discount_controller.h"
#include "core/models/sale_models/sale_product_model.h"
#include "ui/app/coalesced_call.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class ButtonTabHeaderWidget;
class DiscountItemButtonWidget;
class DiscountProductGroupWidget;
class QVBoxLayout;
class SaleKeypadWidget;

// What the discount dialog and the phone discount page share: the DiscountController they register (and
// leave to the sale engine to remove), the two mode tabs, the code buttons and the keypad. Every control
// calls one controller operation and then reports the controller's current choice through onChanged;
// the first report goes out when the form is built.
class DiscountFormWidget : public QWidget
{
    Q_OBJECT
public:
    DiscountController *controller() const { return m_controller; }
    bool isLineDiscount() const { return m_saleProduct.has_value(); }

    const QList<ButtonTabHeaderWidget *> &modeTabs() const { return m_modeTabs; }
    const QList<DiscountItemButtonWidget *> &codeButtons() const { return m_codeButtons; }
    DiscountItemButtonWidget *codeButton(const QString &label) const;
    // Null while the keypad is not shown.
    SaleKeypadWidget *keypad() const { return m_keypad; }
    // Null while the groups are not shown.
    DiscountProductGroupWidget *productGroupStrip() const { return m_groups; }
    // Whether the busy indicator stands in for the lists.
    bool isShowingBusy() const { return m_busy != nullptr; }

    // Redraws the body now instead of on the next turn of the event loop.
    void rebuild();

    // The label of an amount code: the no-discount entry's text, any other code's text as an amount.
    static QString amountCodeLabel(const DiscountCodeModel &code);

protected:
    DiscountFormWidget(UiValueCallback onChanged, std::optional<SaleProductModel> saleProduct, QWidget *parent);

    // Builds the body for the controller's state into a fresh widget.
    virtual QWidget *buildBody() = 0;
    // The holder the body goes into.
    void setBodyHolder(QVBoxLayout *holder) { m_holder = holder; }

    QWidget *buildModeTabs(int minHeight);
    QWidget *buildBusy();
    // The code buttons of a list in a wrapping area that scrolls vertically.
    QWidget *buildCodes(bool isAmount, Qt::Alignment rowAlignment);
    SaleKeypadWidget *buildKeypad(int spacing);
    DiscountProductGroupWidget *buildGroups(bool isVisible, int rowMinWidth, bool isPhone);

    void setCodesBackground(const QColor &color) { m_codesBackground = color; }
    // Runs a controller operation, then reports the choice.
    void act(const std::function<void(DiscountController &)> &operation);

private:
    void report();

    QPointer<DiscountController> m_controller;
    UiValueCallback m_onChanged;
    std::optional<SaleProductModel> m_saleProduct;
    QVBoxLayout *m_holder = nullptr;
    QColor m_codesBackground = Qt::white;
    QPointer<QWidget> m_body;
    QList<ButtonTabHeaderWidget *> m_modeTabs;
    QList<DiscountItemButtonWidget *> m_codeButtons;
    SaleKeypadWidget *m_keypad = nullptr;
    DiscountProductGroupWidget *m_groups = nullptr;
    QWidget *m_busy = nullptr;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
