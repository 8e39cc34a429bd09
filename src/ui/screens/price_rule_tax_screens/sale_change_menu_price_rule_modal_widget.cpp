/*
 * Shows the root menus and the price rules as boxes and holds the chosen pair of ids. The
 * constructor copies the app's lists once and builds the boxes; a press then stores the new id,
 * rebuilds the content and reports the pair, in that order. The frames are drawn from the stored
 * ids alone, so they cannot drift from what is reported. Box pointers handed out by the getters
 * are good only until the next press.
 */
#include "ui/screens/price_rule_tax_screens/sale_change_menu_price_rule_modal_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/price_rule_tax_screens/choice_modal_body.h"
#include "ui/widgets/box_item_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/text_widget.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

// The section title: 10 units below what is above it, then a divider 15 high.
void addSectionTitle(QVBoxLayout *col, const QString &key)
{
    col->addSpacing(10);
    TextWidget::Style st;
    st.size = 14;
    st.weight = 600;
    st.color = textColor();
    auto *title = new TextWidget(translate(key), st);
    title->setContentsMargins(4, 0, 4, 0);
    col->addWidget(title);
    auto *divider = new QWidget;
    // The 15 units are made up of 7 above, the 1-unit line and 7 below.
    divider->setFixedHeight(15);
    auto *dcol = new QVBoxLayout(divider);
    dcol->setContentsMargins(0, 7, 0, 7);
    auto *line = new QFrame(divider);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    dcol->addWidget(line);
    col->addWidget(divider);
}

// A wrapping row of choice boxes, collected into `boxes`.
QWidget *boxFlow(const QList<BoxItemWidget::Params> &params, const QString &objectName, QList<BoxItemWidget *> &boxes)
{
    // The holder has no parent yet; it gets one when the caller adds it to the column of the
    // content widget.
    auto *holder = new QWidget;
    auto *flow = new FlowLayout(holder, 2, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const BoxItemWidget::Params &p : params) {
        auto *box = new BoxItemWidget(p, holder);
        box->setObjectName(objectName);
        flow->addWidget(box);
        boxes.append(box);
    }
    return holder;
}

// Copies by a round trip through JSON, so the dialog's records share nothing with the app's lists.
// A record that throws abandons the whole result, since the assignment at the caller never
// happens.
template <class T> std::vector<T> copies(const std::vector<T> &list, const std::function<bool(const T &)> &keep)
{
    std::vector<T> out;
    for (const T &item : list) {
        if (keep(item))
            out.push_back(T::fromJson(item.toJson()));
    }
    return out;
}

} // namespace

SaleChangeMenuPriceRuleModalWidget::SaleChangeMenuPriceRuleModalWidget(
    TempMenuConfig menuConfig, std::function<void(TempMenuConfig)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_selectedMenuId(menuConfig.menuId),
      m_selectedPriceRuleId(menuConfig.priceRuleId)
{
    setObjectName(QStringLiteral("saleChangeMenuPriceRule"));
    try {
        // Only menus without a parent are root menus. They are copied first, so a failure here
        // leaves the price rules uncopied as well, while a failure among the price rules keeps the
        // menus.
        m_menus = copies<MenuModel>(App::menuList, [](const MenuModel &m) { return !m.parent_id.has_value(); });
        m_priceRules = copies<PriceRuleModel>(App::priceRuleList, [](const PriceRuleModel &) { return true; });
    } catch (const JsonError &) {
        // A record that cannot be copied leaves its list empty rather than half built.
    }
    // The frame is built once; rebuild() needs this column and swaps only the content inside it.
    m_column = buildChoiceModalBody(this);
    rebuild();
}

void SaleChangeMenuPriceRuleModalWidget::rebuild()
{
    // A press comes from a box inside the old content, and the record being handled lives in that
    // box's callback. The content is therefore taken out of the layout at once but deleted only
    // when control is back in the event loop.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // These lists point at boxes of the old content, so they are emptied before new ones are
    // collected.
    m_menuBoxes.clear();
    m_priceRuleBoxes.clear();
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(0);

    const auto border = [](bool chosen) { return chosen ? successColor() : QColor(Qt::transparent); };
    addSectionTitle(col, QStringLiteral("menu"));
    QList<BoxItemWidget::Params> menuBoxes;
    for (const MenuModel &menu : m_menus) {
        BoxItemWidget::Params p;
        p.label = menu.menu_name_en.value_or(QString());
        p.minWidth = 123; // a third of 370
        p.minHeight = 60;
        // Unchosen boxes get a transparent border rather than another kind of box. A record
        // without an id counts as 0, the same value onMenuPressed() stores for it.
        p.borderColor = border(menu.id.value_or(0) == m_selectedMenuId);
        p.onPressed = [this, menu] { onMenuPressed(menu); };
        menuBoxes.append(p);
    }
    col->addWidget(boxFlow(menuBoxes, QStringLiteral("menuBox"), m_menuBoxes));

    addSectionTitle(col, QStringLiteral("price_rules"));
    QList<BoxItemWidget::Params> ruleBoxes;
    for (const PriceRuleModel &rule : m_priceRules) {
        BoxItemWidget::Params p;
        p.label = rule.price_name.value_or(QString());
        p.borderColor = border(rule.id.value_or(0) == m_selectedPriceRuleId);
        p.onPressed = [this, rule] { onPriceRulePressed(rule); };
        ruleBoxes.append(p);
    }
    col->addWidget(boxFlow(ruleBoxes, QStringLiteral("priceRuleBox"), m_priceRuleBoxes));
    col->addStretch(1);
    m_column->addWidget(m_content);
}

// The boxes are rebuilt before the callback runs, so the caller finds the new selection already in
// place. Pressing the chosen menu again reports the same pair once more; there is no way to
// deselect.
void SaleChangeMenuPriceRuleModalWidget::onMenuPressed(const MenuModel &menu)
{
    m_selectedMenuId = menu.id.value_or(0);
    rebuild();
    if (m_onChanged)
        m_onChanged(TempMenuConfig { m_selectedPriceRuleId, m_selectedMenuId });
}

// Only the price rule's id changes; the menu chosen earlier goes out again in the same pair.
void SaleChangeMenuPriceRuleModalWidget::onPriceRulePressed(const PriceRuleModel &rule)
{
    m_selectedPriceRuleId = rule.id.value_or(0);
    rebuild();
    if (m_onChanged)
        m_onChanged(TempMenuConfig { m_selectedPriceRuleId, m_selectedMenuId });
}
