#pragma once

#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_more_option_model.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"

#include <QColor>
#include <functional>
#include <optional>
#include <vector>

class IconLabel;
class QMenu;

// What every button of the sale screens takes: the label, the press (none: disabled), whether it shows and
// whether it is disabled. A button that does not show takes no space; a disabled one shows but does nothing.
struct SaleButtonParams
{
    QString label;
    QString icon;
    std::function<void()> onPressed;
    bool visible = true;
    bool disabled = false;
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    int badge = 0;
};

// A square 50 x 50 app-bar button: a white icon of 25, the label as tooltip, and a badge in the primary
// colour over the icon's corner while the count is above 0.
class SaleAppBarActionButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    explicit SaleAppBarActionButtonWidget(const SaleButtonParams &params, QWidget *parent = nullptr);
    QString badgeText() const;
    bool isDisabled() const { return !isTapEnabled(); }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    SaleButtonParams m_params;
};

// A 48 high button of the bill operation bar: a 16 px icon over the label (12 px, one line).
class SaleBillOperationButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    explicit SaleBillOperationButtonWidget(const SaleButtonParams &params, QWidget *parent = nullptr);
    QString label() const { return m_params.label; }
    bool isDisabled() const { return !isTapEnabled(); }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    SaleButtonParams m_params;
};

// A 60 high button of the line operation column: the label centred (13 px, up to two lines) with a grey
// line under it.
class SaleItemOperationButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    explicit SaleItemOperationButtonWidget(const SaleButtonParams &params, QWidget *parent = nullptr);
    QString label() const { return m_params.label; }
    bool isDisabled() const { return !isTapEnabled(); }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    SaleButtonParams m_params;
};

// The title of the sale screen's app bar: "New" or "#" and the bill number, in table mode with the sale type
// under it (a press changes it when an action is given); for a bill on a table, the table and the seat (a
// press changes the table when server setting 103 is "1" and an action is given).
class SaleAppBarTitleWidget : public QWidget
{
    Q_OBJECT
public:
    SaleAppBarTitleWidget(const SaleModel &sale, std::function<void()> onSaleType, std::function<void()> onTable,
        QWidget *parent = nullptr);
    QStringList texts() const;
    const QList<TextWidget *> &textWidgets() const { return m_texts; }
    TapSurface *saleTypeButton() const { return m_saleType; }
    TapSurface *tableButton() const { return m_table; }

private:
    QList<TextWidget *> m_texts;
    TapSurface *m_saleType = nullptr;
    TapSurface *m_table = nullptr;
};

// The size of the small second line of a sale title (sale type, seat): 11 px, more for Khmer, whose
// letters are drawn smaller than Latin ones at the same size.
double saleTitleSubSize();
// A line of a sale title (number, sale type, table, seat), as high as its letters rather than the font's
// line box, which is too tall for two Khmer lines in the bar and still too short for Khmer letters stacked
// below the line.
TextWidget *saleTitleLine(const QString &text, const TextWidget::Style &style, QWidget *parent = nullptr);
// The room between two lines of a sale title.
inline constexpr int kSaleTitleLineGap = 1;

// The more-options popup: the visible entries, in order, each 48 high with its icon (22 px) and title;
// choosing one hands on a copy carrying its key and title.
QMenu *buildSaleMoreOptionMenu(const std::vector<SaleMoreOptionModel> &options,
    std::function<void(const SaleMoreOptionModel &)> onSelected, QWidget *parent);
