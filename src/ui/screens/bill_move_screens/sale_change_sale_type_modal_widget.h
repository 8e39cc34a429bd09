#pragma once

#include "core/controllers/sale_controllers/sale_change_sale_type_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"

#include <QList>
#include <QWidget>

class ButtonWidget;
class QVBoxLayout;

// The change-sale-type list: one button per sale type, the bill's own in the danger colour; a spinner
// instead while the controller prepares the list or reads the bill count of a choice.
class SaleChangeSaleTypeModalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleChangeSaleTypeModalWidget(QWidget *parent = nullptr);

    SaleChangeSaleTypeController *controller() const { return m_controller; }
    QList<ButtonWidget *> buttons() const { return m_buttons; }
    ButtonWidget *button(const QString &saleTypeName) const;
    bool isBusy() const { return m_busy; }

    // The colours of a type's button: its text and its border.
    static QColor textColor(bool isSelected);
    static QColor borderColor(bool isSelected);

private:
    void redraw();

    PageController<SaleChangeSaleTypeController> m_controller;
    QVBoxLayout *m_column = nullptr;
    QList<ButtonWidget *> m_buttons;
    bool m_busy = false;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};
