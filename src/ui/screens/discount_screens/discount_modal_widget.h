#pragma once

#include "ui/screens/discount_screens/discount_form_widget.h"

// The body of the desktop discount dialog: the mode tabs over, in percent mode, the product groups (bill
// discount only) and the percent codes; in amount mode, the amount codes beside a 280 wide keypad panel.
class DiscountModalWidget : public DiscountFormWidget
{
    Q_OBJECT
public:
    DiscountModalWidget(
        UiValueCallback onChanged, std::optional<SaleProductModel> saleProduct, QWidget *parent = nullptr);

protected:
    QWidget *buildBody() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_builtForWidth = 0; // the width the keypad panel was drawn for
};
