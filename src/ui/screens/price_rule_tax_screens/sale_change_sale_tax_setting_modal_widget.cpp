/*
 * Offers a box for each tax the station charges and switches it on or off in a private copy of the
 * bill. The constructor copies the bill and builds the boxes; a press flips one switch in the
 * copy, rebuilds the boxes from it and then reports the whole copy. The caller's own bill is never
 * changed here, so a caller that wants the result must take it from the callback or from sale().
 */
#include "ui/screens/price_rule_tax_screens/sale_change_sale_tax_setting_modal_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "ui/screens/price_rule_tax_screens/choice_modal_body.h"
#include "ui/widgets/box_item_widget.h"

#include <QVBoxLayout>
#include <array>

namespace {

// Returns a reference, so the same lookup serves for reading the switch and for flipping it.
// Numbers other than 1 and 2 reach the third tax, so callers must keep to 1 to 3.
std::optional<bool> &taxSwitch(SaleModel &sale, int tax)
{
    return tax == 1 ? sale.is_sale_use_tax_1 : tax == 2 ? sale.is_sale_use_tax_2 : sale.is_sale_use_tax_3;
}

} // namespace

SaleChangeSaleTaxSettingModalWidget::SaleChangeSaleTaxSettingModalWidget(
    const SaleModel &sale, std::function<void(const SaleModel &)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_sale(SaleModel::fromJson(sale.toJson()))
{
    setObjectName(QStringLiteral("saleChangeSaleTaxSetting"));
    m_column = buildChoiceModalBody(this);
    rebuild();
}

// The rate is a fraction: 0.1 becomes 10. Without a name the label begins with the space, as in "
// 10 %".
QString SaleChangeSaleTaxSettingModalWidget::taxLabel(const std::optional<QString> &name, double rate)
{
    return name.value_or(QString()) + QStringLiteral(" ") + App::numberFormat(rate * 100) + QStringLiteral(" %");
}

BoxItemWidget *SaleChangeSaleTaxSettingModalWidget::taxBox(int tax) const
{
    for (BoxItemWidget *b : m_boxes) {
        // The number is read from the property set in rebuild(), because a position in the list
        // does not tell the tax: with rates 0.1, 0 and 0.05 the list holds two boxes, for taxes 1
        // and 3.
        if (b->property("tax").toInt() == tax)
            return b;
    }
    return nullptr;
}

void SaleChangeSaleTaxSettingModalWidget::rebuild()
{
    // The pressed box belongs to this content and its callback is still running, so deletion waits
    // for the event loop.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_boxes.clear();
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 2, 0, 2);
    col->setSpacing(2);
    // A station without its own tax row charges no tax here: no box is offered.
    const std::optional<TaxConfigurationModel> station = App::getCurrentTax();
    if (station) {
        const TaxRuleModel &rule = App::taxRule;
        const std::array<std::pair<double, std::optional<QString>>, 3> taxes { {
            { station->tax_1_rate, rule.tax_1_name },
            { station->tax_2_rate, rule.tax_2_name },
            { station->tax_3_rate, rule.tax_3_name },
        } };
        for (int tax = 1; tax <= 3; ++tax) {
            // Taxes count from 1 and the array from 0, so tax 3 reads entry 2.
            const auto &[rate, name] = taxes[tax - 1];
            if (!(rate > 0))
                continue;
            BoxItemWidget::Params p;
            p.label = taxLabel(name, rate);
            // A switch that was never set is not equal to true, so its box stays unframed.
            p.borderColor = taxSwitch(m_sale, tax) == true ? successColor() : QColor(Qt::transparent);
            p.onPressed = [this, tax] { onTaxPressed(tax); };
            auto *box = new BoxItemWidget(p, m_content);
            box->setObjectName(QStringLiteral("taxBox"));
            box->setProperty("tax", tax);
            box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            col->addWidget(box);
            m_boxes.append(box);
        }
    }
    col->addStretch(1);
    m_column->addWidget(m_content);
}

void SaleChangeSaleTaxSettingModalWidget::onTaxPressed(int tax)
{
    std::optional<bool> &on = taxSwitch(m_sale, tax);
    // An unset switch counts as off, so the first press turns it on; after that it goes between
    // false and true and is never unset again.
    on = !on.value_or(false);
    rebuild();
    if (m_onChanged)
        m_onChanged(m_sale);
}
