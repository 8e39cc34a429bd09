#pragma once

#include "ui/app/coalesced_call.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;
class SaleController;
class SaleItemOperationButtonWidget;

// One operation on the selected line, as the desktop line column and the phone line sheet offer it.
struct SaleLineOperation
{
    QString key; // translation key of the label
    std::function<void()> action;
    bool visible = true;
    bool disabled = false;
    std::optional<QColor> background;
    std::optional<QColor> foreground;
};

// The operations on the controller's selected line, in the order both layouts show them. The phone form
// has no "redeem" (a more-options entry there) and opens the line discount as its phone page.
std::vector<SaleLineOperation> saleLineOperations(SaleController *controller, bool isPhone);
// The button of one shown operation, carrying its key as the "labelKey" property.
SaleItemOperationButtonWidget *saleLineOperationButton(const SaleLineOperation &operation);

// The phone's sheet of line operations: a scrolling column of operation buttons for the selected line of
// the registered sale controller, redrawn as the line or the bill changes. Entries that do not show take no
// space; disabled ones are greyed and do nothing.
class SaleOrderItemOptionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleOrderItemOptionWidget(QWidget *parent = nullptr);

    QList<SaleItemOperationButtonWidget *> buttons() const { return m_buttons; }
    SaleItemOperationButtonWidget *button(const QString &labelKey) const;
    QStringList keys() const;
    QSize sizeHint() const override;

private:
    void rebuild();

    QPointer<SaleController> m_controller;
    QWidget *m_column = nullptr;
    QList<SaleItemOperationButtonWidget *> m_buttons;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
