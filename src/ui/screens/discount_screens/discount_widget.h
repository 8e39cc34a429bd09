#pragma once

#include "ui/screens/discount_screens/discount_form_widget.h"

#include <functional>

class ButtonWidget;
class TextWidget;
class WindowSizeFollower;

// The phone discount page, a bottom sheet: the title bar (its handle: dragged down, the sheet closes and
// applies nothing), the mode tabs, then the product groups (bill discount only) with the percent codes,
// or the keypad alone; the accept bar at the bottom.
class DiscountWidget : public DiscountFormWidget
{
    Q_OBJECT
public:
    DiscountWidget(UiValueCallback onChanged, std::function<void()> onAcceptPressed,
        std::optional<SaleProductModel> saleProduct, QWidget *parent = nullptr);

    TextWidget *title() const { return m_title; }
    QWidget *titleBar() const { return m_titleBar; }
    ButtonWidget *acceptButton() const { return m_accept; }

protected:
    QWidget *buildBody() override;
    void paintEvent(QPaintEvent *event) override;

private:
    int windowWidth() const;
    // Rises over most of the window; the strip of groups follows the window's width.
    void fitWindow();

    QWidget *m_titleBar = nullptr;
    TextWidget *m_title = nullptr;
    ButtonWidget *m_accept = nullptr;
    WindowSizeFollower *m_follower = nullptr;
    int m_builtForWidth = 0; // the window width the group strip was drawn for
};
