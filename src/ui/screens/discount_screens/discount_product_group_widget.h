#pragma once

#include "core/models/product_models/product_group_model.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class ButtonTabHeaderWidget;

// The strip of product-group tabs of a bill discount: one tab per group in list order, "All" in bold,
// a selected group underlined in the primary colour. The row is at least as wide as asked and scrolls
// sideways when the tabs need more. Shows nothing when not visible.
class DiscountProductGroupWidget : public QWidget
{
    Q_OBJECT
public:
    struct Sizing
    {
        double tabMinWidth = 0;
        int rowMinWidth = 0;
        int topSpace = 0;
    };
    // The desktop dialog's strip: at least 895 wide, tabs at least 223.75 wide.
    static Sizing desktopSizing();
    // The phone page's: as wide as the window, three tabs filling it, 3 below its top.
    static Sizing phoneSizing(int windowWidth);

    DiscountProductGroupWidget(bool isVisible, const std::vector<ProductGroupModel> &productGroups,
        std::function<void(const ProductGroupModel &)> onPressed, Sizing sizing, QWidget *parent = nullptr);

    const QList<ButtonTabHeaderWidget *> &tabs() const { return m_tabs; }
    // The tab of a group id (0 is "All"), or null.
    ButtonTabHeaderWidget *tab(int groupId) const;

private:
    QList<ButtonTabHeaderWidget *> m_tabs;
};
