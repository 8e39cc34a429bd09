#include "ui/screens/report_screens/sale_product_working_day_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/panel_information_widget.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kNameStretch = 6;
constexpr int kQuantityStretch = 2;
constexpr int kAmountStretch = 3;

using report_detail_style::text;

QHBoxLayout *columns(QWidget *w, const QMargins &margins = QMargins(8, 3, 8, 3))
{
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(margins);
    row->setSpacing(8);
    return row;
}

// A column box: a tinted header row, or the white framed body.
class FramedBox : public QWidget
{
public:
    FramedBox(bool tinted, QWidget *parent) : QWidget(parent), m_tinted(tinted) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(palette::grey300(), 1));
        p.setBrush(m_tinted ? palette::grey200() : QColor(Qt::white));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    bool m_tinted;
};

QWidget *headerRow(bool withAmount, QWidget *parent)
{
    auto *box = new FramedBox(true, parent);
    box->setObjectName(QStringLiteral("saleProductHeader"));
    auto *row = columns(box, QMargins(8, 6, 8, 6));
    row->addWidget(text(translate(QStringLiteral("name")), 13, 700, box), kNameStretch);
    row->addWidget(text(translate(QStringLiteral("quantity")), 13, 700, box, Qt::AlignHCenter), kQuantityStretch);
    auto *amount = text(withAmount ? translate(QStringLiteral("amount")) : QString(), 13, 700, box, Qt::AlignRight);
    row->addWidget(amount, kAmountStretch);
    return box;
}

QWidget *totalWidget(const sale_product_summary::Line &line, QWidget *parent)
{
    return new SaleProductTotalWidget(line.name, line.quantity, line.amount, parent);
}

QWidget *groupWidget(const sale_product_summary::Group &group, QWidget *parent)
{
    QList<QWidget *> categories;
    for (const auto &category : group.categories) {
        QList<QWidget *> items;
        for (const auto &item : category.items)
            items << new SaleProductItemWidget(item.name, item.quantity, item.amount);
        categories << new SaleProductGroupCategoryWidget(category.name, items, totalWidget(category.total, nullptr));
    }
    return new SaleProductGroupCardWidget(group.name, categories, totalWidget(group.total, nullptr), parent);
}

QWidget *footerWidget(const std::vector<sale_product_summary::FooterLine> &lines, QWidget *parent)
{
    auto *footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("saleProductFooter"));
    auto *col = new QVBoxLayout(footer);
    col->setContentsMargins(0, 4, 0, 0);
    col->setSpacing(0);
    col->addWidget(report_detail_style::divider(footer));
    for (const auto &line : lines) {
        if (line.isDivider) {
            auto *rule = report_detail_style::divider(footer);
            rule->setObjectName(QStringLiteral("saleProductFooterDivider"));
            col->addWidget(rule);
            continue;
        }
        auto *w = new SaleProductTotalWidget(line.label, QString(), line.value, footer);
        w->setObjectName(QStringLiteral("saleProductFooterLine"));
        col->addWidget(w);
    }
    return footer;
}

QWidget *panelWidget(const sale_product_summary::Panel &panel, bool large, QWidget *parent)
{
    QList<QWidget *> children;
    children << headerRow(panel.hasAmountHeader, nullptr);
    auto *body = new FramedBox(false, nullptr);
    body->setObjectName(QStringLiteral("saleProductBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(1, 4, 1, 4);
    col->setSpacing(2);
    if (panel.isEmpty) {
        col->addWidget(new EmptyDataWidget(body));
    } else {
        for (const auto &group : panel.groups)
            col->addWidget(groupWidget(group, body));
        for (const auto &line : panel.revenueLines) {
            auto *w = new SaleProductItemWidget(line.name, line.quantity, line.amount, body);
            w->setObjectName(QStringLiteral("revenueGroupLine"));
            col->addWidget(w);
        }
        col->addWidget(footerWidget(panel.footer, body));
    }
    children << body;
    PanelInformationWidget::Params p
        = large ? PanelInformationWidget::Params() : PanelInformationWidget::Params::flat();
    p.title = translate(panel.titleKey);
    p.children = children;
    p.mainAxisAlignment = {};
    auto *w = new PanelInformationWidget(p, parent);
    w->setProperty("titleKey", panel.titleKey);
    return w;
}

} // namespace

SaleProductItemWidget::SaleProductItemWidget(
    const QString &name, const QString &quantity, const QString &amount, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductItem"));
    auto *row = columns(this);
    row->addWidget(text(name, 13, 400, this), kNameStretch);
    row->addWidget(text(quantity, 13, 400, this, Qt::AlignHCenter), kQuantityStretch);
    row->addWidget(text(amount, 13, 400, this, Qt::AlignRight), kAmountStretch);
}

SaleProductTotalWidget::SaleProductTotalWidget(
    const QString &label, const QString &quantity, const QString &amount, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductTotal"));
    auto *row = columns(this);
    auto *name = text(label, 13, 700, this, Qt::AlignRight);
    name->setObjectName(QStringLiteral("totalLabel"));
    if (quantity.isEmpty()) {
        row->addWidget(name, kNameStretch + kQuantityStretch);
    } else {
        row->addWidget(name, kNameStretch);
        auto *qty = text(quantity, 13, 700, this, Qt::AlignHCenter);
        qty->setObjectName(QStringLiteral("totalQuantity"));
        row->addWidget(qty, kQuantityStretch);
    }
    auto *value = text(amount, 13, 700, this, Qt::AlignRight);
    value->setObjectName(QStringLiteral("totalAmount"));
    row->addWidget(value, kAmountStretch);
}

SaleProductGroupCategoryWidget::SaleProductGroupCategoryWidget(
    const QString &title, const QList<QWidget *> &children, QWidget *total, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductCategory"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 2, 0, 2);
    col->setSpacing(0);
    auto *name = text(title, 13, 700, this);
    name->setObjectName(QStringLiteral("categoryTitle"));
    name->setContentsMargins(8, 2, 8, 2);
    col->addWidget(name);
    for (QWidget *child : children) {
        child->setParent(this);
        col->addWidget(child);
    }
    total->setParent(this);
    col->addWidget(total);
}

SaleProductGroupCardWidget::SaleProductGroupCardWidget(
    const QString &title, const QList<QWidget *> &children, QWidget *total, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProductGroup"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(0);
    auto *name = text(title, 14, 700, this);
    name->setObjectName(QStringLiteral("groupTitle"));
    name->setContentsMargins(8, 2, 8, 2);
    col->addWidget(name);
    for (QWidget *child : children) {
        child->setParent(this);
        col->addWidget(child);
    }
    total->setParent(this);
    total->setContentsMargins(16, 0, 0, 0);
    col->addWidget(total);
}

SaleProductWorkingDayWidget::SaleProductWorkingDayWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ReportDetailController>())
{
    setObjectName(QStringLiteral("saleProductWorkingDayWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->saleProductSummaryList),
             static_cast<ObservableBase *>(&m_controller->saleProductFOCList) })
        connect(o, &ObservableBase::changed, this, [this] {
            m_drawnLarge = -1;
            m_redraw.request();
        });
    redraw();
}

QStringList SaleProductWorkingDayWidget::panelKeys() const
{
    QStringList out;
    for (const QWidget *w : findChildren<PanelInformationWidget *>(QString(), Qt::FindDirectChildrenOnly))
        out << w->property("titleKey").toString();
    return out;
}

void SaleProductWorkingDayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_drawnLarge != int(report_list::windowWidth(this) >= 800))
        m_redraw.request();
}

void SaleProductWorkingDayWidget::redraw()
{
    if (!m_controller)
        return;
    const bool large = report_list::windowWidth(this) >= 800;
    if (m_drawnLarge == int(large))
        return;
    m_drawnLarge = int(large);
    report_list::clear(m_layout);
    for (const auto &panel :
        sale_product_summary::panels(m_controller->saleProductSummaryList(), m_controller->saleProductFOCList()))
        m_layout->addWidget(panelWidget(panel, large, this));
}
