#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class ButtonWidget;
class SaleDelieveryItemCardWidget;
class UIPageCenterWidget;

// Holds a header or footer row at a page's width (or the window's, when narrower).
class PageWidthItem : public QWidget
{
    Q_OBJECT
public:
    PageWidthItem(QWidget *child, int width, QWidget *parent = nullptr);
    QSize sizeHint() const override;

private:
    int m_width;
};

// The open bills of a dining option without tables (take-away, delivery) on a centred page 800 wide:
// a "make_new_order" button above the bill cards and the count and total below. A tap on a card runs
// the callback with its bill; the button runs it with none.
class DelieveryScreenWidget : public QWidget
{
    Q_OBJECT
public:
    using Callback = std::function<void(const std::optional<SaleModel> &)>;

    DelieveryScreenWidget(
        const std::vector<SaleModel> &sales, Callback onPressed, bool isPhoneScreen, QWidget *parent = nullptr);

    ButtonWidget *newOrderButton() const { return m_newOrder; }
    QList<SaleDelieveryItemCardWidget *> cards() const;
    UIPageCenterWidget *page() const { return m_page; }

private:
    ButtonWidget *m_newOrder = nullptr;
    UIPageCenterWidget *m_page = nullptr;
};
