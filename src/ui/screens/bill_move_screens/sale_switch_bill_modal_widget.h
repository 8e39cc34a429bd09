#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class SaleDelieveryItemCardWidget;

// The open bills of the table and sale type as cards, the bill on screen marked; a tap hands the bill to
// the opener, which decides what happens and closes the dialog.
class SaleSwitchBillModalWidget : public QWidget
{
    Q_OBJECT
public:
    SaleSwitchBillModalWidget(std::vector<SaleModel> sales, SaleModel sale,
        std::function<void(const SaleModel &)> onSalePressed, QWidget *parent = nullptr);

    QList<SaleDelieveryItemCardWidget *> cards() const { return m_cards; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<SaleDelieveryItemCardWidget *> m_cards;
};
