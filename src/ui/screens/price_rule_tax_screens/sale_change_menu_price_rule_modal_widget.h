#pragma once

#include "core/models/product_models/menu_model.h"
#include "core/models/sale_models/temp_menu_config.h"
#include "core/models/setting_models/price_rule_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class BoxItemWidget;
class QVBoxLayout;

// The body of the "switch menus & price rule" dialog: a box per root menu and a box per price rule,
// the chosen ones framed in green. Every press reports the pair as a new TempMenuConfig.
class SaleChangeMenuPriceRuleModalWidget : public QWidget
{
    Q_OBJECT
public:
    SaleChangeMenuPriceRuleModalWidget(
        TempMenuConfig menuConfig, std::function<void(TempMenuConfig)> onChanged, QWidget *parent = nullptr);

    const std::vector<MenuModel> &menus() const { return m_menus; }
    const std::vector<PriceRuleModel> &priceRules() const { return m_priceRules; }
    int selectedMenuId() const { return m_selectedMenuId; }
    int selectedPriceRuleId() const { return m_selectedPriceRuleId; }
    const QList<BoxItemWidget *> &menuBoxes() const { return m_menuBoxes; }
    const QList<BoxItemWidget *> &priceRuleBoxes() const { return m_priceRuleBoxes; }

private:
    void rebuild();
    void onMenuPressed(const MenuModel &menu);
    void onPriceRulePressed(const PriceRuleModel &rule);

    std::function<void(TempMenuConfig)> m_onChanged;
    std::vector<MenuModel> m_menus;
    std::vector<PriceRuleModel> m_priceRules;
    int m_selectedMenuId = 0;
    int m_selectedPriceRuleId = 0;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    QList<BoxItemWidget *> m_menuBoxes;
    QList<BoxItemWidget *> m_priceRuleBoxes;
};
